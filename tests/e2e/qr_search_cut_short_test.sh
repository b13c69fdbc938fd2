#!/usr/bin/env bash
# An image whose search cannot end within its budget. Escape during the search goes straight back
# to the main menu, with nothing shown and the search ended; left alone, the search runs out of
# time and the red line says so, never that the image holds no QR code.
source "$(dirname "$0")/lib.sh"

# A one-bit 1000 x 1000 PNG covered with look-alikes of a QR code's finder pattern, one every 27
# pixels: each is a candidate for the exhaustive search, and their combinations have no end.
/usr/bin/python3 - "$WORKDIR/finders.png" <<'PY'
import struct, sys, zlib

side = 1000
rows = bytearray()
for y in range(side):
    bits = [1] * side
    for x in range(side):
        tx, ty = x % 27, y % 27
        ring = min(tx, ty, 20 - tx, 20 - ty)
        if tx < 21 and ty < 21 and (ring < 3 or ring >= 6):
            bits[x] = 0
    row = bytearray((side + 7) // 8)
    for x, bit in enumerate(bits):
        row[x // 8] |= bit << (7 - x % 8)
    rows += b"\0" + row

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))
PY

search_running() { pgrep -P "$(program_pid)" >/dev/null; }
search_ended() { ! search_running; }

start_shell
start_program
wait_for '^Select An Option: ?$'

send 2
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
send -l 'finders.png'
send Enter
within_10_s search_running || fail "no search process started"
send Escape
wait_for '^Select An Option: ?$'
pane_lacks 'QR Code Could|Press Any Key' || fail "Escape showed a result"
within_10_s search_ended || fail "the search process outlived the Escape"

send 2
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
send -l 'finders.png'
send Enter
# Ten seconds of processor time, or thirty of a stalled search, and a loaded machine's margin.
message='Could Not Read QR Code: The search ran out of time before it covered the whole image.'
for _ in 1 2 3 4 5; do
    within_10_s pane_matches "^$message\$" && break
done
wait_for "^$message\$"
wait_for_colored "$(printf '\033[91m%s' "$message")"
pane_lacks 'No QR Code' || fail "the search out of time was reported as no QR code"
wait_for '^Press Any Key To Return To Menu\.\.\.$'
send Space
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
