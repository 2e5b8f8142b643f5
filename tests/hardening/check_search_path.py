#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""No copy of the game looks for libraries anywhere but the system's folders.

Usage: check_search_path.py KLIMBO_BINARY BUILD_DIR CMAKE CPACK BINDIR

The game links no shared library of its own, so no build of it may carry a
run-time search path (RUNPATH or RPATH) at all: an empty entry in one is read
by the loader as the current folder, a relative one as a folder below it,
and $ORIGIN as the folder the program lies in, each a place a player's
download could put a library the game would then run. Checked for the built
program, for a copy installed with `cmake --install` and for the one in the
Debian package.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

# The folder the program installs to, under the prefix, is the build's
# choice (a distribution puts games in games/).
binary, build_dir, cmake, cpack, bindir = sys.argv[1:6]


def run(*command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def search_paths(program):
    """The RUNPATH and RPATH entries of a program, as readelf shows them."""
    found = []
    for line in run("readelf", "-d", program).splitlines():
        match = re.search(r"\((RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]", line)
        if match:
            found.append((match.group(1), match.group(2)))
    return found


faults = []


def check(what, program):
    if not os.path.isfile(program):
        faults.append(f"{what}: no program at {program}")
        return
    paths = search_paths(program)
    print(f"{what}: {paths or 'no RUNPATH or RPATH'}")
    for kind, value in paths:
        entries = value.split(":")
        odd = [entry for entry in entries if not entry.startswith("/")]
        detail = f" ({len(odd)} empty or relative entries: {odd[:3]}...)" if odd else ""
        faults.append(f"{what} has a {kind} {value!r}{detail}")


check("the built game", binary)
with tempfile.TemporaryDirectory(prefix="klimbo-search-path-") as scratch:
    prefix = os.path.join(scratch, "prefix")
    run(cmake, "--install", build_dir, "--prefix", prefix)
    check("the installed game", os.path.join(prefix, bindir, os.path.basename(binary)))
    packages = os.path.join(scratch, "packages")
    run(cpack, "-G", "DEB", "-B", packages, "--config", os.path.join(build_dir, "CPackConfig.cmake"), cwd=scratch)
    debs = glob.glob(os.path.join(packages, "*.deb"))
    if len(debs) != 1:
        faults.append(f"CPack made {len(debs)} packages")
    else:
        unpacked = os.path.join(scratch, "unpacked")
        run("dpkg-deb", "-x", debs[0], unpacked)
        check("the packaged game", os.path.join(unpacked, "usr", "games", "klimbo"))

for fault in faults:
    print("FAIL:", fault)
sys.exit(1 if faults else 0)
