#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The game keeps its promises: it talks to nothing but the display, the
accessibility bus and the desktop's sound server, and writes no file.

Usage: check_promises.py KLIMBO_BINARY [--sound-server]

Plays a short game and then a whole one to its time-out, whose last five
seconds beep, in a private X server under strace, through the keyboard as a
player would, with a home folder of its own that starts empty; then reads
every socket, connection and file opening the program made. With
--sound-server a private sound server with a silent output runs in the
session, and each of the five beeps must reach it; without one, nothing
may try to reach a sound server.
"""
import os
import re
import shutil
import sys
import tempfile
import time

import session
import testdesktop

binary = sys.argv[1]
with_server = "--sound-server" in sys.argv[2:]
testdesktop.require("strace", *(["pulseaudio"] if with_server else []), purpose="tracing what the game touches")
scratch = tempfile.mkdtemp(prefix="klimbo-promises-")
trace = os.path.join(scratch, "trace")
home = os.path.join(scratch, "home")
server_log = os.path.join(scratch, "sound-server.log")
os.mkdir(home, 0o700)


def start_sound_server(desktop):
    """In the desktop's runtime folder, where a session's sound server lives;
    stopped with the desktop."""
    # Its own home: the server writes its cookie and state there, not ours.
    server_home = os.path.join(scratch, "server-home")
    os.mkdir(server_home, 0o700)
    env = {"PATH": "/usr/bin:/bin", "HOME": server_home, "XDG_RUNTIME_DIR": desktop.runtime_dir}
    server = desktop.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-level=info",
                            "--log-target=file:" + server_log, "-L", "module-native-protocol-unix",
                            "-L", "module-null-sink"], env=env)
    socket_path = os.path.join(desktop.runtime_dir, "pulse", "native")
    deadline = time.monotonic() + 30
    while not os.path.exists(socket_path):
        if server.poll() is not None or time.monotonic() > deadline:
            raise session.SessionFailed("the sound server did not start")
        time.sleep(0.1)


try:
    status, display, runtime = session.play(
        ["strace", "-f", "-qq", "-e", "trace=socket,connect,open,openat,creat,rename,renameat,renameat2,"
         "unlink,unlinkat,mkdir,mkdirat,truncate", "-o", trace, binary],
        {"HOME": home}, to_time_out=True, before_launch=start_sound_server if with_server else None)
except session.SessionFailed as failure:
    sys.exit(str(failure))
sound_socket = os.path.join(runtime, "pulse", "native")
if status != 0:
    sys.exit("the game exited with status %d" % status)

# Only the game's own calls count; the strace line starts with the pid.
lines = open(trace).read().splitlines()
faults = []
allowed_sockets = [
    r'"/tmp/\.X11-unix/X%d"' % display,      # the display
    r'"/run/user/[^"]*/bus"|"%s/bus"|"/tmp/dbus-[^"]*"|@"/tmp/dbus-[^"]*"' % re.escape(runtime),
    r'"%s/at-spi/[^"]*"|"/run/user/[^"]*/at-spi/[^"]*"|@"/tmp/dbus-[^"]*"' % re.escape(runtime),
    r'"/var/run/nscd/socket"',                # the C library asking who the user is
]
if with_server:
    allowed_sockets.append(r'"%s"' % re.escape(sound_socket))
writing = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND")
calls = 0
for line in lines:
    if "resumed>" in line or "+++" in line or "---" in line:
        continue
    calls += 1
    if re.search(r"\bsocket\(", line) and "AF_UNIX" not in line:
        faults.append("a network socket: " + line)
    elif re.search(r"\bconnect\(", line):
        if "AF_UNIX" not in line or not any(re.search(p, line) for p in allowed_sockets):
            faults.append("a connection: " + line)
    elif re.search(r"\b(open|openat|creat)\(", line) and (writing.search(line) or "creat(" in line):
        # /dev/zero: the all-zero cookie the sound server's client reads.
        if not re.search(r'"/dev/null"|"/dev/zero"|"/dev/shm/', line):
            faults.append("a file opened for writing: " + line)
    elif re.search(r"\b(rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|truncate)\(", line) and " = 0" in line:
        faults.append("a change to the file system: " + line)

kinds = {}
for line in lines:
    found = re.match(r"\d+\s+(\w+)\(", line)
    if found:
        kinds[found.group(1)] = kinds.get(found.group(1), 0) + 1
print("calls by kind:", ", ".join("%s %d" % kind for kind in sorted(kinds.items())))
connections = [l for l in lines if "connect(" in l]
print("%d traced calls, %d connections:" % (calls, len(connections)))
for line in connections:
    print("  " + line.split(" ", 1)[1])
if calls == 0 or not any("X11-unix" in l for l in connections):
    faults.append("the trace saw nothing of the game: it cannot vouch for it")
left_in_home = [os.path.relpath(os.path.join(d, f), home) for d, dirs, files in os.walk(home) for f in dirs + files]
if left_in_home:
    faults.append("the home folder is no longer empty: %s" % left_in_home)
if with_server:
    # The server names every stream it plays; each beep is one.
    played = [l for l in open(server_log) if "Created input" in l and "bell" in l]
    print("the sound server played %d bells" % len(played))
    if len(played) != 5:
        faults.append("the sound server played %d of the five beeps" % len(played))
elif any("pulse" in l for l in lines):
    faults.append("a sound server was looked for where none runs: " + next(l for l in lines if "pulse" in l))
for fault in faults:
    print("FAIL:", fault)
if not faults:
    shutil.rmtree(scratch, ignore_errors=True)
else:
    print("trace kept in", trace)
sys.exit(1 if faults else 0)
