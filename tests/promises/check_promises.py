#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The game keeps its promises: it talks to nothing but the display and the
accessibility bus, and writes no file.

Usage: check_promises.py KLIMBO_BINARY

Plays a short game in a private X server under strace, through the keyboard
as a player would, and then reads every socket, connection and file opening
the program made.
"""
import os
import re
import shutil
import sys
import tempfile

import session

binary = sys.argv[1]
trace_folder = tempfile.mkdtemp(prefix="klimbo-trace-")
trace = os.path.join(trace_folder, "trace")
try:
    status, display, work = session.play(
        ["strace", "-f", "-qq", "-e", "trace=socket,connect,open,openat,creat,rename,renameat,renameat2,"
         "unlink,unlinkat,mkdir,mkdirat,truncate", "-o", trace, binary])
except session.SessionFailed as failure:
    sys.exit(str(failure))
if status != 0:
    sys.exit("the game exited with status %d" % status)

# Only the game's own calls count; the strace line starts with the pid.
lines = open(trace).read().splitlines()
faults = []
allowed_sockets = [
    r'"/tmp/\.X11-unix/X%d"' % display,      # the display
    r'"/run/user/[^"]*/bus"|"%s/bus"|"/tmp/dbus-[^"]*"|@"/tmp/dbus-[^"]*"' % re.escape(work),
    r'"%s/at-spi/[^"]*"|"/run/user/[^"]*/at-spi/[^"]*"|@"/tmp/dbus-[^"]*"' % re.escape(work),
    r'"/var/run/nscd/socket"',                # the C library asking who the user is
]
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
        if not re.search(r'"/dev/null"|"/dev/shm/', line):
            faults.append("a file opened for writing: " + line)
    elif re.search(r"\b(rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|truncate)\(", line) and " = 0" in line:
        faults.append("a change to the file system: " + line)

connections = [l for l in lines if "connect(" in l]
print("%d traced calls, %d connections:" % (calls, len(connections)))
for line in connections:
    print("  " + line.split(" ", 1)[1])
if calls == 0 or not any("X11-unix" in l for l in connections):
    faults.append("the trace saw nothing of the game: it cannot vouch for it")
for fault in faults:
    print("FAIL:", fault)
shutil.rmtree(work, ignore_errors=True)
shutil.rmtree(trace_folder, ignore_errors=True)
sys.exit(1 if faults else 0)
