#!/usr/bin/env bash
# A manual coin toss of 128 tosses gives the same 12 words as an independent BIP-39
# implementation for the same bits, and the program goes back to its main menu afterwards.
source "$(dirname "$0")/lib.sh"

# Random bits for this run; Tails stands for 0, so a 1 is typed as H.
bits=$(random_bits)
tosses=$(printf '%s' "$bits" | tr '01' 'TH')
expected=$(bip39_sentence "$bits")
report() { echo "bits: $bits" >&2; echo "expected: $expected" >&2; }

start_shell
start_program
open_manual_coin_toss T
expect_row 0 "Manual Coin: Tails = 0   Heads = 1"

send -l "${tosses:0:127}"
wait_for '^Captured Bits: 127/128$'
send -l "${tosses:127:1}"
wait_for '^Select Option: ?$'

expect_row 3 "Captured Bits: 128/128"
expect_row 8 "Mnemonic Seed Generated!"
expect_row 10 "Mnemonic Seed"
shown=$(shown_words)
[ "$shown" = "$expected" ] || { report; fail "the program shows '$shown'"; }

# The options menu's last item goes back to the main menu.
send 3
wait_for '^Select An Option: ?$'
expect_row 4 "1. Generate"
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
