#!/usr/bin/env bash
# Typed lines in the real terminal: a byte that is no UTF-8 and then Backspace at the path prompt;
# a long path typed across a resize to 100 columns and back, then edited at its end; a password
# typed across a resize to 40x10 and back. What the pane shows is the line the program holds.
source "$(dirname "$0")/lib.sh"

DATA="$(cd "$(dirname "$0")/../data/exports" && pwd)"
PROMPT="Enter The Path To Exported File Or QR Code: "
path="$WORKDIR/wallet-backup-2026-december-copy-for-the-safe.enc"
cp "$DATA/mnemonic_12.txt" "$path"
cp "$DATA/mnemonic_24.enc" "$WORKDIR/w.enc"

start_shell
start_program
wait_for '^Select An Option: ?$'

send 2
wait_for_row 4 "${PROMPT% }"
send -H ff
wait_for_row 4 "$PROMPT"$'\xef\xbf\xbd'
send BSpace
wait_for_row 4 "${PROMPT% }"
send -l "missing"
send Enter
wait_for '^File Does Not Exist\.$'
expect_row 4 "${PROMPT}missing"
send Space
wait_for '^Select An Option: ?$'

send 2
wait_for_row 4 "${PROMPT% }"
send -l "$path"
wait_for_row 4 "$PROMPT$path"
resize 100 30
wait_for_row 5 "${path:$((100 - ${#PROMPT}))}"
resize 120 30
wait_for_row 4 "$PROMPT$path"
send X
wait_for_row 4 "${PROMPT}${path}X"
send BSpace BSpace
wait_for_row 4 "${PROMPT}${path%c}"
expect_row 5 ""
send c Enter
wait_for '^Press any key to return to menu\.\.\.$'
expect_row 0 "Date: 03/08/2024 23:05:06"
send Space
wait_for '^Select An Option: ?$'

password="Gravel-Lantern-Orbit-57-Quasar-Meadow9"
send 2
wait_for_row 4 "${PROMPT% }"
send -l "w.enc"
send Enter
wait_for '^Enter password: ?$'
send -l -- "${password:0:30}"
wait_for_row 5 "Enter password: $(printf '%*s' 30 '' | tr ' ' '*')"
resize 40 10
sleep 0.3
send -l -- "${password:30}"
resize 120 30
wait_for_row 5 "Enter password: $(printf '%*s' 38 '' | tr ' ' '*')"
expect_row 6 ""
send Enter
wait_for '^Press Enter To Try Again, Or ESC To Go Back: ?$'
send Escape
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
