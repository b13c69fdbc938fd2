"""Searches every readable mapping of a running process for secrets.

Usage: memory_scan.py PID NEEDLES_FILE
NEEDLES_FILE holds one needle a line: a label, a tab, and the needle's bytes in hex. Prints each
needle found with where it was found and exits 1 when any is; exits 77 when the process's memory
cannot be read (reading another process's memory needs root or CAP_SYS_PTRACE).
"""

import re
import sys

CHUNK = 1 << 24
# No mapping of the program itself comes near this size; a sanitizer's shadow memory (terabytes of
# reserved address space that mirror addressability, not data) does.
LARGEST_SCANNED = 1 << 36


def read_needles(path):
    needles = []
    with open(path) as lines:
        for line in lines:
            label, _, hex_bytes = line.rstrip("\n").partition("\t")
            needles.append((label, bytes.fromhex(hex_bytes)))
    return needles


def mappings(pid):
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split(maxsplit=5)
            start, end = (int(x, 16) for x in fields[0].split("-"))
            name = fields[5].strip() if len(fields) > 5 else ""
            if fields[1][0] == "r" and name not in ("[vvar]", "[vsyscall]"):
                yield start, end, name


def scan(pid, needles):
    longest = max(len(n) for _, n in needles)
    found = []
    scanned = skipped = 0
    try:
        memory = open(f"/proc/{pid}/mem", "rb", buffering=0)
    except PermissionError:
        print(f"cannot read the memory of process {pid}: not permitted")
        sys.exit(77)
    with memory:
        for start, end, name in mappings(pid):
            if end - start > LARGEST_SCANNED:
                skipped += end - start
                continue
            position, tail = start, b""
            while position < end:
                size = min(CHUNK, end - position)
                try:
                    memory.seek(position)
                    data = memory.read(size)
                except OSError:
                    data = b""
                if not data:
                    break
                window = tail + data
                for label, needle in needles:
                    for match in re.finditer(re.escape(needle), window):
                        at = position - len(tail) + match.start()
                        found.append(f"{label} at {at:#x} in {name or 'anonymous memory'} {start:#x}-{end:#x}")
                tail = window[-(longest - 1):] if longest > 1 else b""
                position += len(data)
                scanned += len(data)
    if scanned == 0:
        print(f"cannot read the memory of process {pid}")
        sys.exit(77)
    print(f"scanned {scanned >> 20} MiB in the readable mappings of process {pid}"
          + (f"; skipped {skipped >> 30} GiB of sanitizer shadow" if skipped else ""))
    return found


def main():
    pid, needles = int(sys.argv[1]), read_needles(sys.argv[2])
    found = scan(pid, needles)
    for line in sorted(set(found)):
        print("FOUND", line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
