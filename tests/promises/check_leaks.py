#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""One whole scripted session of the sanitizer build ends without a leak.

Usage: check_leaks.py KLIMBO_BINARY SUPPRESSIONS

LeakSanitizer looks at what is still allocated when the program exits; the
suppressions file lists only allocations the toolkit's own libraries keep
until exit, each with its reason.
"""
import shutil
import sys

import session

binary, suppressions = sys.argv[1], sys.argv[2]
try:
    status, _, work = session.play([binary], {
        "ASAN_OPTIONS": "detect_leaks=1:halt_on_error=1",
        "LSAN_OPTIONS": "suppressions=%s:print_suppressions=1" % suppressions,
    })
except session.SessionFailed as failure:
    sys.exit(str(failure))
shutil.rmtree(work, ignore_errors=True)
print("the game exited with status %d" % status)
sys.exit(0 if status == 0 else 1)
