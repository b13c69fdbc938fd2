#!/usr/bin/env bash
# Emoji sequences in an export's note (a family joined by U+200D, a flag, a skin tone and a keycap)
# reach the terminal so that each character keeps the cells the program counted: every row holds
# exactly what is expected and nothing of the screen before. The path prompt leaves a long row in
# the note's place, so a sequence the terminal joined into fewer cells would leave its tail showing.
source "$(dirname "$0")/lib.sh"

DATA="$(cd "$(dirname "$0")/../data/exports" && pwd)"
note='a\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7b \xf0\x9f\x87\xa9\xf0\x9f\x87\xaa \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd 1\xef\xb8\x8f\xe2\x83\xa3|'
sed "2s/.*/Note: $note/" "$DATA/mnemonic_12.txt" >"$WORKDIR/emoji.txt"
# U+FFFD stands for each joiner, the second regional indicator, the modifier, the selector and the mark.
shown=$(printf 'Note: a\xf0\x9f\x91\xa8\xef\xbf\xbd\xf0\x9f\x91\xa9\xef\xbf\xbd\xf0\x9f\x91\xa7b \xf0\x9f\x87\xa9\xef\xbf\xbd \xf0\x9f\x91\x8d\xef\xbf\xbd 1\xef\xbf\xbd\xef\xbf\xbd|')

start_shell
start_program
wait_for '^Select An Option: ?$'
send 2
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
send -l "emoji.txt"
send Enter
wait_for '^Press any key to return to menu\.\.\.$'
expect_row 0 "Date: 03/08/2024 23:05:06"
expect_row 1 "$shown"
expect_row 2 ""
expect_row 3 "Mnemonic Seed"
expect_row 5 " 1. legal        2. winner       3. thank        4. year         5. wave         6. sausage"

# Drawn again over the menu and back: the rows are the same, whatever stood there before. On the
# way, the same sequences typed at the path prompt are echoed as they are shown, and erased.
send Space
wait_for '^Select An Option: ?$'
send 2
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
send -l "$(printf 'a\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9b \xf0\x9f\x87\xa9\xf0\x9f\x87\xaa|')"
typed=$(printf 'Enter The Path To Exported File Or QR Code: a\xf0\x9f\x91\xa8\xef\xbf\xbd\xf0\x9f\x91\xa9b \xf0\x9f\x87\xa9\xef\xbf\xbd|')
within_10_s pane_matches "^${typed//|/\\|}\$" || fail "the typed sequences are not echoed as shown"
for _ in $(seq 1 9); do send BSpace; done
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
send -l "emoji.txt"
send Enter
wait_for '^Press any key to return to menu\.\.\.$'
expect_row 1 "$shown"
expect_row 2 ""
send Space
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0

echo PASS
