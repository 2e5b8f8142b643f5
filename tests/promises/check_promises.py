#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The game keeps its promises: it talks to nothing but the display, the
accessibility bus and the desktop's sound server, and writes no file.

Usage: check_promises.py KLIMBO_BINARY [--sound-server [PLANTED_FOLDER]] [--runtime unset|missing]

Plays a short game and then a whole one to its time-out, whose last five
seconds beep, in a private X server under strace, through the keyboard as a
player would, with a home folder of its own that starts empty; then reads
every socket, connection and file opening the program made. With
--sound-server a private sound server with a silent output runs in the
session, and each of the five beeps must reach it; without one, nothing
may try to reach a sound server. With a PLANTED_FOLDER the game is started
from that folder, which holds a library of the name the beep loads that
leaves a mark when it runs: it must never run, and the game must look for
nothing in that folder.

With --runtime the game starts with no runtime folder named, or with one
named that does not exist. The toolkit makes that folder (mode 0700) while
the application object is built, and the game takes it away again at once:
that one folder, made and removed, is the only change allowed, and it must
be gone at the end.
"""
import os
import re
import shutil
import sys
import pwd
import tempfile

import session
import sound_server
import testdesktop

binary = sys.argv[1]
options = sys.argv[2:]
with_server = "--sound-server" in options
planted = None
if with_server and options.index("--sound-server") + 1 < len(options) \
        and not options[options.index("--sound-server") + 1].startswith("--"):
    planted = os.path.abspath(options[options.index("--sound-server") + 1])
runtime_mode = options[options.index("--runtime") + 1] if "--runtime" in options else None
testdesktop.require("strace", *(["pulseaudio"] if with_server else []), purpose="tracing what the game touches")
scratch = tempfile.mkdtemp(prefix="klimbo-promises-")
trace = os.path.join(scratch, "trace")
home = os.path.join(scratch, "home")
server_log = os.path.join(scratch, "sound-server.log")
os.mkdir(home, 0o700)
temporary = os.path.join(scratch, "tmp")
os.mkdir(temporary)
marker = os.path.join(scratch, "the planted library ran")
# What the game is started with in front of it: a folder to start from, the
# runtime folder taken away.
wrapper = []
extra_env = {"HOME": home}
if planted:
    wrapper = ["env", "-C", planted]
    extra_env["KLIMBO_PLANTED_MARKER"] = marker
made_runtime = None
if runtime_mode == "unset":
    wrapper = ["env", "-u", "XDG_RUNTIME_DIR"]
    # The toolkit's stand-in goes into the temporary folder: a private one.
    extra_env["TMPDIR"] = temporary
    made_runtime = os.path.join(temporary, "runtime-" + pwd.getpwuid(os.getuid()).pw_name)
elif runtime_mode == "missing":
    made_runtime = os.path.join(scratch, "no-such-runtime")
    extra_env["XDG_RUNTIME_DIR"] = made_runtime
elif runtime_mode is not None:
    sys.exit("--runtime takes unset or missing")


def start_sound_server(desktop):
    sound_server.start(desktop, os.path.join(scratch, "server-home"), server_log)


try:
    status, display, runtime = session.play(
        wrapper + ["strace", "-f", "-qq", "-e", "trace=socket,connect,open,openat,creat,rename,renameat,renameat2,"
                   "unlink,unlinkat,mkdir,mkdirat,rmdir,truncate", "-o", trace, binary],
        extra_env, to_time_out=runtime_mode is None, before_launch=start_sound_server if with_server else None)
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
runtime_changes = []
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
    elif re.search(r"\b(rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|rmdir|truncate)\(", line) and " = 0" in line:
        if made_runtime and re.search(r'\b(mkdir\("%s", 0700|rmdir\("%s"\))' % ((re.escape(made_runtime),) * 2), line):
            runtime_changes.append(line.split("(")[0].split()[-1])
        else:
            faults.append("a change to the file system: " + line)
    # A name without a folder is looked up in the folder the game was started from.
    if planted and (planted in line or re.search(r'\b(open|openat)\((AT_FDCWD, )?"[^/]', line)):
        faults.append("looked in the folder it was started from: " + line)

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
if made_runtime:
    print("the runtime folder %s: %s" % (made_runtime, runtime_changes or "untouched"))
    if runtime_changes not in ([], ["mkdir", "rmdir"]):
        faults.append("the runtime folder was %s" % runtime_changes)
    if os.path.lexists(made_runtime):
        faults.append("the runtime folder was left behind: " + made_runtime)
if planted and os.path.lexists(marker):
    faults.append("the library planted in the folder the game was started from ran")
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
