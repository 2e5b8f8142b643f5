#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Installs the configured build into a scratch prefix with `cmake --install`
and checks that it holds exactly the files of the manifest, each sound; then
that its uninstaller takes away every file and every folder the install
made, and nothing that was there before it.

    check_tree.py CMAKE BUILD_DIR MANIFEST APP_ID VERSION BINDIR

BINDIR is the program's folder relative to the prefix, as configured.
"""
import os
import subprocess
import sys
import tempfile

import installed_files
import testdesktop


UNINSTALLER = "share/klimbo/uninstall.cmake"
# A folder the install puts a file in, with another program's file in it.
FOREIGN = "share/applications/another-game.desktop"


def install(cmake, build_dir, prefix):
    # A DESTDIR left in the environment would send the files elsewhere.
    environment = {name: value for name, value in os.environ.items() if name != "DESTDIR"}
    run = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                         env=environment, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"cmake --install failed:\n{run.stdout}{run.stderr}")


def uninstall(cmake, prefix):
    """Runs the install's own uninstaller; returns what is left under the
    folder holding the prefix, as paths relative to it."""
    run = subprocess.run([cmake, "-P", os.path.join(prefix, UNINSTALLER)], capture_output=True, text=True,
                         check=False)
    if run.returncode != 0:
        sys.exit(f"the uninstaller failed:\n{run.stdout}{run.stderr}")
    parent = os.path.dirname(prefix)
    return sorted(os.path.relpath(os.path.join(folder, name), parent)
                  for folder, folders, files in os.walk(parent) for name in folders + files)


def check_uninstall(cmake, build_dir, scratch):
    problems = []
    # Into a prefix that is not there yet: all of it goes again.
    left = uninstall(cmake, os.path.join(scratch, "usr"))
    if left:
        problems.append(f"the uninstaller left {left}")
    # Twice into a prefix that has another program's file: only that stays.
    prefix = os.path.join(scratch, "again", "usr")
    os.makedirs(os.path.dirname(os.path.join(prefix, FOREIGN)))
    open(os.path.join(prefix, FOREIGN), "w").close()
    install(cmake, build_dir, prefix)
    install(cmake, build_dir, prefix)
    left = uninstall(cmake, prefix)
    kept = ["usr", "usr/share", "usr/share/applications", "usr/" + FOREIGN]
    if left != kept:
        problems.append(f"after two installs over another program's file, the uninstaller left {left}, "
                        f"not {kept}")
    return problems


def main():
    cmake, build_dir, manifest_path, app_id, version, bindir = sys.argv[1:]
    testdesktop.require(*installed_files.TOOLS, purpose="checking the installed files")
    installed_files.use_bindir(bindir)
    manifest = installed_files.read_manifest(manifest_path, bindir)
    with tempfile.TemporaryDirectory(prefix="klimbo-install-") as scratch:
        install(cmake, build_dir, os.path.join(scratch, "usr"))
        problems = installed_files.check_tree(scratch, manifest, app_id, version)
        problems += check_uninstall(cmake, build_dir, scratch)
    if problems:
        sys.exit("the installed tree is wrong:\n  " + "\n  ".join(problems))
    print(f"cmake --install put the {len(manifest)} files of the manifest in place, and nothing else;"
          " its uninstaller took them and the folders they needed away again")


if __name__ == "__main__":
    main()
