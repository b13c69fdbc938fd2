#!/usr/bin/env bash
# Every signal whose default action ends a process ends the program by that signal with the
# terminal put back: cooked mode with echo, the main screen, the cursor shown. SIGPIPE and SIGXFSZ
# are ignored, and SIGTSTP neither stops the program nor changes the terminal. The signals come
# from the table of default actions, for every signal the shell knows.
source "$(dirname "$0")/lib.sh"

# The default actions that do not end a process; every other signal ends it. SIGKILL ends it too
# but cannot be caught, so no program can put the terminal back then.
not_ending=" CHLD CONT URG WINCH STOP TSTP TTIN TTOU KILL "
ignored=" PIPE XFSZ "
ending=()
for name in $(kill -l | tr '\t' '\n' | sed -En 's/^ *[0-9]+\) SIG//p'); do
    case "$not_ending" in *" $name "*) continue ;; esac
    ending+=("$name")
done
[ "${#ending[@]}" -ge 50 ] || fail "only ${#ending[@]} signals found: ${ending[*]}"

# Runs the program under sh, which prints its status. An interactive bash would put its own
# terminal settings back after a program that a signal killed, and hide a raw terminal. The
# program's error output goes where the sanitizers' reports are looked for, when they are.
start_program_under_sh() {
    local errors=/dev/null
    if [ -n "${SANITIZER_REPORTS:-}" ]; then
        errors="$SANITIZER_REPORTS/stderr.$(basename "$0" .sh).$$"
    fi
    # The subshell's redirection leaves out sh's own line about the signal.
    send "clear; sh -c '( exec \"\$0\" 2>>\"\$1\" ); echo EXIT=\$?' '$BINARY' '$errors'" Enter
    wait_for '^Select An Option: ?$'
}

expect_status() {
    wait_for '^EXIT=[0-9]+$'
    local status
    status=$(screen_text | grep -E '^EXIT=' | tail -n1)
    [ "$status" = "EXIT=$1" ] || fail "the program ended with $status, expected $1"
    wait_for '^[$]$'
}

# The program: the child of sh, the child of the pane's shell.
program_pid_under_sh() {
    pgrep -P "$(program_pid)"
}

# The program still reads keys in its own mode, then quits normally.
expect_still_answering() {
    local pid=$1 what=$2
    sleep 0.3
    kill -0 "$pid" 2>/dev/null || fail "$what ended the program"
    [ "$(alternate_on)" = "1" ] || fail "$what left the alternate screen"
    send 1
    wait_for '^  Choose Generation Method$'
    send Escape
    wait_for '^Select An Option: ?$'
    send 5
    expect_status 0
    expect_terminal_restored
}

check_signal() {
    local name=$1 pid
    start_program_under_sh
    pid=$(program_pid_under_sh)
    [ -n "$pid" ] || fail "cannot find the running program"
    kill -s "$name" "$pid"
    case "$ignored" in
        *" $name "*) expect_still_answering "$pid" "SIG$name" ;;
        *)
            expect_status $((128 + $(kill -l "$name")))
            expect_terminal_restored
            ;;
    esac
}

# The signals are shared out over panes of their own that run side by side.
panes=6
for ((pane = 0; pane < panes; pane++)); do
    (
        SOCKET="$SOCKET-$pane"
        trap 'tmux -L "$SOCKET" kill-server 2>/dev/null || true' EXIT
        start_shell
        for ((i = pane; i < ${#ending[@]}; i += panes)); do
            check_signal "${ending[i]}"
        done
    ) >"$WORKDIR/pane.$pane.log" 2>&1 &
done
failed=0
for ((pane = 0; pane < panes; pane++)); do
    wait -n || failed=1
done
if [ "$failed" = 1 ]; then
    cat "$WORKDIR"/pane.*.log >&2
    echo "FAIL: a signal left the terminal raw or ended the program wrongly" >&2
    exit 1
fi

# SIGTSTP is ignored: the program goes on reading keys in its own mode.
start_shell
start_program_under_sh
pid=$(program_pid_under_sh)
kill -s TSTP "$pid"
sleep 0.3
case "$(ps -o stat= -p "$pid")" in
    T*) fail "SIGTSTP stopped the program" ;;
esac
expect_still_answering "$pid" SIGTSTP

echo PASS
