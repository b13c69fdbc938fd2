#!/usr/bin/env bash
# The main road in a window of 80x24, the size most terminals open at: Generate, Coin Toss,
# Manual, 12 words. The window is resized while the tosses are typed and during the pause before
# the words; the program keeps every toss, shows the words of an independent BIP-39
# implementation at the window's width and ends normally.
source "$(dirname "$0")/lib.sh"

bits=$(random_bits)
# Heads stands for 0.
tosses=$(printf '%s' "$bits" | tr '01' 'HT')
expected=$(bip39_sentence "$bits")
report() { echo "bits: $bits" >&2; echo "expected: $expected" >&2; }
shown_words() { screen_text | grep -oE '[0-9]+\. [a-z]+' | awk '{print $2}' | paste -sd' '; }

start_shell
resize 80 24
start_program
open_manual_coin_toss H
# At 80 columns two bit groups stand in a row: the status row is 11 and the controls start on 13.
# The controls are drawn after the status row: a frame may come between them.
wait_for '^\[X\] Restart \| \[ESC\] Main Menu$'
expect_row 0 "Manual Coin: Heads = 0   Tails = 1"
expect_row 13 "Manual Coin Toss Controls"
expect_row 16 "[X] Restart | [ESC] Main Menu"

send -l "${tosses:0:100}"
wait_for '^Captured Bits: 100/128$'

# Narrow and tall: one group a row and the controls broken at their separators. The keys typed
# after the resize are read at the new size, however late the resize's signal comes.
resize 45 40
send -l "${tosses:100:10}"
wait_for '^Captured Bits: 110/128$'
wait_for '^\[H\] Heads \| \[T\] Tails$'
first=$((2#${bits:0:11}))
first_word=$(/usr/bin/python3 -c 'import sys; from mnemonic import Mnemonic; print(Mnemonic("english").wordlist[int(sys.argv[1])])' "$first")
expect_row 4 "${bits:0:11} ($((first + 1))=$first_word)"

resize 80 24
send -l "${tosses:110:17}"
wait_for '^Captured Bits: 127/128$'
wait_for '^Manual Coin Toss Controls$'

# The last toss, and a resize during the pause before the words: they come at 70 columns, four
# a row. One tmux command does both, so the resize lands before the pause ends however busy the
# machine is.
tmux -L "$SOCKET" send-keys -t e2e -l "${tosses:127:1}" \; resize-window -t e2e -x 70 -y 24
wait_for '^Select Option: ?$'
wait_for '^ 1\. [a-z]+ +2\. [a-z]+ +3\. [a-z]+ +4\. [a-z]+$'
screen_text | grep -qE '^Mnemonic Seed Generated!$' || fail "no completion line"
shown=$(shown_words)
[ "$shown" = "$expected" ] || { report; fail "the program shows '$shown'"; }

send 3
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
