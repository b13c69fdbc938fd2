#!/usr/bin/env bash
# The program starts into its main menu, ignores keys that choose nothing, and item 5 ends it
# with exit code 0 and the terminal as it was. A signal restores the terminal as well.
source "$(dirname "$0")/lib.sh"

expect_menu() {
    wait_for '^Select An Option: ?$'
    expect_row 0 "------------"
    expect_row 1 "  Tavrolin"
    expect_row 2 "------------"
    expect_row 3 ""
    expect_row 4 "1. Generate"
    expect_row 5 "2. Decrypt"
    expect_row 6 "3. Verify"
    expect_row 7 "4. Settings"
    expect_row 8 "5. Exit"
    expect_row 9 ""
    expect_row 10 "Select An Option:"
    [ "$(alternate_on)" = "1" ] || fail "the program does not use the alternate screen"
}

start_shell
start_program
expect_menu

for key in 7 0 Escape Enter a Up Left PageDown; do
    send "$key"
    sleep 0.2
    expect_menu
done

# A resize redraws the whole window; the menu stays as it was.
resize 90 20
sleep 0.3
expect_menu
resize 120 30
sleep 0.3
send 8
sleep 0.2
expect_menu

send 5
expect_exit_code 0
expect_terminal_restored

# A terminating signal puts the terminal back too.
start_program
expect_menu
pid=$(program_pid)
[ -n "$pid" ] || fail "cannot find the running program"
kill -TERM "$pid"
expect_exit_code 143
expect_terminal_restored

# So does Ctrl+C.
start_program
expect_menu
send C-c
expect_exit_code 130
expect_terminal_restored

echo PASS
