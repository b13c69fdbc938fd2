#!/usr/bin/env bash
# A word cycle whose window is narrowed below the screen's size while the number runs: the red
# "Window Too Small" message takes the screen's place at once, without a key, and the capture
# screen comes back, with the words captured so far, as soon as the window is large enough again.
# The words captured before, during and after make a mnemonic that an independent BIP-39
# implementation accepts.
source "$(dirname "$0")/lib.sh"

resize() { tmux -L "$SOCKET" resize-window -t e2e -x "$1" -y "$2"; }

start_shell
resize 80 24
start_program
open_word_cycle
wait_for '^Timer: +[0-9]+ +\[2048 Words Per Second\]$'
for _ in 1 2 3 4; do
    sleep 0.05
    send Space
done
wait_for '^ 1\. [a-z]+ +2\. [a-z]+ +3\. [a-z]+ +4\. [a-z]+ +5\.$'

resize 60 20
wait_for '^Window Too Small: This Screen Needs At Least 63 Columns'
pane_lacks '^Controls$' || fail "the controls still show below the message"
pane_lacks '^Timer:' || fail "the running number is drawn over the message"
# A key typed meanwhile still counts.
send Space

resize 63 25
wait_for '^Controls$'
pane_lacks 'Window Too Small' || fail "the message stays on the screen"
wait_for '^ 1\. [a-z]+ +2\. [a-z]+ +3\. [a-z]+$'

resize 80 24
wait_for '^ 1\. [a-z]+ +2\. [a-z]+ +3\. [a-z]+ +4\. [a-z]+ +5\. [a-z]+$'
for _ in $(seq 1 6); do
    sleep 0.05
    send Space
done
wait_for '^11\. [a-z]+ +12\.$'
send Space
wait_for '^Mnemonic Seed Generated!$'
wait_for '^Select Option: ?$'

numbers=$( (row 3; row 4) | paste -sd' ')
words=$( (row 8; row 9; row 10) | grep -oE '[0-9]+\. [a-z]+' | awk '{print $2}' | paste -sd' ')
expect_valid_word_cycle_mnemonic "$numbers" "$words"

send 3
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored
echo PASS
