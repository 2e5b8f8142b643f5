#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Started without a desktop, the game says so plainly and exits with status 1.

Usage: check_no_desktop.py KLIMBO_BINARY

Three starts: with neither an X display nor a Wayland compositor named, with
the Wayland platform asked for where no compositor runs, and with a display
platform asked for that does not exist, which is what the message must then
blame. None may abort (a core file, the toolkit's advice to reinstall).
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile

binary = sys.argv[1]
NEEDED = "Klimbo! needs a desktop session"
NO_PLATFORM = 'Klimbo! could not start: there is no display platform "nonexistent"'

runtime = tempfile.mkdtemp(prefix="klimbo-nodesktop-")
os.chmod(runtime, 0o700)
base = {name: value for name, value in os.environ.items()
        if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
# A fresh runtime folder: no compositor's socket can be in it.
base["XDG_RUNTIME_DIR"] = runtime
# Each start, and what its message must say.
cases = {
    "no display at all": (dict(base, DISPLAY="", WAYLAND_DISPLAY=""), NEEDED),
    "Wayland asked for, no compositor": (dict(base, QT_QPA_PLATFORM="wayland"), NEEDED),
    # A display is there: only the platform is wrong.
    "a platform that does not exist": (dict(base, DISPLAY=":0", QT_QPA_PLATFORM="nonexistent"), NO_PLATFORM),
}


def no_core_file():
    # A failing run must not leave a core file behind in the build tree.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


faults = []
try:
    for name, (env, said) in cases.items():
        try:
            run = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=30,
                                 preexec_fn=no_core_file, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            faults.append(f"{name}: still running after 30 s")
            continue
        print(f"--- {name}: exit status {run.returncode}\n{run.stderr}", end="")
        if run.returncode != 1:
            faults.append(f"{name}: exit status {run.returncode}, not 1")
        if said not in run.stderr:
            faults.append(f"{name}: not the message {said!r}")
        if said != NEEDED and NEEDED in run.stderr:
            faults.append(f"{name}: blames the display")
        if "Reinstalling" in run.stderr:
            faults.append(f"{name}: the toolkit's advice to reinstall")
finally:
    shutil.rmtree(runtime, ignore_errors=True)
for fault in faults:
    print("FAIL:", fault)
sys.exit(1 if faults else 0)
