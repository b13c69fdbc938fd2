#!/usr/bin/env bash
# Keys as a real terminal sends them: function, editing and control keys are keys like any other
# (an invalid choice, and they end the "Press Any Key" prompt that follows), and a key with Alt is
# that key, in the menus and during a manual coin toss.
source "$(dirname "$0")/lib.sh"

start_shell
start_program
wait_for '^Select An Option: ?$'
send 1
wait_for_row 1 "  Choose Generation Method"

# Each key is an invalid choice; the key after it ends the prompt and the menu is drawn again.
keys=(F1 Home DC End IC F5 F12 PPage C-NPage S-F3 M-F2 BTab C-Space 'C-\')
for i in "${!keys[@]}"; do
    send "${keys[$i]}"
    wait_for_row 8 "Invalid Selection. Press Any Key To Try Again..."
    send "${keys[$(( (i + 1) % ${#keys[@]} ))]}"
    wait_for_row 8 ""
done

# Alt with a digit chooses like the digit, through to the manual coin toss.
send M-1
wait_for_row 1 "  Coin Toss Method"
send M-1
wait_for '^Select \[H/T\] \(ESC To Go Back\): ?$'
send M-t
wait_for '^Choose Mnemonic Seed Length:$'
send M-1
wait_for '^Captured Bits: 0/128$'
expect_row 0 "Manual Coin: Tails = 0   Heads = 1"

# Alt+H is one toss; keys without a meaning here change nothing.
send M-h
wait_for '^Captured Bits: 1/128$'
send F1 Home DC
send M-t
wait_for '^Captured Bits: 2/128$'
send -l tth
wait_for '^Captured Bits: 5/128$'

# The verification refuses Delete as a letter.
send Escape
wait_for '^Select An Option: ?$'
send 3
wait_for '^Select An Option \[1-3\] \(ESC To Go Back\): ?$'
send 1
wait_for '^Enter a 12-word BIP-39 mnemonic\.$'
send -l ab
send DC
wait_for_row 8 " 1. Invalid Mnemonic Seed Word."
expect_row 9 " 1."
send Escape
wait_for '^Select An Option: ?$'

send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
