#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The reference Debian packaging packs the release this source is: the
newest entry of its changelog names the game's version (from CHANGES) as
its upstream version, so that a new release cannot go out under the old
package version.

    check_debian_version.py DEBIAN_CHANGELOG VERSION
"""
import re
import sys

changelog, version = sys.argv[1:]
with open(changelog, encoding="utf-8") as text:
    first = text.readline()
found = re.match(r"^klimbo \((?:\d+:)?(.+?)(?:-[^-)]+)?\) ", first)
if not found:
    sys.exit(f"{changelog}: the first line is not a changelog entry of klimbo: {first!r}")
if found[1] != version:
    sys.exit(f"{changelog}: packs upstream version {found[1]}, but the game is {version}")
print(f"{changelog}: packs upstream version {version}")
