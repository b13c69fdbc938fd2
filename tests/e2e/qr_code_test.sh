#!/usr/bin/env bash
# A manual coin toss, then "2. Export QR Code" with a password and a name: the PNG, read by zbarimg
# and opened by an independent implementation, holds the generated words. Then main menu
# "2. Decrypt" opens the same PNG with the password and shows the same words.
source "$(dirname "$0")/lib.sh"
ORACLE="$(cd "$(dirname "$0")/../support" && pwd)/container_oracle.py"

bits=$(random_bits)
tosses=$(printf '%s' "$bits" | tr '01' 'HT')
password='Gravel-Lantern-Orbit-57'

start_shell
start_program
open_manual_coin_toss H
send -l "$tosses"
wait_for '^Select Option: ?$'
shown=$(shown_words)

send 2
wait_for '^Standard Wallet Apps Cannot Import This QR Code Directly\.$'
enter_new_password "$password"
send Enter
wait_for '^Enter Filename \(Without Extension\): ?$'
send -l 'wallet'
send Enter
wait_for '^Encrypted Mnemonic Seed QR Code Saved To wallet\.png$'
wait_for '^Press Any Key To Go Back\.\.\.$'

file="$WORKDIR/wallet.png"
[ -f "$file" ] || fail "no wallet.png in the working directory"
mode=$(stat -c '%a' "$file")
[ "$mode" = "600" ] || fail "wallet.png has mode $mode, expected 600"
payload=$(zbarimg -q --raw "$file" 2>/dev/null) || fail "zbarimg does not read wallet.png"
case "$payload" in TVRQR02:*) ;; *) fail "unexpected payload: $payload" ;; esac
container_hex=$(printf '%s' "${payload#TVRQR02:}" | base64 -d | xxd -p | tr -d '\n')
plaintext_hex=$(/usr/bin/python3 "$ORACLE" open "$(printf '%s' "$password" | xxd -p | tr -d '\n')" \
    "$container_hex") || fail "the QR container does not open with the password"
/usr/bin/python3 - "$plaintext_hex" "$bits" "$shown" <<'PY' || fail "the QR code does not hold the generated mnemonic"
import sys
from mnemonic import Mnemonic

sentence = bytes.fromhex(sys.argv[1]).decode("utf-8")
expected = Mnemonic("english").to_mnemonic(int(sys.argv[2], 2).to_bytes(16, "big"))
if sentence != expected or sys.argv[3] != expected:
    sys.exit(f"QR holds {sentence!r}, screen showed {sys.argv[3]!r}, expected {expected!r}")
PY

send Space
wait_for '^Select Option: ?$'
send 3
wait_for '^Select An Option: ?$'
send 2
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
send -l 'wallet.png'
send Enter
wait_for '^Enter password: ?$'
send -l "$password"
send Enter
wait_for '^Press Any Key To Return To Menu\.\.\.$'
expect_row 0 "Mnemonic Seed"
imported=$( (row 2; row 3) | grep -oE '[0-9]+\. [a-z]+' | awk '{print $2}' | paste -sd' ')
[ "$imported" = "$shown" ] || fail "the import showed '$imported', the generator '$shown'"

send Space
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
