#!/usr/bin/env bash
# The export's check list in a real terminal whose window changes width while the list waits for
# a key: it is drawn again at once, its hint broken at the separators, the red line below it, and
# nothing of a narrower picture is left when the window widens. After a rejection the password
# prompt that follows starts on a blank row.
source "$(dirname "$0")/lib.sh"

resize() { tmux -L "$SOCKET" resize-window -t e2e -x "$1" -y "$2"; }
hint='\[Up/Down\] Move \| \[Space\] Select \| \[Enter\] Continue \| \[ESC\] Cancel'

start_shell
resize 80 24
start_program
enable_advanced_wallet_options

open_manual_coin_toss H
send -l "$(random_bits | tr '01' 'HT')"
wait_for '^Select Option: ?$'
send 1
wait_for "^$hint\$"
send Enter
wait_for '^Select At Least One Item To Export\.$'

# No key is pressed: the resize alone draws the list again.
resize 40 24
wait_for '^\[Up/Down\] Move \| \[Space\] Select$'
wait_for '^\[Enter\] Continue \| \[ESC\] Cancel$'
hint_row=$(screen_text | grep -nE '^\[Enter\] Continue' | cut -d: -f1)
expect_row "$hint_row" "Select At Least One Item To Export."

resize 80 24
wait_for "^$hint\$"
hint_row=$(screen_text | grep -nE "^$hint\$" | cut -d: -f1)
expect_row "$hint_row" "Select At Least One Item To Export."
expect_row $((hint_row + 1)) ""

send Space
wait_for '^> \[\*\] Mnemonic Seed$'
send Enter
wait_for '^Enter password: ?$'
expect_row "$hint_row" "Enter password:"

send C-c
expect_exit_code 130
expect_terminal_restored
echo PASS
