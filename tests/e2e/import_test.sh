#!/usr/bin/env bash
# Decrypt from the main menu: a quoted path to an encrypted export, a wrong password and a retry,
# then the content screen, and back to the main menu; then a plaintext export whose name is no UTF-8
# and whose note holds controls.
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

# A file name that is no UTF-8 is typed byte by byte (shown as U+FFFD) and opens; the bell, the
# 8-bit CSI and the right-to-left override in its note are shown as U+FFFD, never obeyed.
sed '2s/.*/Note: calm\x07\xc2\x9b2J\xe2\x80\xae!/' "$DATA/mnemonic_12.txt" >"$WORKDIR/caf"$'\xe9'".txt"
send 2
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
send -H 63 61 66 e9 2e 74 78 74
wait_for '^Enter The Path To Exported File Or QR Code: caf'$'\xef\xbf\xbd''\.txt$'
send Enter
wait_for '^Press any key to return to menu\.\.\.$'
expect_row 1 "Note: calm"$'\xef\xbf\xbd\xef\xbf\xbd'"2J"$'\xef\xbf\xbd'"!"
expect_row 3 "Mnemonic Seed"
send Space
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
