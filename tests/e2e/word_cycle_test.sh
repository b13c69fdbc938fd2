#!/usr/bin/env bash
# A 12-word word cycle: eleven captures of the running number and the finishing Space give a
# mnemonic that an independent BIP-39 implementation accepts, whose words are those of the
# captured numbers; the options menu opens below it and leads back to the main menu.
source "$(dirname "$0")/lib.sh"

start_shell
start_program
open_word_cycle
wait_for '^Timer: +[0-9]+ +\[2048 Words Per Second\]$'
expect_row 12 "Controls"

for _ in $(seq 1 11); do
    sleep 0.05
    send Space
done
wait_for ' 11\. [a-z]+ +12\.$'
sleep 0.3
send Space
wait_for '^Mnemonic Seed Generated!$'
wait_for '^Select Option: ?$'
expect_row 13 "Mnemonic Seed Options"

numbers=$( (row 3; row 4) | paste -sd' ')
words=$( (row 8; row 9) | grep -oE '[0-9]+\. [a-z]+' | awk '{print $2}' | paste -sd' ')
expect_valid_word_cycle_mnemonic "$numbers" "$words"

send 3
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
echo PASS
