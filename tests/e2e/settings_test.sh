#!/usr/bin/env bash
# Settings from the main menu: allowing unencrypted exports takes the accepted warning, the
# setting then shows "ON" in green, and Escape leads back to the main menu.
source "$(dirname "$0")/lib.sh"

# The row as tmux shows it, with its colour sequences.
colored_row() { tmux -L "$SOCKET" capture-pane -t e2e -p -e | sed -n "$(( $1 + 1 ))p"; }

start_shell
start_program
wait_for '^Select An Option: ?$'

send 4
wait_for '^\[Enter\] Select   \[ESC\] Exit Settings$'
expect_row 1 "  Settings"
expect_row 4 "> Word Cycle Manual Entropy Calculation  [OFF]       Help"
expect_row 5 "  Allow Unencrypted Exports  [OFF]"
expect_row 6 "  Enable Advanced Wallet Options  [OFF]       Help"
expect_row 7 "  Credits"
expect_row 9 "Use Up/Down to select a row. Use Left/Right to select a setting or its Help option."

send Down
wait_for '^> Allow Unencrypted Exports  \[OFF\]$'
send Enter
wait_for 'WARNING - Unencrypted Exports'
# Right arrow pages forward up to the last page, where it keeps DECLINE selected.
for _ in 1 2 3; do
    send Right
    sleep 0.1
done
wait_for '\[ DECLINE \]'
send Left
wait_for '\[ ACCEPT \]'
send Enter
wait_for '^> Allow Unencrypted Exports  \[ON\]$'
colored_row 5 | grep -q $'\e\\[92mON' || fail "ON is not green: $(colored_row 5 | cat -v)"

send Escape
wait_for '^Select An Option: ?$'
expect_row 1 "  Tavrolin"

send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
