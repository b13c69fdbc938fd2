#!/usr/bin/env bash
# The main road with every secret a user can have: a manual coin toss of 12 words, advanced wallet
# options on, a BIP-39 passphrase, the seed and the root key shown, an encrypted export of all of
# it, the same file decrypted again, and back to the main menu. Then the running program's memory
# is read through /proc/PID/mem: none of the secrets, nor any line of the export text, may be left
# in it, in UTF-8 or UTF-32. Core dumps are off and the secrets' pages are locked.
# Reading another process's memory needs root (or CAP_SYS_PTRACE); without it the test is skipped.
source "$(dirname "$0")/lib.sh"
SUPPORT="$(cd "$(dirname "$0")/../support" && pwd)"

bits=$(random_bits)
tosses=$(printf '%s' "$bits" | tr '01' 'HT')
passphrase='Quiet-Harbor-Lantern-Ninety-3'
password='Gravel-Lantern-Orbit-57'
note='e2e note: cellar shelf'
# A pattern for the masked echo of the text: one '*' per character.
stars() { printf '\\*%.0s' $(seq 1 "${#1}"); }

start_shell
start_program

# Settings: the third row switches the advanced wallet options on.
wait_for '^Select An Option: ?$'
send 4
wait_for '^\[Enter\] Select   \[ESC\] Exit Settings$'
send Down
wait_for '^> Allow Unencrypted Exports'
send Down
wait_for '^> Enable Advanced Wallet Options  \[OFF\]'
send Enter
wait_for '^> Enable Advanced Wallet Options  \[ON\]'
send Escape

open_manual_coin_toss H
send -l "$tosses"
wait_for '^6\. Main Menu$'
wait_for '^Select Option: ?$'
shown=$(shown_words)

# 5. Add A Passphrase
send 5
wait_for '^Passphrase: ?$'
send -l "$passphrase"
wait_for "^Passphrase: $(stars "$passphrase")\$"
send Enter
wait_for '^Confirm Passphrase: ?$'
send -l "$passphrase"
wait_for "^Confirm Passphrase: $(stars "$passphrase")\$"
send Enter
wait_for '^Passphrase Added\.$'
wait_for '^Press Any Key To Go Back\.\.\.$'
send Space
wait_for '^Select Option: ?$'

# 3. Show BIP-39 Seed, 4. Show BIP-32 Root Key: read from the screen, checked by the oracle below.
# The 128 digits of the seed wrap after the 120th. Clearing a line leaves its last column, so a
# character of an earlier screen may stand there.
send 3
wait_for '^[0-9a-f]{8}( |$)'
seed=$(screen_text | grep -A1 -E '^[0-9a-f]{120}$' | grep -oE '^[0-9a-f]+' | tr -d '\n')
wait_for '^Press Any Key To Go Back\.\.\.$'
send Space
wait_for '^Select Option: ?$'
send 4
wait_for '^xprv[1-9A-HJ-NP-Za-km-z]{107}( |$)'
xprv=$(screen_text | grep -oE '^xprv[1-9A-HJ-NP-Za-km-z]{107}')
wait_for '^Press Any Key To Go Back\.\.\.$'
send Space
wait_for '^Select Option: ?$'

/usr/bin/python3 - "$bits" "$shown" "$passphrase" "$seed" "$xprv" <<'PY' || fail "the screens do not show the oracle's mnemonic, seed and root key"
import sys
from mnemonic import Mnemonic

bits, shown, passphrase, seed, xprv = sys.argv[1:]
m = Mnemonic("english")
words = m.to_mnemonic(int(bits, 2).to_bytes(16, "big"))
expected_seed = Mnemonic.to_seed(words, passphrase)
for what, actual, expected in (("words", shown, words), ("seed", seed, expected_seed.hex()),
                               ("root key", xprv, Mnemonic.to_hd_master_key(expected_seed))):
    if actual != expected:
        sys.exit(f"the {what} shown is {actual!r}, expected {expected!r}")
PY

# 1. Export To File, with all four items chosen.
send 1
wait_for '^> \[ \] Mnemonic Seed$'
for item in 'Mnemonic Seed' 'Passphrase' 'BIP39 Seed' 'BIP32 Root Key'; do
    wait_for "^> \\[ \\] $item\$"
    send Space
    wait_for "^> \\[\\*\\] $item\$"
    [ "$item" = 'BIP32 Root Key' ] || send Down
done
send Enter
enter_new_password "$password"
wait_for "^Confirm password: $(stars "$password")\$"
send Enter
wait_for '^Enter Filename \(Without Extension\): ?$'
send -l 'wallet'
send Enter
wait_for '^Enter A Note For This Mnemonic Seed \(Optional\): ?$'
send -l "$note"
send Enter
wait_for '^Mnemonic Seed Is Encrypted And Saved To wallet.enc$'
wait_for '^Press Any Key To Go Back\.\.\.$'
send Space
wait_for '^6\. Main Menu$'
wait_for '^Select Option: ?$'
send 6
wait_for '^Select An Option: ?$'

# 2. Decrypt: the same file again.
send 2
wait_for '^Enter The Path To Exported File Or QR Code: ?$'
send -l 'wallet.enc'
send Enter
wait_for '^Enter password: ?$'
send -l "$password"
wait_for "^Enter password: $(stars "$password")\$"
send Enter
wait_for '^Press any key to return to menu\.\.\.$'
screen_text | grep -qF -- "$xprv" || fail "the decrypted export does not show the root key"
send Space
wait_for '^Select An Option: ?$'
expect_row 1 "  Tavrolin"

pid=$(program_pid) || fail "the program is not running"
grep -Eq '^Max core file size +0 +0 +bytes' "/proc/$pid/limits" || fail "core dumps are not off: $(grep -i core "/proc/$pid/limits")"
# The address sanitizer turns mlock into a no-op, so its run cannot see locked pages. Its
# quarantine keeps freed memory from being reused, so there the scan below finds every unwiped
# copy that the release build's allocator merely happens to overwrite.
if [ -z "${SANITIZER_REPORTS:-}" ]; then
    locked=$(awk '/^VmLck:/ {print $2}' "/proc/$pid/status")
    [ "${locked:-0}" -gt 0 ] || fail "no memory is locked (VmLck: ${locked:-none} kB)"
else
    echo "sanitizer run: the locked-memory check is skipped, since the address sanitizer makes mlock a no-op"
fi

# Everything secret, in UTF-8 and UTF-32: the sentence, every three words in a row, the
# passphrase, the password, the seed, the root key and each line of the export text that is not
# a fixed heading.
file="$WORKDIR/wallet.enc"
plaintext_hex=$(/usr/bin/python3 "$SUPPORT/container_oracle.py" open "$(printf '%s' "$password" | xxd -p | tr -d '\n')" \
    "$(xxd -p "$file" | tr -d '\n')") || fail "wallet.enc does not open with the password"
needles="$WORKDIR/needles.txt"
/usr/bin/python3 - "$shown" "$passphrase" "$password" "$seed" "$xprv" "$plaintext_hex" > "$needles" <<'PY'
import sys

shown, passphrase, password, seed, xprv, plaintext_hex = sys.argv[1:]
words = shown.split()
secrets = {"the sentence": shown, "the passphrase": passphrase, "the password": password,
           "the seed": seed, "the root key": xprv}
for i in range(len(words) - 2):
    secrets[f"words {i + 1}-{i + 3}"] = " ".join(words[i:i + 3])
headings = {"", "Mnemonic Seed", "Passphrase", "BIP39 Seed", "BIP32 Root Key"}
for number, line in enumerate(bytes.fromhex(plaintext_hex).decode("utf-8").split("\r\n"), 1):
    if line not in headings:
        secrets[f"export line {number}"] = line
for label, text in secrets.items():
    print(f"{label} (UTF-8)\t{text.encode('utf-8').hex()}")
    print(f"{label} (UTF-32)\t{text.encode('utf-32-le').hex()}")
PY
set +e
report=$(/usr/bin/python3 "$SUPPORT/memory_scan.py" "$pid" "$needles")
status=$?
set -e
echo "$report"
if [ "$status" -eq 77 ]; then
    echo "SKIP: the memory of the program cannot be read here (run as root)"
    exit 77
fi
[ "$status" -eq 0 ] || fail "secrets are left in the program's memory"

send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
