#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Started without a desktop, the game says so plainly and exits with status 1.

Usage: check_no_desktop.py KLIMBO_BINARY

Two starts: with neither an X display nor a Wayland compositor named, and
with the Wayland platform asked for where no compositor runs. Neither may
abort (a core file, the toolkit's advice to reinstall).
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile

binary = sys.argv[1]
NEEDED = "Klimbo! needs a desktop session"

runtime = tempfile.mkdtemp(prefix="klimbo-nodesktop-")
os.chmod(runtime, 0o700)
base = {name: value for name, value in os.environ.items()
        if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
# A fresh runtime folder: no compositor's socket can be in it.
base["XDG_RUNTIME_DIR"] = runtime
cases = {
    "no display at all": dict(base, DISPLAY="", WAYLAND_DISPLAY=""),
    "Wayland asked for, no compositor": dict(base, QT_QPA_PLATFORM="wayland"),
}


def no_core_file():
    # A failing run must not leave a core file behind in the build tree.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


faults = []
try:
    for name, env in cases.items():
        try:
            run = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=30,
                                 preexec_fn=no_core_file, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            faults.append(f"{name}: still running after 30 s")
            continue
        print(f"--- {name}: exit status {run.returncode}\n{run.stderr}", end="")
        if run.returncode != 1:
            faults.append(f"{name}: exit status {run.returncode}, not 1")
        if NEEDED not in run.stderr:
            faults.append(f"{name}: no word that a desktop session is needed")
        if "Reinstalling" in run.stderr:
            faults.append(f"{name}: the toolkit's advice to reinstall")
finally:
    shutil.rmtree(runtime, ignore_errors=True)
for fault in faults:
    print("FAIL:", fault)
sys.exit(1 if faults else 0)
