#!/usr/bin/env bash
# The new password's entry in the real terminal: typed at 40x12 and the window widened to 80x24,
# the stars and the rows below are drawn again at once, without a key; then a password of 100,000
# characters pasted at "Enter password:" and again at "Confirm password:", and a note of 100,000
# characters: each paste is taken whole, and the saved export opens with the pasted password to
# the pasted note.
source "$(dirname "$0")/lib.sh"
ORACLE="$(cd "$(dirname "$0")/../support" && pwd)/container_oracle.py"

stars() { printf '\\*{%d}' "$1"; }  # as an extended regular expression
# Pastes the file's bytes into the pane as a terminal does, all at once.
paste_file() {
    tmux -L "$SOCKET" load-buffer -b paste "$1"
    tmux -L "$SOCKET" paste-buffer -d -b paste -t e2e
}

# The password: 100,000 ideographs and Hangul syllables, as many different ones as the rules ask
# of so long a text (more than a quarter of its length), in an order that repeats no block. The
# note: letters, digits and signs, no two equal in a row.
password_file="$WORKDIR/pasted-password"
note_file="$WORKDIR/pasted-note"
/usr/bin/python3 - "$password_file" "$note_file" <<'PY'
import random
import sys

pool = [chr(c) for c in range(0x4E00, 0x9FA6)] + [chr(c) for c in range(0xAC00, 0xD7A4)]
open(sys.argv[1], "w", encoding="utf-8").write("".join(pool[i * 7919 % len(pool)] for i in range(100000)))
alphabet = "qmzrtpvkwlnxjhgbQMZRTPVKWLNXJHGB2357#%&!"
rng = random.Random(30)
note = []
while len(note) < 100000:
    c = rng.choice(alphabet)
    if not note or note[-1] != c:
        note.append(c)
open(sys.argv[2], "w").write("".join(note))
PY

start_shell
start_program
open_manual_coin_toss H
send -l "$(random_bits | tr '01' 'HT')"
wait_for '^Select Option: ?$'
send 1
wait_for '^Enter password: ?$'

resize 40 12
send -l "qmzrtpvkwlnxjhgbQMZRTPVKWLNX7#"
wait_for "^Enter password: $(stars 23)\$"
resize 80 24
wait_for "^Enter password: $(stars 30)\$"
wait_for '^Strength     \[====================\] Very Strong$'
wait_for '^Required     \[✓\] 16\+ chars  \[✓\] No obvious pattern  \[✓\] Fair\+$'
pane_lacks '^\[.\] No obvious pattern' || fail "a row of the narrow layout stayed below the bar"
for _ in $(seq 1 30); do send BSpace; done
wait_for '^Enter password: ?$'
wait_for '^Strength     \[                    \] Very Weak$'

paste_file "$password_file"
wait_for "^Enter password: $(stars 63)\$"
wait_for '^Strength     \[====================\] Very Strong$'
send Enter
wait_for '^Confirm password: ?$'
paste_file "$password_file"
wait_for "^$(stars 80)\$"
send Enter
wait_for '^Enter Filename \(Without Extension\): ?$'
send -l 'long'
send Enter
wait_for '^Enter A Note For This Mnemonic Seed \(Optional\): ?$'
paste_file "$note_file"
send Enter
wait_for '^Mnemonic Seed Is Encrypted And Saved To long.enc$'

# The password and the export are too long for a command line: the oracle is used from Python.
/usr/bin/python3 - "$(dirname "$ORACLE")" "$password_file" "$WORKDIR/long.enc" "$note_file" <<'PY' ||
import sys
sys.path.insert(0, sys.argv[1])
import container_oracle
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

password = open(sys.argv[2], "rb").read()
container = open(sys.argv[3], "rb").read()
salt, nonce, tag, ciphertext = container[8:24], container[24:36], container[36:52], container[52:]
key = container_oracle.argon2id(password, salt)
text = AESGCM(key).decrypt(nonce, ciphertext + tag, container_oracle.MAGIC).decode("utf-8")
note = open(sys.argv[4]).read()
if f"\r\nNote: {note}\r\n" not in text:
    sys.exit("the note in the export is not the one pasted")
PY
    fail "long.enc does not open with the pasted password to the pasted note"

send Space
wait_for '^Select Option: ?$'
send 3
wait_for '^Select An Option: ?$'
send 5
expect_exit_code 0
echo PASS
