#!/usr/bin/env bash
# A 12-word random coin toss: 128 captures of the flipping coin give a mnemonic that an
# independent BIP-39 implementation accepts and derives from the bits shown; the options menu
# opens below it and leads back to the main menu.
source "$(dirname "$0")/lib.sh"

start_shell
start_program
open_random_coin_toss
wait_for '^Coin: [01]   \[16 Flips Per Second\]$'
expect_row 9 "Controls"

for _ in $(seq 1 128); do
    send Space
    sleep 0.02
done
wait_for '^Mnemonic Seed Generated!$'
wait_for '^Select Option: ?$'
expect_row 2 "Captured Bits: 128/128"
expect_row 15 "Mnemonic Seed Options"

bit_rows=$( (row 3; row 4; row 5) | paste -sd'|')
words=$( (row 11; row 12) | grep -oE '[0-9]+\. [a-z]+' | awk '{print $2}' | paste -sd' ')
/usr/bin/python3 - "$bit_rows" "$words" <<'PY' || fail "the coin toss's mnemonic is not the one of its bits"
import sys
from mnemonic import Mnemonic

# The bit groups stand in 28-column cells, four to a row, each followed by its word, if any.
groups = [row[column:column + 11].split(" ")[0] for row in sys.argv[1].split("|") for column in (0, 28, 56, 84)]
words = sys.argv[2].split()
# Eleven groups of 11 captured bits, then the last word's 11 bits: 7 captured and 4 of checksum.
bits = "".join(groups)
if len(groups) != 12 or len(bits) != 132:
    sys.exit(f"unexpected bit groups: {groups}")
english = Mnemonic("english")
expected = english.to_mnemonic(int(bits[:128], 2).to_bytes(16, "big")).split()
if words != expected:
    sys.exit(f"the screen shows {words}, the bits give {expected}")
if not english.check(" ".join(words)):
    sys.exit("checksum fails")
PY

send 3
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
echo PASS
