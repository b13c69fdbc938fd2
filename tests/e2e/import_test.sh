#!/usr/bin/env bash
# Decrypt from the main menu: a quoted path to an encrypted export, a wrong password and a retry,
# then the content screen, and back to the main menu.
source "$(dirname "$0")/lib.sh"

DATA="$(cd "$(dirname "$0")/../data/exports" && pwd)"
cp "$DATA/mnemonic_24.enc" "$WORKDIR/my wallet.enc"

start_shell
start_program
wait_for '^Select An Option: ?$'

send 2
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
expect_row 1 "  Decrypt Exported File"
send -l "  \"my wallet.enc\""
send Enter
wait_for '^Enter password: ?$'
send -l "not the password"
send Enter
wait_for '^Press Enter To Try Again, Or ESC To Go Back: ?$'
expect_row 6 "Wrong Password Or Damaged Encrypted File."
send Enter
wait_for '^Enter password: ?$'
send -l "Gravel-Lantern-Orbit-57"
send Enter
wait_for '^Press any key to return to menu\.\.\.$'
expect_row 0 "Date: 03/08/2024 23:05:06"
expect_row 3 "Mnemonic Seed"
expect_row 8 "19. cage        20. absurd      21. amount      22. doctor      23. acoustic    24. bless"

send Space
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
