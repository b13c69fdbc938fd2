#!/usr/bin/env bash
# Runs build/tavrolin in a 120x30 pseudo-terminal on the word-cycle screen at 2048 numbers per
# second (or, with the argument "coin", on the random coin toss at its fastest) for 10 seconds
# (SECONDS_MEASURED) and reports the process's CPU time and the bytes it wrote to the terminal
# meanwhile. Goals: at most 2% of one core and at most 4 KB per second.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tavrolin >/dev/null

/usr/bin/python3 - build/tavrolin "${SECONDS_MEASURED:-10}" "${1:-words}" <<'PY'
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

binary, seconds, screen = sys.argv[1], float(sys.argv[2]), sys.argv[3]

pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 120, 0, 0))
    os.execve(binary, [binary], {"TERM": "xterm-256color", "PATH": "/usr/bin:/bin"})

seen = b""
written = 0


def pump(timeout):
    """Reads what the program wrote for `timeout` seconds; returns the byte count."""
    global seen
    count = 0
    end = time.monotonic() + timeout
    while (left := end - time.monotonic()) > 0:
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            count += len(chunk)
            seen = (seen + chunk)[-65536:]
    return count


def wait_for(text):
    global seen
    for _ in range(100):
        if text in seen:
            seen = b""
            return
        pump(0.1)
    sys.exit(f"timed out waiting for {text!r}")


def cpu_seconds():
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wakeups():
    """Context switches of all the process's threads: each is one wake-up from a sleep or a wait."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


wait_for(b"Select An Option")
os.write(fd, b"1")
wait_for(b"Choose Generation Method")
if screen == "coin":
    os.write(fd, b"1")
    wait_for(b"Manual")
    os.write(fd, b"2")
    wait_for(b"Choose Mnemonic Seed Length")
    os.write(fd, b"1")
    wait_for(b"Per Second]")
else:
    os.write(fd, b"2")
    wait_for(b"Choose Mnemonic Seed Length")
    os.write(fd, b"1")
    wait_for(b"Captured Numbers:")
pump(1.0)  # settle

cpu_before, wakeups_before = cpu_seconds(), wakeups()
started = time.monotonic()
written = pump(seconds)
elapsed = time.monotonic() - started
cpu, woken = cpu_seconds() - cpu_before, wakeups() - wakeups_before

os.write(fd, b"\x1b")
wait_for(b"Select An Option")
os.write(fd, b"5")
pump(0.5)
os.waitpid(pid, 0)

cpu_share = 100.0 * cpu / elapsed
rate = written / elapsed
what = "random coin toss at its fastest" if screen == "coin" else "word cycle at 2048 numbers per second"
print(f"{what} for {elapsed:.1f} s in a 120x30 terminal")
print(f"CPU time  {cpu:6.3f} s  = {cpu_share:5.2f} % of one core   (goal: at most 2 %)")
print(f"output    {written:6d} B  = {rate / 1024:5.2f} KB per second  (goal: at most 4 KB per second)")
print(f"wake-ups  {woken:6d}    = {woken / elapsed:7.0f} per second (all threads; context switches)")
sys.exit(0 if cpu_share <= 2.0 and rate <= 4096 else 1)
PY
