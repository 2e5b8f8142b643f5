#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The release build of the game carries Debian's hardening.

Usage: check_hardening.py KLIMBO_BINARY COMPILE_COMMANDS_JSON

hardening-check must find PIE, the strong stack protector, RELRO and
immediate binding, and fortified functions ("yes", or "yes" with "some
protected functions found" where unfortifiable calls sit beside them). Its fortify check can only see fortified calls where the
compiler knew a buffer's size; a program whose copies all go through the C++
library shows none and is reported as "only unprotected functions found".
That answer is taken only together with proof from the compile commands that
every source of the game was built with _FORTIFY_SOURCE at level 2 or more
and with the optimiser on, at whatever level.
Control-flow protection is not asked for: Debian 12's own start files carry
no CET marking, so no program linked here can have it.
"""
import json
import re
import subprocess
import sys

import compile_flags
import testdesktop

testdesktop.require("hardening-check", purpose="checking the hardening")

binary, commands_file = sys.argv[1], sys.argv[2]
report = subprocess.run(["hardening-check", "--nocfprotection", binary],
                        capture_output=True, text=True)
print(report.stdout, end="")
faults = []
required = ["Position Independent Executable: yes", "Stack protected: yes",
            "Read-only relocations: yes", "Immediate binding: yes"]
for line in required:
    if line not in report.stdout:
        faults.append("missing: " + line)

fortify = [l.strip() for l in report.stdout.splitlines() if l.strip().startswith("Fortify Source functions:")]
if not fortify:
    faults.append("hardening-check said nothing about fortify")
elif not re.fullmatch(r"Fortify Source functions: yes( \(some protected functions found\))?", fortify[0]):
    if "only unprotected functions found" not in fortify[0]:
        faults.append(fortify[0])
    with open(commands_file) as f:
        commands = json.load(f)
    if not compile_flags.game_commands(commands):
        faults.append("no compile commands for the game's sources")
    faults += ["not fortified: " + fault for fault in compile_flags.unfortified(commands)]

for fault in faults:
    print("FAIL:", fault)
sys.exit(1 if faults else 0)
