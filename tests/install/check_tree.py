#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Installs the configured build into a scratch prefix with `cmake --install`
and checks that it holds exactly the files of the manifest, each sound.

    check_tree.py CMAKE BUILD_DIR MANIFEST APP_ID VERSION BINDIR

BINDIR is the program's folder relative to the prefix, as configured.
"""
import os
import subprocess
import sys
import tempfile

import installed_files
import testdesktop


def main():
    cmake, build_dir, manifest_path, app_id, version, bindir = sys.argv[1:]
    testdesktop.require(*installed_files.TOOLS, purpose="checking the installed files")
    installed_files.use_bindir(bindir)
    manifest = installed_files.read_manifest(manifest_path, bindir)
    with tempfile.TemporaryDirectory(prefix="klimbo-install-") as scratch:
        prefix = os.path.join(scratch, "usr")
        # A DESTDIR left in the environment would send the files elsewhere.
        environment = {name: value for name, value in os.environ.items() if name != "DESTDIR"}
        run = subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                             env=environment, capture_output=True, text=True, check=False)
        if run.returncode != 0:
            sys.exit(f"cmake --install failed:\n{run.stdout}{run.stderr}")
        problems = installed_files.check_tree(scratch, manifest, app_id, version)
    if problems:
        sys.exit("the installed tree is wrong:\n  " + "\n  ".join(problems))
    print(f"cmake --install put the {len(manifest)} files of the manifest in place, and nothing else")


if __name__ == "__main__":
    main()
