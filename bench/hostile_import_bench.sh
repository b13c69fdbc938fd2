#!/usr/bin/env bash
# Imports each hostile file through the real binary (Decrypt from the main menu, in a 120x30
# pseudo-terminal) and reports, per file, the seconds from the typed path to the message on
# screen and the peak memory (VmHWM) of the process or of the child that searches an image for a
# QR code, whichever is higher. Then the same for each family of ordinary export content
# (tests/support/export_families.py) at FAMILY_BYTES (2 GiB - 1 by default), with its MiB/s, and
# the slowest family. Bounds: at most 15 s and 512 MiB for every file up to the 2 GiB import
# limit. The files are made in a temporary folder and removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tavrolin >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - build/tavrolin "$work" <<'PY'
import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios
import time
import zlib

sys.path.insert(0, "tests/support")
import export_families

binary, work = sys.argv[1], sys.argv[2]
only = os.environ.get("ONLY", "")
MIB = 1 << 20


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def make_words_line(path):
    with open(path, "wb") as f:
        f.write(b"Date: 03/14/2024 09:26:53\nNote: \nMnemonic Seed\n")
        piece = b"abandon " * (MIB // 8)
        for _ in range(1024):
            f.write(piece)


def make_lines(path, head, line):
    with open(path, "wb") as f:
        f.write(head)
        piece = line * (MIB // len(line))
        for _ in range(2000):
            f.write(piece)


def make_junk_tokens(path):
    with open(path, "wb") as f:
        f.write(b"Date: 03/14/2024 09:26:53\nNote: \nMnemonic Seed\n")
        piece = b"a " * (MIB // 2 - 1) + b"a\n"
        for _ in range(2048):
            f.write(piece)
        f.truncate((1 << 31) - 1)


def make_sparse(path, head, size):
    with open(path, "wb") as f:
        f.write(head)
        f.truncate(size)


def make_png(path):
    side = 10000
    row = b"\0" * (1 + side * 8)
    z = zlib.compressobj(9)
    data = b"".join(z.compress(row) for _ in range(side)) + z.flush()
    header = struct.pack(">IIBBBBB", side, side, 16, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", data) + png_chunk(b"IEND", b""))


def make_finder_png(path, side):
    # One-bit, covered with look-alikes of a QR finder pattern every 27 px: 7 x 7 modules of 3 px.
    tile = []
    for y in range(27):
        row = []
        for x in range(27):
            ring = min(x, y, 20 - x, 20 - y)
            row.append(0 if x < 21 and y < 21 and (ring < 3 or ring >= 6) else 1)
        tile.append(row)
    rows = []
    for y in range(side):
        bits = [tile[y % 27][x % 27] for x in range(side)] + [1] * 7
        rows.append(b"\0" + bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, side, 8)))
    header = struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
                png_chunk(b"IEND", b""))


def make_jpeg(path, components, pixels=10000):
    side = struct.pack(">H", pixels)
    frame = b"\x08" + side + side + bytes([components]) + b"".join(bytes([i + 1, 0x11, 0]) for i in range(components))
    jpeg = b"\xff\xd8" + b"\xff\xdb\x00\x43\x00" + b"\x01" * 64
    jpeg += b"\xff\xc2" + struct.pack(">H", 2 + len(frame)) + frame
    jpeg += b"\xff\xc4\x00\x14\x00\x01" + b"\x00" * 15 + b"\x00"
    jpeg += b"\xff\xda\x00\x08\x01\x01\x00\x00\x00\x00" + b"\x00" * 900
    with open(path, "wb") as f:
        f.write(jpeg)


inputs = [
    ("plaintext, one 1 GiB line of words", "words.txt", make_words_line, "Press any key to return to menu"),
    ("plaintext, 2000 MiB of word lines", "lines.txt",
     lambda p: make_lines(p, b"Date: 03/14/2024 09:26:53\nNote: \nMnemonic Seed\n", b"abandon\n"),
     "Press any key to return to menu"),
    ("plaintext, 2000 MiB of words, no date", "nodate.txt",
     lambda p: make_lines(p, b"Note: \nMnemonic Seed\n", b"abandon\n"), "Unsupported File Format"),
    ("2000 MiB of empty lines", "empty.txt", lambda p: make_lines(p, b"", b"\n"), "Unsupported File Format"),
    ("2000 MiB of one-letter lines", "letters.txt", lambda p: make_lines(p, b"", b"x\n"), "Unsupported File Format"),
    ("2000 MiB of 'D' lines", "d.txt", lambda p: make_lines(p, b"", b"D\n"), "Unsupported File Format"),
    ("plaintext, 2 GiB - 1 of tokens not words", "junk.txt", make_junk_tokens,
     "No supported exported fields were found in this block."),
    ("2000 MiB of no-break-space lines", "nbsp.txt", lambda p: make_lines(p, b"", b"\xc2\xa0\n"),
     "Unsupported File Format"),
    ("2000 MiB of 'Date:' lines", "dates.txt", lambda p: make_lines(p, b"", b"Date:\n"), "Unsupported File Format"),
    ("2000 MiB of two date lines in turn", "turns.txt", lambda p: make_lines(p, b"", b"Date:a\nDate:b\n"),
     "Unsupported File Format"),
    ("2000 MiB of note lines, recognised", "notes.txt",
     lambda p: make_lines(p, b"Date: 1\nMnemonic Seed\n", b"Note:a\nNote:b\n"), "Press any key to return to menu"),
    ("2047 MiB of zeros (sparse)", "zeros.bin", lambda p: make_sparse(p, b"", 2047 * MIB), "Unsupported File Format"),
    ("encrypted container, 64 MiB + 1", "big.enc", lambda p: make_sparse(p, b"TVRARG02", 64 * MIB + 1),
     "Could Not Read File: The encrypted file is too large"),
    ("PNG 10000x10000 16-bit RGBA", "bomb.png", make_png, "Could Not Read QR Code: The image is 10000 x 10000"),
    ("progressive JPEG 8000x8000 grey", "grey.jpg", lambda p: make_jpeg(p, 1, 8000),
     "Could Not Read QR Code: The image is 8000 x 8000 pixels; decoding it needs more than"),
    ("progressive JPEG 10000x10000 colour", "colour.jpg", lambda p: make_jpeg(p, 3),
     "Could Not Read QR Code: The image is 10000 x 10000"),
    ("PNG 1000x1000 of finder patterns", "finders1000.png", lambda p: make_finder_png(p, 1000),
     "Could Not Read QR Code: The search ran out of time"),
    ("PNG 2000x2000 of finder patterns", "finders2000.png", lambda p: make_finder_png(p, 2000),
     "Could Not Read QR Code: The search ran out of time"),
    ("named pipe", "pipe", lambda p: os.mkfifo(p), "Could Not Read File: Not a regular file"),
    ("/dev/zero", None, None, "Could Not Read File: Not a regular file"),
]

ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def children_peak_kib(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return max([peak_kib(int(child)) for child in f.read().split()], default=-1)
    except OSError:
        return -1


def run(path, expected):
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 120, 0, 0))
        os.execve(binary, [binary], {"TERM": "xterm-256color", "PATH": "/usr/bin:/bin"})
    seen = b""
    child_peak = -1

    def wait_for(text, timeout):
        nonlocal seen, child_peak
        end = time.monotonic() + timeout
        while (left := end - time.monotonic()) > 0:
            child_peak = max(child_peak, children_peak_kib(pid))
            if text.encode() in ESCAPES.sub(b"", seen):
                return True
            ready, _, _ = select.select([fd], [], [], min(left, 0.05))
            if ready:
                try:
                    seen += os.read(fd, 1 << 16)
                except OSError:
                    return False
        return text.encode() in ESCAPES.sub(b"", seen)

    wait_for("Select An Option", 10)
    os.write(fd, b"2")
    wait_for("Enter The Path", 10)
    seen = b""
    os.write(fd, path.encode() + b"\r")
    start = time.monotonic()
    found = wait_for(expected, 180)
    seconds = time.monotonic() - start
    peak = max(peak_kib(pid), child_peak)
    os.write(fd, b" ")
    wait_for("Select An Option", 10)
    os.write(fd, b"5")
    # What the program still draws is read to its end: a full terminal would hold it forever.
    while True:
        try:
            if not os.read(fd, 1 << 16):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(fd)
    return found, seconds, peak


# The machine's speed varies from run to run: each file is imported RUNS times (3 by default), and
# the median and the slowest are shown; the bounds are judged on the slowest.
runs = int(os.environ.get("RUNS", "3"))
family_bytes = int(os.environ.get("FAMILY_BYTES", str((1 << 31) - 1)))
family_inputs = [("family " + family, family + ".txt",
                  lambda p, family=family: export_families.make_file(family, p, family_bytes),
                  "Press any key to return to menu") for family in export_families.FAMILIES]
print(f"{'input':40} {'median s':>8} {'slowest s':>9} {'peak MiB':>9} {'MiB/s':>7}  bounds: 15 s, 512 MiB")
failed = False
slowest_family = None
for name, file_name, make, expected in inputs + family_inputs:
    if only not in name:
        continue
    path = "/dev/zero" if file_name is None else os.path.join(work, file_name)
    if make:
        make(path)
        # Written out first, so that the write-back does not slow the reading down.
        os.sync()
    results = [run(path, expected) for _ in range(runs)]
    found = all(result[0] for result in results)
    times = sorted(result[1] for result in results)
    peak = max(result[2] for result in results)
    ok = found and times[-1] <= 15 and 0 <= peak <= 512 * 1024
    failed |= not ok
    size = os.stat(path).st_size if file_name else 0
    rate = size / MIB / times[-1] if times[-1] > 0 else 0
    if name.startswith("family ") and (slowest_family is None or rate < slowest_family[1]):
        slowest_family = (name, rate, times[-1], peak)
    print(f"{name:40} {times[len(times) // 2]:8.2f} {times[-1]:9.2f} {peak / 1024:9.1f} {rate:7.0f}  "
          f"{'ok' if ok else 'OVER' if found else 'no message'}", flush=True)
    if file_name:
        os.remove(path)
if slowest_family:
    name, rate, seconds, peak = slowest_family
    print(f"slowest: {name}, {rate:.0f} MiB/s ({seconds:.2f} s, {peak / 1024:.1f} MiB)")
sys.exit(1 if failed else 0)
PY
