"""Searches every readable mapping of a running process for secrets.

Usage: memory_scan.py [--only-in FLAGS] PID NEEDLES_FILE
NEEDLES_FILE holds one needle a line: a label, a tab, and the needle's bytes in hex; a third field,
a stride, makes the needle a row of screen cells: its bytes are 4-byte characters, each of which
starts a cell of that many bytes (the rest of the cell, its colours and marks, may hold anything).
A third field "xor:D" makes it the exclusive or of the bytes at an address and D bytes after it.
Prints each needle found with where it was found and exits 1 when any is. With --only-in (smaps
VmFlags names, comma-separated, such as lo,dd) a needle may be found, but only in mappings that
have every one of those flags, and at least one must be found. With --locked-copies N (and
--only-in), copies outside such mappings are allowed, but each needle must have N copies inside
them: what a low lock limit must keep locked first. Exits 77 when the process's memory
cannot be read (reading another process's memory needs root or CAP_SYS_PTRACE).
"""

import argparse
import re
import sys

CHUNK = 1 << 24
# No mapping of the program itself comes near this size; a sanitizer's shadow memory (terabytes of
# reserved address space that mirror addressability, not data) does.
LARGEST_SCANNED = 1 << 36
ZEROS = bytes(CHUNK)


class Needle:
    def __init__(self, label, data, stride, xor_distance=0):
        self.label = label
        self.xor_distance = xor_distance
        if xor_distance:
            self.pattern, self.span = None, xor_distance + len(data)
        elif stride:
            characters = [re.escape(data[i:i + 4]) for i in range(0, len(data), 4)]
            self.pattern = re.compile(b"(?s)" + (b".{%d}" % (stride - 4)).join(characters))
            self.span = stride * (len(characters) - 1) + 4
        else:
            self.pattern, self.span = None, len(data)
        self.data = data

    def offsets(self, window, xors):
        if self.xor_distance:
            window = xors(self.xor_distance)
        if self.pattern is not None:
            for match in self.pattern.finditer(window):
                yield match.start()
            return
        at = window.find(self.data)
        while at >= 0:
            yield at
            at = window.find(self.data, at + 1)


class Xors:
    """The exclusive or of a window with itself shifted by a distance: byte i is window[i] ^
    window[i + distance]. Made once per distance and window."""

    def __init__(self, window):
        self.window, self.made = window, {}

    def __call__(self, distance):
        if distance not in self.made:
            size = max(len(self.window) - distance, 0)
            a = int.from_bytes(self.window[:size], "little")
            b = int.from_bytes(self.window[distance:distance + size], "little")
            self.made[distance] = (a ^ b).to_bytes(size, "little")
        return self.made[distance]


def read_needles(path):
    needles = []
    with open(path) as lines:
        for line in lines:
            label, hex_bytes, *form = line.rstrip("\n").split("\t")
            data = bytes.fromhex(hex_bytes)
            if form and form[0].startswith("xor:"):
                needles.append(Needle(label, data, 0, int(form[0][4:])))
            else:
                needles.append(Needle(label, data, int(form[0]) if form else 0))
    return needles


def mappings(pid):
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split(maxsplit=5)
            start, end = (int(x, 16) for x in fields[0].split("-"))
            name = fields[5].strip() if len(fields) > 5 else ""
            # A file mapped without write access holds the file's own bytes, which the process
            # cannot have changed: a library's constant tables may match a needle by chance (32
            # bytes of 0x80, an entropy of the fixtures, stand in libjpeg's range-limit table).
            constant_file = name.startswith("/") and "w" not in fields[1]
            if fields[1][0] == "r" and name not in ("[vvar]", "[vsyscall]") and not constant_file:
                yield start, end, name


def mapping_flags(pid):
    """The VmFlags of each mapping, by its start address."""
    flags, start = {}, None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            head = line.split(maxsplit=1)[0]
            if re.fullmatch(r"[0-9a-f]+-[0-9a-f]+", head):
                start = int(head.split("-")[0], 16)
            elif head == "VmFlags:":
                flags[start] = set(line.split()[1:])
    return flags


def scan(pid, needles):
    """Every find, as (label, address, mapping start, mapping end, mapping name)."""
    longest = max(n.span for n in needles)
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
                # Most of a sanitizer's reserved memory reads as zeros: only a find that starts
                # in the tail can reach into such a chunk.
                window = tail + (data[:longest - 1] if data == ZEROS[:len(data)] else data)
                xors = Xors(window)
                for needle in needles:
                    for offset in needle.offsets(window, xors):
                        found.append((needle.label, position - len(tail) + offset, start, end, name))
                joined = data if len(data) >= longest else tail + data
                tail = joined[max(len(joined) - (longest - 1), 0):]
                position += len(data)
                scanned += len(data)
    if scanned == 0:
        print(f"cannot read the memory of process {pid}")
        sys.exit(77)
    print(f"scanned {scanned >> 20} MiB in the readable mappings of process {pid}"
          + (f"; skipped {skipped >> 30} GiB of sanitizer shadow" if skipped else ""))
    return sorted(set(found))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only-in", default="")
    parser.add_argument("--locked-copies", type=int, default=0)
    parser.add_argument("pid", type=int)
    parser.add_argument("needles")
    args = parser.parse_args()
    required = set(filter(None, args.only_in.split(",")))
    found = scan(args.pid, read_needles(args.needles))
    flags = mapping_flags(args.pid) if required else {}
    bad, kept = 0, set()
    for label, at, start, end, name in found:
        where = f"{label} at {at:#x} in {name or 'anonymous memory'} {start:#x}-{end:#x}"
        missing = required - flags.get(start, set())
        if required and not missing:
            kept.add(f"{start:#x}-{end:#x}")
            continue
        print("FOUND", where + (f", whose VmFlags lack {','.join(sorted(missing))}" if required else ""))
        bad += 1
    if args.locked_copies:
        inside = {}
        for label, at, start, end, name in found:
            inside[label] = inside.get(label, 0) + (not (required - flags.get(start, set())))
        bad = 0
        for needle in read_needles(args.needles):
            if inside.get(needle.label, 0) < args.locked_copies:
                print(f"FOUND only {inside.get(needle.label, 0)} copies of {needle.label} with VmFlags {args.only_in}")
                bad += 1
        sys.exit(1 if bad else 0)
    if required:
        print(f"{len(found) - bad} copies found in mappings with VmFlags {args.only_in}: {' '.join(sorted(kept))}")
        if not found:
            print("FOUND nothing, though the secret is on the screen: the needles do not match its copies")
            bad = 1
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
