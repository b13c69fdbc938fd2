#!/usr/bin/env bash
# A SIGTERM, and then a SIGHUP, while a plaintext export replaces a file and is being flushed to
# disk, and a SIGTERM while its complete file is being linked under its hidden name: the program
# ends by that signal, the file it was replacing is unchanged, and no other file in the folder
# holds the words. The call is held by strace, which delays it in the running program; without
# permission to trace, the test is skipped.
source "$(dirname "$0")/lib.sh"

command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }
traced() { grep -Eq '^TracerPid:[[:space:]]+[1-9]' /proc/"$1"/status 2>/dev/null; }
# Whether strace may attach to a process of ours: it tries on a sleep.
ptrace_permitted() {
    local tracee tracer answer=1
    sleep 30 &
    tracee=$!
    strace -qq -o /dev/null -e trace=none -p "$tracee" 2>/dev/null &
    tracer=$!
    attached_or_refused() { traced "$tracee" || ! kill -0 "$tracer" 2>/dev/null; }
    within_10_s attached_or_refused && traced "$tracee" && answer=0
    kill "$tracee" "$tracer" 2>/dev/null || true
    wait "$tracee" "$tracer" 2>/dev/null || true
    return $answer
}
ptrace_permitted || { echo "SKIP: this process may not trace others (ptrace is not permitted)"; exit 77; }

old='Date: 01/02/2023 04:05:06\r\nNote: the old export\r\n'

# The words of the export in any regular file of the folder other than the target.
files_with_words() {
    /usr/bin/python3 - "$WORKDIR" "$1" <<'PY'
import os, sys
folder, words = sys.argv[1], sys.argv[2].split()
for root, _, names in os.walk(folder):
    for name in names:
        path = os.path.join(root, name)
        if path == os.path.join(folder, "wallet.txt") or not os.path.isfile(path) or os.path.islink(path):
            continue
        text = open(path, "rb").read().decode("utf-8", "replace")
        if all(word in text for word in words):
            print(path)
PY
}

# Whether every thread of the process is traced.
all_threads_traced() {
    local task
    for task in /proc/"$1"/task/*; do
        traced "${task#/proc/}" || return 1
    done
}

start_shell
# The signal, the calls held and for how many microseconds. The flush is held until the program has
# ended; the link only briefly, since the signal path waits for it.
for round in "TERM fsync,fdatasync 30000000" "HUP fsync,fdatasync 30000000" "TERM linkat 3000000"; do
    read -r signal calls delay <<<"$round"
    printf "$old" >"$WORKDIR/wallet.txt"
    start_program
    allow_unencrypted_exports

    bits=$(random_bits)
    open_manual_coin_toss H
    send -l "$(printf '%s' "$bits" | tr '01' 'HT')"
    wait_for '^Select Option: ?$'
    words=$(bip39_sentence "$bits")

    # 1. Export To File, 2. Unencrypted, OK, the name of the existing file, Overwrite.
    send 1
    wait_for '^Select Option \[1 Recommended\]: ?$'
    send 2
    wait_for '^Type OK To Continue: ?$'
    send -l OK
    send Enter
    wait_for '^Enter Filename \(Without Extension\): ?$'
    send -l wallet
    send Enter
    wait_for '^Enter A Note For This Mnemonic Seed \(Optional\): ?$'
    send -l 'kept nowhere else'
    send Enter
    wait_for '^File Already Exists:$'
    send 1
    wait_for '^Are You Sure\? \(Y/N\): ?$'

    pid=$(program_pid)
    # Only these calls stop the program, so a stopped thread is one held in them.
    strace -f --seccomp-bpf -qq -o /dev/null -e trace="$calls" -e inject="$calls":delay_enter="$delay" -p "$pid" 2>/dev/null &
    tracer=$!
    within_10_s all_threads_traced "$pid" || fail "strace did not attach to the program"
    send Y
    # The export is written and held in the call: its bytes exist, unnamed or not.
    held() { grep -q '^State:.*(tracing stop)' /proc/"$pid"/task/*/status 2>/dev/null; }
    within_10_s held || fail "the export never reached $calls"
    kill -s "$signal" "$pid"
    # The program put the terminal back and its other threads are gone: it is ending. strace
    # would hold the last thread in its exit until the delay is over, so it is sent away.
    ending() { [ "$(alternate_on)" = 0 ] && [ "$(ls /proc/"$pid"/task 2>/dev/null | wc -l)" -le 1 ]; }
    within_10_s ending || fail "SIG$signal did not end the program"
    kill "$tracer" 2>/dev/null || true
    wait "$tracer" || true
    expect_exit_code $((128 + $(kill -l "$signal")))
    expect_terminal_restored

    [ "$(cat "$WORKDIR/wallet.txt")" = "$(printf "$old")" ] || fail "SIG$signal in $calls: the replaced file changed"
    left=$(files_with_words "$words")
    [ -z "$left" ] || fail "SIG$signal in $calls left the words in: $left"
done

echo PASS
