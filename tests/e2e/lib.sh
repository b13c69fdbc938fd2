# Helpers for end-to-end tests: the real binary in a tmux pane of its own server.
# Usage: source this file; the test script's first argument is the binary.

set -euo pipefail

BINARY=${1:?usage: $0 path/to/tavrolin}
SOCKET="tavrolin-e2e-$$"
WORKDIR=$(mktemp -d)
cleanup() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    # The pane's shell may still be writing into its home folder as it goes down.
    for _ in 1 2 3 4 5; do
        rm -rf "$WORKDIR" 2>/dev/null && return 0
        sleep 0.2
    done
    return 0
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- pane ---" >&2
    screen_text >&2 || true
    exit 1
}

# Starts a shell in a 120x30 pane, working in a fresh directory. The sanitizers' settings pass
# through the otherwise empty environment, so a sanitized program writes its reports where the
# test run looks for them.
start_shell() {
    local sanitizer_settings="" name
    for name in ASAN_OPTIONS UBSAN_OPTIONS; do
        if [ -n "${!name:-}" ]; then
            sanitizer_settings+=" $name='${!name}'"
        fi
    done
    tmux -L "$SOCKET" -f /dev/null new-session -d -s e2e -x 120 -y 30 \
        "cd '$WORKDIR' && env -i PATH=/usr/bin:/bin TERM=xterm-256color HOME='$WORKDIR' PS1='$ '$sanitizer_settings bash --norc --noprofile"
    tmux -L "$SOCKET" set-option -t e2e status off >/dev/null
    wait_for '^[$]$'
}

send() { tmux -L "$SOCKET" send-keys -t e2e "$@"; }
screen_text() { tmux -L "$SOCKET" capture-pane -t e2e -p; }
row() { screen_text | sed -n "$(( $1 + 1 ))p" | sed 's/[[:space:]]*$//'; }
alternate_on() { tmux -L "$SOCKET" display-message -p -t e2e '#{alternate_on}'; }

# Runs the command every 0.1 s until it succeeds, for up to 10 s; fails when it never does.
within_10_s() {
    for _ in $(seq 1 100); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

pane_matches() { screen_text | grep -Eq -- "$1"; }
pane_lacks() { ! screen_text | grep -Eq -- "$1"; }

# Waits up to 10 s for the pane to show a line matching the extended regular expression.
wait_for() {
    within_10_s pane_matches "$1" || fail "timed out waiting for /$1/"
}

# The pane with its SGR colour sequences.
colored_text() { tmux -L "$SOCKET" capture-pane -t e2e -p -e; }

colored_pane_holds() { colored_text | grep -qF -- "$1"; }

# Waits up to 10 s for the pane, with its colour sequences, to hold the text (a fixed string).
wait_for_colored() {
    within_10_s colored_pane_holds "$1" ||
        fail "timed out waiting for '$(printf '%s' "$1" | cat -v)' in colours: $(colored_text | cat -v)"
}

# Waits up to 10 s until no line of the pane matches the extended regular expression.
wait_until_gone() {
    within_10_s pane_lacks "$1" || fail "timed out waiting for /$1/ to go"
}

row_is() { [ "$(row "$1")" = "$2" ]; }

# Waits up to 10 s for the row to read exactly the text.
wait_for_row() { within_10_s row_is "$1" "$2" || fail "row $1 is '$(row "$1")', expected '$2'"; }

# Gives the pane's window a new size, as a user's resize of the terminal does.
resize() { tmux -L "$SOCKET" resize-window -t e2e -x "$1" -y "$2"; }

expect_row() {
    local actual
    actual=$(row "$1")
    [ "$actual" = "$2" ] || fail "row $1 is '$actual', expected '$2'"
}

# Runs the binary in the pane. Under the sanitizers (SANITIZER_REPORTS names their folder) its
# error output goes to a file there: a report written to the pane would vanish with the
# alternate screen.
start_program() {
    local errors=""
    if [ -n "${SANITIZER_REPORTS:-}" ]; then
        errors=" 2>>'$SANITIZER_REPORTS/stderr.$(basename "$0" .sh).$$'"
    fi
    send "clear; '$BINARY'$errors" Enter
}

# Process id of the program running in this test's pane: the child of the pane's shell. Other
# end-to-end tests run the same binary at the same time, so a search by name may find theirs.
program_pid() {
    pgrep -P "$(tmux -L "$SOCKET" display-message -p -t e2e '#{pane_pid}')"
}

# Once the program has ended: prints and checks its exit code.
expect_exit_code() {
    wait_for '^[$]$'
    send "echo EXIT=\$?" Enter
    wait_for "^EXIT=[0-9]+$"
    local code
    code=$(screen_text | grep -E '^EXIT=' | tail -n1)
    [ "$code" = "EXIT=$1" ] || fail "the program ended with $code, expected $1"
}

# The terminal is in cooked mode with echo, on the main screen, with the cursor shown.
expect_terminal_restored() {
    [ "$(alternate_on)" = "0" ] || fail "the pane is still on the alternate screen"
    [ "$(tmux -L "$SOCKET" display-message -p -t e2e '#{cursor_flag}')" = "1" ] || fail "the cursor is hidden"
    send "clear; stty -a | tr ' ' '\n' | grep -Ex -- '-?(icanon|echo|isig)' | tr '\n' ' '; echo" Enter
    wait_for '^icanon isig echo $|^isig icanon echo $|icanon.*echo'
    local modes
    modes=$(screen_text | grep -E 'icanon' | head -n1)
    case " $modes " in
        *" -icanon "* | *" -echo "* | *" -isig "*) fail "terminal left in raw mode: $modes" ;;
    esac
}

# From the main menu: 1. Generate, 1. Coin Toss, 1. Manual, the side that stands for 0 (H or T),
# the length (1. 12 words unless a second argument says 2 or 3); then waits for the empty capture.
open_manual_coin_toss() {
    local length=${2:-1}
    wait_for '^Select An Option: ?$'
    send 1
    wait_for '^  Choose Generation Method$'
    send 1
    wait_for '^  Coin Toss Method$'
    send 1
    wait_for '^Select \[H/T\] \(ESC To Go Back\): ?$'
    send "$1"
    wait_for '^Choose Mnemonic Seed Length:$'
    send "$length"
    wait_for "^Captured Bits: 0/$((64 + 64 * length))\$"
}

# From the main menu: 1. Generate, 1. Coin Toss, 2. Random, 1. 12 words; then waits for the empty capture.
open_random_coin_toss() {
    wait_for '^Select An Option: ?$'
    send 1
    wait_for '^  Choose Generation Method$'
    send 1
    wait_for '^  Coin Toss Method$'
    send 2
    wait_for '^Choose Mnemonic Seed Length:$'
    send 1
    wait_for '^Captured Bits: 0/128$'
}

# From the main menu: 1. Generate, 2. Word Cycle, 1. 12 words; then waits for the capture.
open_word_cycle() {
    wait_for '^Select An Option: ?$'
    send 1
    wait_for '^  Choose Generation Method$'
    send 2
    wait_for '^Choose Mnemonic Seed Length:$'
    send 1
    wait_for '^Captured Numbers:$'
}

# Settings from the main menu: the advanced wallet options switched on.
enable_advanced_wallet_options() {
    wait_for '^Select An Option: ?$'
    send 4
    wait_for '^\[Enter\] Select   \[ESC\] Exit Settings$'
    send Down
    send Down
    wait_for '^> Enable Advanced Wallet Options  \[OFF\]'
    send Enter
    wait_for '^> Enable Advanced Wallet Options  \[ON\]'
    send Escape
    wait_for '^Select An Option: ?$'
}

# Settings from the main menu: "Allow Unencrypted Exports" switched on, its warning accepted on
# its last page; back to the main menu.
allow_unencrypted_exports() {
    wait_for '^Select An Option: ?$'
    send 4
    wait_for '^\[Enter\] Select   \[ESC\] Exit Settings$'
    send Down
    wait_for '^> Allow Unencrypted Exports  \[OFF\]$'
    send Enter
    wait_for 'WARNING - Unencrypted Exports'
    for _ in 1 2 3; do
        send Right
        sleep 0.1
    done
    wait_for '\[ DECLINE \]'
    send Left
    wait_for '\[ ACCEPT \]'
    send Enter
    wait_for '^> Allow Unencrypted Exports  \[ON\]$'
    send Escape
    wait_for '^Select An Option: ?$'
}

# 128 random bits, as 0s and 1s.
random_bits() { /usr/bin/python3 -c 'import secrets; print(format(secrets.randbits(128), "0128b"))'; }

# The BIP-39 sentence of the bits, by an independent implementation.
bip39_sentence() {
    /usr/bin/python3 -c 'import sys; from mnemonic import Mnemonic; b = sys.argv[1]
print(Mnemonic("english").to_mnemonic(int(b, 2).to_bytes(len(b) // 8, "big")))' "$1"
}

# At "Enter password:": types the password, waits for the strength bar to call it very strong,
# and types it again at "Confirm password:", without the final Enter.
enter_new_password() {
    wait_for '^Enter password: ?$'
    send -l "$1"
    wait_for 'Very Strong$'
    send Enter
    wait_for '^Confirm password: ?$'
    send -l "$1"
}

# The words of the 12-word grid on rows 12 and 13, space-separated.
shown_words() {
    (row 12; row 13) | grep -oE '[0-9]+\. [a-z]+' | awk '{print $2}' | paste -sd' '
}

# The twelve numbers and twelve words a word cycle shows (each a space-separated list) make a valid
# mnemonic, each word the one its number names.
expect_valid_word_cycle_mnemonic() {
    /usr/bin/python3 - "$1" "$2" <<'PY' || fail "the word cycle's mnemonic is not valid"
import sys
from mnemonic import Mnemonic

numbers = [int(n) for n in sys.argv[1].split()]
words = sys.argv[2].split()
english = Mnemonic("english")
if len(numbers) != 12 or len(words) != 12:
    sys.exit(f"expected 12 numbers and 12 words, got {numbers} and {words}")
if not english.check(" ".join(words)):
    sys.exit(f"checksum fails: {' '.join(words)}")
for number, word in zip(numbers, words):
    if english.wordlist[(number - 1) % 2048] != word:
        sys.exit(f"number {number} is not the word {word}")
PY
}
