#!/usr/bin/env bash
# After any road, back at the main menu, no copy of any secret is left in the program's memory:
# every readable mapping is read through /proc/PID/mem and searched for the sentence, every three
# words in a row, the mnemonic's entropy in every form a generator holds it (tosses one a byte, in
# 16, 32 or 64 bits, as 0/1 text, packed; word numbers in 16 and 32 bits), the passphrase, the
# password, the seed, the root key and each line of an export text that is not a fixed heading, in
# UTF-8, UTF-16LE, UTF-32LE and as screen cells (tests/support/secret_needles.py). While the seed
# or the root key is on the screen, and while a generator shows its words, every copy of it or of
# the entropy's forms lies in memory that is locked and left out of core dumps (smaps VmFlags "lo"
# and "dd"). After an encrypted export and its import, neither the derived key nor the last block
# of either lane of the key derivation (computed by an independent program) is left.
#
# Usage: secrets_in_memory_test.sh BINARY [ROAD]. Each road runs in a fresh program; ctest runs
# every road as a test of its own, side by side. Without a road, all of them run in turn.
# Reading another process's memory needs root (or CAP_SYS_PTRACE); without it the test is skipped.
source "$(dirname "$0")/lib.sh"
SUPPORT="$(cd "$(dirname "$0")/../support" && pwd)"
EXPORTS="$(cd "$(dirname "$0")/../data/exports" && pwd)"
QR="$(cd "$(dirname "$0")/../data/qr" && pwd)"

# The roads, one a line: the name, then what the user does before the scan at the main menu.
ROADS=()
road() { ROADS+=("$1"); }
road word_cycle            "generate 12 words with the word cycle"
road random_coin_toss      "generate 12 words with the random coin toss"
road manual_coin_toss      "generate 12 words with the manual coin toss"
road verification          "verify a typed 12-word mnemonic"
road seed_options          "add a passphrase, show the seed and the root key (each checked while shown)"
road encrypted_file_export "export mnemonic, passphrase, seed and root key to an encrypted file, and import it"
road plaintext_file_export "export mnemonic, passphrase, seed and root key to a plaintext file"
road encrypted_qr_export   "export the mnemonic as an encrypted QR code"
road plain_qr_export       "export the mnemonic as a plain QR code"
road encrypted_file_import "import an encrypted file of mnemonic, passphrase, seed and root key"
road plaintext_file_import "import a plaintext file of mnemonic, passphrase, seed and root key"
road encrypted_qr_import   "import an encrypted QR code"
road plain_qr_import       "import a plain QR code"
road second_generator_run  "generate 12 words twice, the second run replacing the first"
road memory_lock_refused   "with RLIMIT_MEMLOCK 0: seed options, encrypted export and its import; the seed is kept out of dumps"
road preloaded_allocator  "under LD_PRELOAD of jemalloc, which brings its own operator delete: generate 12 words by coin toss, then verify a typed mnemonic"
road qr_search_child       "search an image that holds a mnemonic's QR code (checked in the search child while it runs), then Escape"
road verification_shrunk   "at 200x60 verify a typed 12-word mnemonic, shrink the window to 100x30, then Escape"
road import_resized        "import a plaintext file of 40 blocks, resize the window 60 times while they are shown"
road memory_lock_low       "with RLIMIT_MEMLOCK 64 KiB: import an encrypted file; while its words are shown, the frames hold their rows in locked memory"

if [ $# -lt 2 ]; then
    status=0
    for name in "${ROADS[@]}"; do
        echo "--- road $name ---"
        bash "$0" "$BINARY" "$name" || status=$?
    done
    exit "$status"
fi
ROAD=$2
[[ " ${ROADS[*]} " == *" $ROAD "* ]] || { echo "no road named '$ROAD'" >&2; exit 2; }

SECRETS="$WORKDIR/secrets.tsv"
: >"$SECRETS"
# Records a secret of the road (kinds: those of secret_needles.py).
secret() { printf '%s\t%s\n' "$1" "$2" >>"$SECRETS"; }

# A pattern for the masked echo of a text: one '*' per character.
stars() { printf '\\*%.0s' $(seq 1 "${#1}"); }
hex() { printf '%s' "$1" | xxd -p | tr -d '\n'; }

# While a generator shows its words: every copy of the tosses and word numbers of the sentence
# lies in mappings with the given VmFlags.
expect_forms_only_in() {
    printf 'forms\t%s\n' "$(awk -F'\t' '$1 == "sentence" {v = $2} END {print v}' "$SECRETS")" >"$WORKDIR/shown.tsv"
    scan_memory "while the words are shown, the tosses and word numbers in memory with VmFlags $1" --only-in "$1" "$WORKDIR/shown.tsv"
}

# The key derivation of the encrypted export wallet.enc: its key and the last block of each lane,
# from the file's salt by an independent implementation whose tag must be that key.
record_key_derivation() {
    local salt key blocks
    salt=$(xxd -p -s 8 -l 16 "$WORKDIR/wallet.enc")
    key=$(/usr/bin/python3 "$SUPPORT/container_oracle.py" argon2id "$(hex "$PASSWORD")" "$salt" 3 65536 2 32)
    blocks=$("$(dirname "$BINARY")/argon2id_blocks" "$(hex "$PASSWORD")" "$salt" 3 65536 2 32) ||
        fail "the independent key derivation did not run"
    [ "$(awk '$1 == "tag" {print $2}' <<<"$blocks")" = "$key" ] ||
        fail "the independent key derivation disagrees with the reference: its blocks are not the file's"
    secret kdf_key "$key"
    while read -r _ lane block; do
        secret kdf_block "lane $lane's last block:$block"
    done < <(grep '^lane ' <<<"$blocks")
}

# The rows of the screen that hold the words of the mnemonic.
record_word_rows() {
    local line
    while IFS= read -r line; do
        secret shown "$line"
    done < <(screen_text | grep -E '^ *[0-9]+\. [a-z]+ ')
}

# A manual coin toss of 12 words from the main menu, up to the options menu.
generate_by_manual_coin_toss() {
    local bits
    bits=$(random_bits)
    open_manual_coin_toss H
    send -l "$(printf '%s' "$bits" | tr '01' 'HT')"
    wait_for '^Select Option: ?$'
    secret sentence "$(bip39_sentence "$bits")"
    [ "$(shown_words)" = "$(bip39_sentence "$bits")" ] || fail "the words shown are not those of the bits"
    record_word_rows
}

# The options menu's "Main Menu": item 6 with the advanced wallet options on, else 3.
options_to_main_menu() {
    send "$1"
    wait_for '^Select An Option: ?$'
}

add_passphrase() {
    local passphrase='Quiet-Harbor-Lantern-Ninety-3'
    secret passphrase "$passphrase"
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
    send Space
    wait_for '^Select Option: ?$'
}

# While a secret is on the screen: every copy of it lies in mappings with the given VmFlags.
expect_only_in() {
    printf '%s\t%s\n' "$2" "$3" >"$WORKDIR/shown.tsv"
    scan_memory "while the ${2/_/ } is shown, in memory with VmFlags $1" --only-in "$1" "$WORKDIR/shown.tsv"
}

# "3. Show BIP-39 Seed": while the seed is shown, every copy of it must lie in mappings with the
# given VmFlags. Its 128 digits wrap after the 120th; clearing a line leaves its last column, so a
# character of an earlier screen may stand there.
show_seed() {
    local flags=$1 seed
    send 3
    wait_for '^[0-9a-f]{8}( |$)'
    wait_for '^Press Any Key To Go Back\.\.\.$'
    seed=$(screen_text | grep -A1 -E '^[0-9a-f]{120}$' | grep -oE '^[0-9a-f]+' | tr -d '\n')
    [ "${#seed}" = 128 ] || fail "no seed of 128 digits on the screen: '$seed'"
    secret seed "$seed"
    expect_only_in "$flags" seed "$seed"
    send Space
    wait_for '^Select Option: ?$'
}

# "4. Show BIP-32 Root Key": the same for the root key while it is shown.
show_root_key() {
    local flags=$1 xprv
    send 4
    wait_for '^xprv[1-9A-HJ-NP-Za-km-z]{107}( |$)'
    wait_for '^Press Any Key To Go Back\.\.\.$'
    xprv=$(screen_text | grep -oE '^xprv[1-9A-HJ-NP-Za-km-z]{107}')
    secret root_key "$xprv"
    expect_only_in "$flags" root_key "$xprv"
    send Space
    wait_for '^Select Option: ?$'
}

# "1. Export To File" with the advanced wallet options on: all four items, then encrypted with a
# password, or plaintext (unencrypted exports allowed), named wallet.
export_all_to_file() {
    local how=$1 item
    send 1
    for item in 'Mnemonic Seed' 'Passphrase' 'BIP39 Seed' 'BIP32 Root Key'; do
        wait_for "^> \\[ \\] $item\$"
        send Space
        wait_for "^> \\[\\*\\] $item\$"
        [ "$item" = 'BIP32 Root Key' ] || send Down
    done
    send Enter
    protect_and_name "$how"
    wait_for '^Enter A Note For This Mnemonic Seed \(Optional\): ?$'
    send -l 'e2e note: cellar shelf'
    send Enter
    if [ "$how" = encrypted ]; then
        wait_for '^Mnemonic Seed Is Encrypted And Saved To wallet\.enc$'
        export_text "$(open_container "$(xxd -p "$WORKDIR/wallet.enc" | tr -d '\n')")"
    else
        wait_for '^Mnemonic Seed Saved To wallet\.txt$'
        export_text "$(xxd -p "$WORKDIR/wallet.txt" | tr -d '\n')"
    fi
    wait_for '^Press Any Key To Go Back\.\.\.$'
    send Space
    wait_for '^Select Option: ?$'
}

PASSWORD='Gravel-Lantern-Orbit-57'
# An export's protection, encrypted (a new password) or not (the warning taken with OK), then its
# name, wallet.
protect_and_name() {
    if [ "$1" = encrypted ]; then
        secret password "$PASSWORD"
        enter_new_password "$PASSWORD"
        wait_for "^Confirm password: $(stars "$PASSWORD")\$"
        send Enter
    else
        wait_for '^Select Option \[1 Recommended\]: ?$'
        send 2
        wait_for '^Type OK To Continue: ?$'
        send -l OK
        send Enter
    fi
    wait_for '^Enter Filename \(Without Extension\): ?$'
    send -l wallet
    send Enter
}

# The plaintext of an encrypted container (hex in, hex out), by the independent implementation.
open_container() {
    /usr/bin/python3 "$SUPPORT/container_oracle.py" open "$(hex "$PASSWORD")" "$1" ||
        fail "the container does not open with the password"
}
export_text() { secret export "$1"; }

# "2. Export QR Code", named wallet: encrypted, or plain (unencrypted exports allowed).
export_qr_code() {
    send 2
    [ "$1" = plain ] || wait_for '^Standard Wallet Apps Cannot Import This QR Code Directly\.$'
    protect_and_name "$1"
    wait_for 'QR Code Saved To wallet\.png$'
    local payload
    payload=$(zbarimg -q --raw "$WORKDIR/wallet.png" 2>/dev/null) || fail "zbarimg does not read wallet.png"
    [ "$1" = plain ] || [[ "$payload" == TVRQR02:* ]] || fail "unexpected payload: $payload"
    wait_for '^Press Any Key To Go Back\.\.\.$'
    send Space
    wait_for '^Select Option: ?$'
}

# Main menu "2. Decrypt" of a file in the working directory, with the password if one is given.
import_file() {
    local name=$1 password=${2:-}
    send 2
    wait_for '^Enter The Path To Exported File Or QR Code: ?$'
    send -l "$name"
    send Enter
    if [ -n "$password" ]; then
        wait_for '^Enter password: ?$'
        send -l "$password"
        wait_for "^Enter password: $(stars "$password")\$"
        send Enter
    fi
    wait_for '^Press [Aa]ny [Kk]ey [Tt]o [Rr]eturn [Tt]o [Mm]enu\.\.\.$'
    record_word_rows
    send Space
    wait_for '^Select An Option: ?$'
}

# Main menu "3. Verify", 12 words: each typed in full and taken with Space, the last with Enter;
# then the function given, if any, while the result is shown, and Escape.
verify_typed_mnemonic() {
    local while_shown=${1:-}
    local sentence word
    sentence=$(bip39_sentence "$(random_bits)")
    secret sentence "$sentence"
    send 3
    wait_for '^Select An Option \[1-3\] \(ESC To Go Back\): ?$'
    send 1
    wait_for '^Enter a 12-word BIP-39 mnemonic\.$'
    set -- $sentence
    for word in "${@:1:11}"; do
        send -l "$word"
        send Space
    done
    wait_for '^12\.'
    send -l "${12}"
    send Enter
    wait_for '^Mnemonic Seed Is Valid\.$'
    [ -z "$while_shown" ] || "$while_shown"
    send Escape
    wait_for '^Select An Option: ?$'
}

resize() { tmux -L "$SOCKET" resize-window -t e2e -x "$1" -y "$2"; }
# The verification's word rows, one word each, then the window shrunk below them.
shrink_to_100x30() {
    local line
    while IFS= read -r line; do
        secret shown "$line"
    done < <(screen_text | grep -E '^ *[0-9]+\. [a-z]+$')
    resize 100 30
    wait_for '^Mnemonic Seed Is Valid\.$'
}

# The text a QR code image of tests/data/qr holds, from the manifest of that folder.
qr_fixture_text() { awk -v name="$1" '$1 == name {print $2}' "$QR/fixtures.txt" | xxd -r -p; }

# Reads the program's memory with memory_scan.py: a label, its options, then the secrets file.
scan_memory() {
    local what=$1 report status
    shift
    local secrets_file=${*: -1}
    /usr/bin/python3 "$SUPPORT/secret_needles.py" "$secrets_file" >"$WORKDIR/needles.tsv" ||
        fail "the needles cannot be made from $(cat "$secrets_file")"
    set +e
    report=$(/usr/bin/python3 "$SUPPORT/memory_scan.py" "${@:1:$#-1}" "$(program_pid)" "$WORKDIR/needles.tsv")
    status=$?
    set -e
    echo "$what:"
    echo "$report"
    if [ "$status" -eq 77 ]; then
        echo "SKIP: the memory of the program cannot be read here (run as root)"
        exit 77
    fi
    [ "$status" -eq 0 ] || fail "secrets found $what"
}

# While the image search runs: the child that searches is stopped and read, and every module row
# of the road's QR code lies in memory that is locked and left out of core dumps. A child stopped
# before it has decoded the image holds no row yet: it goes on and is read again.
scan_search_child() {
    local parent child report status
    grep '^module_row' "$SECRETS" >"$WORKDIR/rows.tsv"
    /usr/bin/python3 "$SUPPORT/secret_needles.py" "$WORKDIR/rows.tsv" >"$WORKDIR/row_needles.tsv" ||
        fail "the needles cannot be made from the module rows"
    parent=$(program_pid) || fail "the program is not running"
    for _ in $(seq 1 20); do
        child=$(pgrep -P "$parent") || { sleep 0.2; continue; }
        kill -STOP "$child"
        set +e
        report=$(/usr/bin/python3 "$SUPPORT/memory_scan.py" --only-in lo,dd "$child" "$WORKDIR/row_needles.tsv")
        status=$?
        set -e
        kill -CONT "$child"
        [ "$status" -ne 77 ] || { echo "SKIP: the memory of the program cannot be read here (run as root)"; exit 77; }
        if [ "$status" -ne 0 ] && [ "$(grep -c '^FOUND' <<<"$report")" = 1 ] && grep -q '^FOUND nothing' <<<"$report"; then
            sleep 0.3
            continue
        fi
        echo "while the search child runs, the module rows in memory with VmFlags lo,dd:"
        echo "$report"
        [ "$status" -eq 0 ] || fail "module rows found outside locked, undumped memory in the search child"
        return 0
    done
    fail "the search child never held the image's module rows"
}

# At the main menu: core dumps off, memory locked (unless refused), and none of the road's
# secrets left; then the program quits and puts the terminal back.
scan_at_main_menu() {
    local locking=${1:-locked} pid locked
    wait_for '^Select An Option: ?$'
    expect_row 1 "  Tavrolin"
    pid=$(program_pid) || fail "the program is not running"
    grep -Eq '^Max core file size +0 +0 +bytes' "/proc/$pid/limits" ||
        fail "core dumps are not off: $(grep -i core "/proc/$pid/limits")"
    locked=$(awk '/^VmLck:/ {print $2}' "/proc/$pid/status")
    if [ "$locking" = refused ]; then
        [ "${locked:-0}" -eq 0 ] || fail "memory is locked (VmLck: $locked kB) though the limit is 0"
    elif [ -n "${SANITIZER_REPORTS:-}" ]; then
        echo "sanitizer run: the locked-memory check is skipped, since the address sanitizer makes mlock a no-op"
    else
        [ "${locked:-0}" -gt 0 ] || fail "no memory is locked (VmLck: ${locked:-none} kB)"
    fi
    [ -s "$SECRETS" ] || fail "the road recorded no secret"
    scan_memory "at the main menu after the road $ROAD" "$SECRETS"
    send 5
    expect_exit_code 0
    expect_terminal_restored
}

# The flags every copy of a shown seed needs: under the address sanitizer mlock does nothing.
SHOWN_FLAGS=lo,dd
if [ -n "${SANITIZER_REPORTS:-}" ]; then
    SHOWN_FLAGS=dd
    # The sanitizer's allocator replaces the release build's, whose free wipes every block (the
    # libraries' copies of secrets too); its own fill of freed blocks does that here. Live blocks,
    # the stacks and every other mapping are searched as in the release build.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:max_free_fill_size=2147483647:free_fill_byte=0"
fi

# Starts the program under a lock limit (prlimit's option). As root the limit does not bind: the
# program runs as nobody, from a copy it may read, in a working directory it may write.
run_as_nobody() {
    local as_user="" errors=""
    cp "$BINARY" "$WORKDIR/tavrolin"
    if [ "$(id -u)" = 0 ]; then
        id nobody >/dev/null 2>&1 || { echo "SKIP: no user nobody to run the program without the right to lock memory"; exit 77; }
        chown nobody "$WORKDIR" "$WORKDIR/tavrolin"
        as_user="setpriv --reuid=nobody --regid=$(id -g nobody) --clear-groups --inh-caps=-all "
    fi
    [ -z "${SANITIZER_REPORTS:-}" ] || errors=" 2>>'$SANITIZER_REPORTS/stderr.$ROAD.$$'"
    send "clear; prlimit $1 $as_user'$WORKDIR/tavrolin'$errors" Enter
}

start_shell
case "$ROAD" in
    word_cycle)
        start_program
        open_word_cycle
        for _ in $(seq 1 11); do
            sleep 0.05
            send Space
        done
        wait_for ' 11\. [a-z]+ +12\.$'
        sleep 0.3
        send Space
        wait_for '^Select Option: ?$'
        secret sentence "$( (row 8; row 9) | grep -oE '[0-9]+\. [a-z]+' | awk '{print $2}' | paste -sd' ')"
        record_word_rows
        expect_forms_only_in "$SHOWN_FLAGS"
        options_to_main_menu 3
        ;;
    random_coin_toss)
        start_program
        open_random_coin_toss
        for _ in $(seq 1 128); do
            send Space
            sleep 0.02
        done
        wait_for '^Select Option: ?$'
        secret sentence "$( (row 11; row 12) | grep -oE '[0-9]+\. [a-z]+' | awk '{print $2}' | paste -sd' ')"
        record_word_rows
        expect_forms_only_in "$SHOWN_FLAGS"
        options_to_main_menu 3
        ;;
    manual_coin_toss)
        start_program
        generate_by_manual_coin_toss
        expect_forms_only_in "$SHOWN_FLAGS"
        options_to_main_menu 3
        ;;
    verification)
        start_program
        wait_for '^Select An Option: ?$'
        verify_typed_mnemonic
        ;;
    seed_options)
        start_program
        enable_advanced_wallet_options
        generate_by_manual_coin_toss
        add_passphrase
        show_seed "$SHOWN_FLAGS"
        show_root_key "$SHOWN_FLAGS"
        options_to_main_menu 6
        ;;
    encrypted_file_export | plaintext_file_export)
        start_program
        [ "$ROAD" = encrypted_file_export ] || allow_unencrypted_exports
        enable_advanced_wallet_options
        generate_by_manual_coin_toss
        add_passphrase
        export_all_to_file "${ROAD%%_*}"
        options_to_main_menu 6
        if [ "$ROAD" = encrypted_file_export ]; then
            record_key_derivation
            import_file wallet.enc "$PASSWORD"
        fi
        ;;
    encrypted_qr_export | plain_qr_export)
        start_program
        [ "$ROAD" = encrypted_qr_export ] || allow_unencrypted_exports
        generate_by_manual_coin_toss
        export_qr_code "${ROAD%%_*}"
        options_to_main_menu 3
        ;;
    encrypted_file_import)
        cp "$EXPORTS/all_sections_24.enc" "$WORKDIR/wallet.enc"
        export_text "$(open_container "$(xxd -p "$WORKDIR/wallet.enc" | tr -d '\n')")"
        secret password "$PASSWORD"
        start_program
        wait_for '^Select An Option: ?$'
        import_file wallet.enc "$PASSWORD"
        ;;
    plaintext_file_import)
        cp "$EXPORTS/all_sections_24.txt" "$WORKDIR/wallet.txt"
        export_text "$(xxd -p "$WORKDIR/wallet.txt" | tr -d '\n')"
        start_program
        wait_for '^Select An Option: ?$'
        import_file wallet.txt
        ;;
    encrypted_qr_import)
        cp "$QR/encrypted_12.png" "$WORKDIR/wallet.png"
        qr_password='Fixture Password 4 QR!'
        payload=$(qr_fixture_text encrypted_12.png)
        container=$(printf '%s' "${payload#TVRQR02:}" | base64 -d | xxd -p | tr -d '\n')
        plaintext=$(/usr/bin/python3 "$SUPPORT/container_oracle.py" open "$(hex "$qr_password")" "$container") ||
            fail "the fixture does not open with its password"
        secret sentence "$(printf '%s' "$plaintext" | xxd -r -p)"
        secret password "$qr_password"
        start_program
        wait_for '^Select An Option: ?$'
        import_file wallet.png "$qr_password"
        ;;
    plain_qr_import)
        cp "$QR/transparent_12.png" "$WORKDIR/wallet.png"
        secret sentence "$(qr_fixture_text transparent_12.png)"
        start_program
        wait_for '^Select An Option: ?$'
        import_file wallet.png
        ;;
    preloaded_allocator)
        [ -z "${SANITIZER_REPORTS:-}" ] || { echo "SKIP: a sanitizer build keeps its own allocator"; exit 77; }
        jemalloc=/usr/lib/x86_64-linux-gnu/libjemalloc.so.2
        [ -e "$jemalloc" ] || { echo "SKIP: no $jemalloc (scripts/setup installs libjemalloc2)"; exit 77; }
        send "clear; LD_PRELOAD=$jemalloc '$BINARY'" Enter
        generate_by_manual_coin_toss
        options_to_main_menu 3
        verify_typed_mnemonic
        ;;
    qr_search_child)
        sentence=$(bip39_sentence "$(random_bits)")
        secret sentence "$sentence"
        /usr/bin/python3 "$SUPPORT/slow_search_image.py" "$sentence" "$WORKDIR/wallet.png" >>"$SECRETS" ||
            fail "the image cannot be made"
        start_program
        wait_for '^Select An Option: ?$'
        send 2
        wait_for '^Enter The Path To Exported File Or QR Code: ?$'
        send -l wallet.png
        send Enter
        if [ -n "${SANITIZER_REPORTS:-}" ]; then
            echo "sanitizer run: the search child's heap is the sanitizer's, not the child arena; its scan is skipped"
        else
            scan_search_child
        fi
        # Escape ends the search and goes straight back to the main menu.
        send Escape
        wait_for '^Select An Option: ?$'
        ;;
    second_generator_run)
        start_program
        generate_by_manual_coin_toss
        options_to_main_menu 3
        generate_by_manual_coin_toss
        options_to_main_menu 3
        ;;
    verification_shrunk)
        resize 200 60
        start_program
        wait_for '^Select An Option: ?$'
        verify_typed_mnemonic shrink_to_100x30
        ;;
    import_resized)
        # Forty exports of the same words, passphrase, seed and root key, each with a note of its own.
        for i in $(seq 1 40); do
            sed "s/^Note: all four\r\$/Note: copy $i\r/" "$EXPORTS/all_sections_24.txt"
        done >"$WORKDIR/wallet.txt"
        export_text "$(xxd -p "$EXPORTS/all_sections_24.txt" | tr -d '\n')"
        start_program
        wait_for '^Select An Option: ?$'
        send 2
        wait_for '^Enter The Path To Exported File Or QR Code: ?$'
        send -l wallet.txt
        send Enter
        wait_for '^Press [Aa]ny [Kk]ey [Tt]o [Rr]eturn [Tt]o [Mm]enu\.\.\.$'
        for i in $(seq 1 60); do
            resize $((60 + i * 37 % 150)) $((20 + i * 13 % 45))
            sleep 0.03
        done
        # After a burst of resizes tmux may leave its picture shifted from what the program drew
        # last; the burst settles before the last resize, which the program then draws anew.
        sleep 0.5
        resize 120 30
        wait_for '^Press [Aa]ny [Kk]ey [Tt]o [Rr]eturn [Tt]o [Mm]enu\.\.\.$'
        send Space
        wait_for '^Select An Option: ?$'
        ;;
    memory_lock_low)
        cp "$EXPORTS/all_sections_24.enc" "$WORKDIR/wallet.enc"
        export_text "$(open_container "$(xxd -p "$WORKDIR/wallet.enc" | tr -d '\n')")"
        secret password "$PASSWORD"
        run_as_nobody "--memlock=65536:65536"
        wait_for '^Select An Option: ?$'
        send 2
        wait_for '^Enter The Path To Exported File Or QR Code: ?$'
        send -l wallet.enc
        send Enter
        wait_for '^Enter password: ?$'
        send -l "$PASSWORD"
        send Enter
        wait_for '^Press [Aa]ny [Kk]ey [Tt]o [Rr]eturn [Tt]o [Mm]enu\.\.\.$'
        # The limit holds less than the screen's three copies of itself (its cells, the frame being
        # drawn and the frame last drawn): the frames, which hold the screen's pages from the
        # start, keep locks over the decrypted text, so a locked copy of each row is there.
        : >"$WORKDIR/shown.tsv"
        while IFS= read -r line; do
            printf 'shown\t%s\n' "$line" >>"$WORKDIR/shown.tsv"
        done < <(screen_text | grep -E '^ *[0-9]+\. [a-z]+ ')
        locked=$(awk '/^VmLck:/ {print $2}' "/proc/$(program_pid)/status")
        [ "${locked:-0}" -le 64 ] || fail "VmLck is $locked kB above the limit of 64"
        /usr/bin/python3 "$SUPPORT/secret_needles.py" "$WORKDIR/shown.tsv" | grep -F '(screen cells)' >"$WORKDIR/needles.tsv"
        copies=1
        [ -z "${SANITIZER_REPORTS:-}" ] || copies=0
        report=$(/usr/bin/python3 "$SUPPORT/memory_scan.py" --only-in "$SHOWN_FLAGS" --locked-copies "$copies" "$(program_pid)" "$WORKDIR/needles.tsv") ||
            fail "the frames do not hold the words shown in locked memory: $report"
        echo "$report"
        send Space
        scan_at_main_menu
        echo PASS
        exit 0
        ;;
    memory_lock_refused)
        run_as_nobody --memlock=0:0
        enable_advanced_wallet_options
        generate_by_manual_coin_toss
        add_passphrase
        show_seed dd
        show_root_key dd
        export_all_to_file encrypted
        options_to_main_menu 6
        import_file wallet.enc "$PASSWORD"
        scan_at_main_menu refused
        echo PASS
        exit 0
        ;;
esac
scan_at_main_menu
echo PASS
