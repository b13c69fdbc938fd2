#!/usr/bin/env bash
# A manual coin toss, then "1. Export To File" with a password, a name and a note: the .enc file
# opens with an independent implementation (Argon2id and AES-GCM in Python) to the export text of
# the generated words, is readable by its owner only, and the options menu comes back.
source "$(dirname "$0")/lib.sh"
ORACLE="$(cd "$(dirname "$0")/../support" && pwd)/container_oracle.py"

bits=$(random_bits)
tosses=$(printf '%s' "$bits" | tr '01' 'HT')
password='Gravel-Lantern-Orbit-57'
note='e2e note: spare copy'

start_shell
start_program
open_manual_coin_toss H
send -l "$tosses"
wait_for '^Select Option: ?$'
expect_row 16 "Mnemonic Seed Options"
shown=$(shown_words)

send 1
enter_new_password "$password"
send Enter
wait_for '^Enter Filename \(Without Extension\): ?$'
send -l '  wallet '
send Enter
wait_for '^Enter A Note For This Mnemonic Seed \(Optional\): ?$'
send -l "$note"
send Enter
wait_for '^Mnemonic Seed Is Encrypted And Saved To wallet.enc$'
wait_for '^Press Any Key To Go Back\.\.\.$'

file="$WORKDIR/wallet.enc"
[ -f "$file" ] || fail "no wallet.enc in the working directory"
mode=$(stat -c '%a' "$file")
[ "$mode" = "600" ] || fail "wallet.enc has mode $mode, expected 600"
plaintext_hex=$(/usr/bin/python3 "$ORACLE" open "$(printf '%s' "$password" | xxd -p | tr -d '\n')" \
    "$(xxd -p "$file" | tr -d '\n')") || fail "wallet.enc does not open with the password"

/usr/bin/python3 - "$plaintext_hex" "$bits" "$shown" "$note" <<'PY' || fail "the export text is not the generated mnemonic's"
import re
import sys
from mnemonic import Mnemonic

text = bytes.fromhex(sys.argv[1]).decode("utf-8")
words = Mnemonic("english").to_mnemonic(int(sys.argv[2], 2).to_bytes(16, "big")).split()
if sys.argv[3].split() != words:
    sys.exit(f"the screen showed {sys.argv[3]!r}, expected {' '.join(words)!r}")
rows = "".join(f"{i + 1:>2}. {w:<8}    " + ("\r\n" if (i + 1) % 6 == 0 else "") for i, w in enumerate(words))
expected = f"Note: {sys.argv[4]}\r\n\r\nMnemonic Seed\r\n\r\n{rows}\r\n"
match = re.fullmatch(r"Date: \d\d/\d\d/\d{4} \d\d:\d\d:\d\d\r\n(.*)", text, re.S)
if not match or match.group(1) != expected:
    sys.exit(f"unexpected export text: {text!r}")
PY

# Any key returns to the options menu, drawn again at the same row.
send Space
wait_until_gone '^Press Any Key To Go Back'
wait_for '^Select Option: ?$'
expect_row 16 "Mnemonic Seed Options"
expect_row 18 "1. Export To File"
expect_row 24 ""
send 3
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
