#!/usr/bin/env bash
# At 80x24: a 24-word manual coin toss, "1. Export To File", three mismatched confirmations, then
# a matching pair and an empty file name. Back at the options menu the words are above the
# window; the mouse wheel and Shift+Page Up bring them back into view, the next key returns the
# view to the window and reaches the menu, and mouse reporting is off again after the exit.
source "$(dirname "$0")/lib.sh"

password='Gravel-Lantern-Orbit-57'
first_words='^ 1\. zoo +2\. zoo +3\. zoo +4\. zoo +5\. zoo$'
wheel_up=$'\e[<64;40;12M'
shift_page_up=$'\e[5;2~'
mouse_flags() { tmux -L "$SOCKET" display-message -p -t e2e '#{mouse_standard_flag}#{mouse_sgr_flag}'; }

start_shell
resize 80 24
start_program
wait_for '^Select An Option: ?$'
[ "$(mouse_flags)" = "11" ] || fail "mouse reporting in SGR form is not on: $(mouse_flags)"
open_manual_coin_toss H 3
# Tails stands for 1: every bit set gives 23 times "zoo" and "vote".
send -l "$(printf 'T%.0s' $(seq 1 256))"
wait_for '^Select Option: ?$'
wait_for "$first_words"

send 1
for attempt in 1 2 3; do
    enter_new_password "$password"
    send -l x
    send Enter
    wait_for '^Passwords Do Not Match\. Please Try Again\.$'
    wait_for '^Enter password: ?$'
done
enter_new_password "$password"
send Enter
wait_for '^Enter Filename \(Without Extension\): ?$'
send Enter
wait_for '^Mnemonic Seed Options$'
wait_for '^Select Option: ?$'
pane_lacks "$first_words" || fail "the words were still in the window; the test shows nothing"

# The wheel, three rows a report.
for _ in $(seq 1 12); do
    send -l "$wheel_up"
done
wait_for "$first_words"
pane_lacks '^Select Option: ?$' || fail "the view did not move away from the window"

# A key brings the view back to the window and reaches the menu.
send 9
wait_for '^Invalid Selection\. Please Select 1-3\.$'
wait_until_gone "$first_words"
send Space
wait_until_gone '^Invalid Selection'
wait_for '^Select Option: ?$'

# Shift+Page Up, a window's height; the menu's "3. Main Menu" then leaves it as usual.
send -l "$shift_page_up"
wait_for "$first_words"
send 3
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored
[ "$(mouse_flags)" = "00" ] || fail "mouse reporting was left on: $(mouse_flags)"

echo PASS
