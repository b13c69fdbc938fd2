#!/usr/bin/env bash
# Main menu "3. Verify" in a real terminal: eleven "abandon" and "about" is valid (green), the
# same with "abandon" last is not (red); the completion shows in dark grey.
source "$(dirname "$0")/lib.sh"

expect_colored() {
    local sequence=$1 text=$2
    colored_text | grep -qF -- "$(printf '\033[%sm%s' "$sequence" "$text")" ||
        fail "'$text' is not drawn with SGR $sequence: $(colored_text | grep -F -- "$text" | cat -v)"
}

type_words() {
    local word
    for word in "$@"; do
        send -l "$word"
        send Space
    done
}

verify_twelve_words() {
    local last=$1
    wait_for '^Select An Option \[1-3\] \(ESC To Go Back\): ?$'
    send 1
    wait_for '^Enter a 12-word BIP-39 mnemonic\.$'
    # The instructions and the first number are drawn one after the other: a frame may come
    # between them.
    wait_for '^ 1\. ?$'
    expect_row 8 " 1."
    type_words abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon
    wait_for '^12\.'
    send -l "${last:0:2}"
    wait_for "^12\\. ${last:0:2}"
    send -l "${last:2}"
    send Enter
    wait_for '^Press Enter To Verify Another Mnemonic Seed, or ESC To Go Back\.$'
    local row
    for row in $(seq 8 18); do
        expect_row "$row" "$(printf '%2d. abandon' $((row - 7)))"
    done
    expect_row 19 "12. $last"
    expect_row 20 ""
}

start_shell
start_program
wait_for '^Select An Option: ?$'
send 3

verify_twelve_words about
expect_row 21 "Mnemonic Seed Is Valid."
expect_colored 92 "Mnemonic Seed Is Valid."

send Enter
verify_twelve_words abandon
expect_row 21 "Invalid Checksum"
expect_colored 91 "Invalid Checksum"

# The completion of typed letters is dark grey, after the letters in the default colours.
send Enter
wait_for '^Select An Option \[1-3\]'
send 1
wait_for '^Enter a 12-word BIP-39 mnemonic\.$'
send -l ABAN
# After each letter the row reads " 1. abandon"; only the four typed letters leave "don" to the
# completion.
wait_for_colored "$(printf ' 1. aban\033[90mdon')"
expect_row 8 " 1. abandon"

send Escape
wait_for '^Select An Option: ?$'
expect_row 1 "  Tavrolin"
send 5
expect_exit_code 0
expect_terminal_restored

echo PASS
