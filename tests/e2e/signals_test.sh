#!/usr/bin/env bash
# SIGQUIT, SIGABRT and the fault signals end the program by the same signal with the terminal put
# back: cooked mode with echo, the main screen, the cursor shown. SIGTSTP neither stops it nor
# changes the terminal.
source "$(dirname "$0")/lib.sh"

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

start_shell
for signal in QUIT ABRT SEGV BUS ILL FPE; do
    start_program_under_sh
    pid=$(program_pid_under_sh)
    [ -n "$pid" ] || fail "cannot find the running program"
    kill -s "$signal" "$pid"
    expect_status $((128 + $(kill -l "$signal")))
    expect_terminal_restored
done

# SIGTSTP is ignored: the program goes on reading keys in its own mode.
start_program_under_sh
pid=$(program_pid_under_sh)
kill -s TSTP "$pid"
sleep 0.3
case "$(ps -o stat= -p "$pid")" in
    T*) fail "SIGTSTP stopped the program" ;;
esac
[ "$(alternate_on)" = "1" ] || fail "SIGTSTP left the alternate screen"
send 1
wait_for '^  Choose Generation Method$'
send Escape
wait_for '^Select An Option: ?$'
send 5
expect_status 0
expect_terminal_restored

echo PASS
