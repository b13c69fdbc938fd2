#!/usr/bin/env bash
# Times the program from its start to the main menu on a 120x30 pseudo-terminal against less from
# its start to its first screen on the same kind of terminal, run alternately so that both see the
# same machine, and prints the medians and their ratio. Goal: a ratio of at most 2.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-21}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tavrolin >/dev/null
command -v less >/dev/null || { echo "less is missing (Debian package less)." >&2; exit 1; }

/usr/bin/python3 - "$PWD/build/tavrolin" "$runs" <<'PY'
import fcntl, os, pty, select, statistics, struct, sys, tempfile, termios, time

binary, runs = sys.argv[1], int(sys.argv[2])
folder = tempfile.mkdtemp()
text = os.path.join(folder, "lines.txt")
with open(text, "w") as lines:
    lines.writelines(f"line {n}\n" for n in range(1, 1001))


def timed(argv, ready, leave):
    """Milliseconds from the start of argv on a fresh 120x30 terminal until its output holds ready."""
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 120, 0, 0))
        os.execve(argv[0], argv, {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "HOME": folder,
                                  "LESS": "", "LESSHISTFILE": "-"})
    seen = b""
    while ready not in seen:
        if not select.select([fd], [], [], 10)[0]:
            sys.exit(f"{argv[0]} did not show {ready!r} within 10 s")
        seen += os.read(fd, 65536)
    elapsed = (time.perf_counter() - start) * 1000
    os.write(fd, leave)
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    return elapsed


ours, theirs = [], []
for _ in range(runs):
    ours.append(timed([binary], b"Select An Option:", b"5"))
    theirs.append(timed(["/usr/bin/less", text], b"line 29", b"q"))
mine, less = statistics.median(ours), statistics.median(theirs)
print(f"main menu {mine:7.2f} ms   less first screen {less:7.2f} ms   ratio {mine / less:5.2f} (goal: at most 2)")
PY
