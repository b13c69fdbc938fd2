#!/usr/bin/env bash
# Runs build/tavrolin in a 120x30 pseudo-terminal on each animated screen, the word cycle at 2048
# numbers per second and the random coin toss at its fastest, for 10 seconds each
# (SECONDS_MEASURED), and reports the CPU time of all the process's threads, their wake-ups (context
# switches) and the bytes written to the terminal, per second. With PREVIOUS=<path of an earlier
# build's tavrolin> the same is measured for that binary, the two run in turn on each screen, and
# the figures stand side by side. Goals: at most 1 % of one core, at most 150 wake-ups and 4 KB a
# second on each screen; the exit status tells whether this build meets them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tavrolin >/dev/null

/usr/bin/python3 - "$PWD/build/tavrolin" "${PREVIOUS:-}" "${SECONDS_MEASURED:-10}" <<'PY'
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

current, previous, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])


def measure(binary, screen):
    """CPU share in %, wake-ups and bytes per second of `binary` on `screen` ("words" or "coin")."""
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 120, 0, 0))
        os.execve(binary, [binary], {"TERM": "xterm-256color", "PATH": "/usr/bin:/bin"})
    seen = b""

    def pump(timeout):
        """Reads what the program wrote for `timeout` seconds; returns the byte count."""
        nonlocal seen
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
        nonlocal seen
        for _ in range(100):
            if text in seen:
                seen = b""
                return
            pump(0.1)
        sys.exit(f"{binary}: timed out waiting for {text!r}")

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
    os.close(fd)
    return 100.0 * cpu / elapsed, woken / elapsed, written / elapsed


screens = {"words": "word cycle at 2048 numbers per second", "coin": "random coin toss at its fastest"}
builds = [("this build", current)] + ([("previous", previous)] if previous else [])
print(f"{seconds:.0f} s on each screen in a 120x30 terminal; CPU of all threads in % of one core")
print(f"{'':40} {'':12} {'CPU %':>7} {'wake-ups/s':>11} {'KB/s':>6}")
met = True
for screen, title in screens.items():
    for name, binary in builds:
        cpu, wakes, rate = measure(binary, screen)
        print(f"{title:40} {name:12} {cpu:7.2f} {wakes:11.0f} {rate / 1024:6.2f}")
        if name == "this build":
            met = met and cpu <= 1.0 and wakes <= 150 and rate <= 4096
print("goals: at most 1 % of one core, 150 wake-ups and 4 KB a second on each screen:",
      "met" if met else "missed")
sys.exit(0 if met else 1)
PY
