#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Builds the Debian package from the configured build with CPack, into a
scratch folder, and passes only if lintian, showing every info and pedantic
tag shown, has nothing to say about it: a distribution would take it as it
is.

    lint_deb.py CPACK LINTIAN BUILD_DIR
"""
import glob
import os
import subprocess
import sys
import tempfile

import check_deb
import testdesktop

# Said on stderr whenever lintian runs as root, as it does in a container;
# a remark about how lintian was run, not about the package.
AS_ROOT = "running with root privileges is not recommended!"


def main():
    cpack, lintian, build_dir = sys.argv[1:]
    testdesktop.require(lintian, *check_deb.PACKING_TOOLS, purpose="linting the Debian package")
    with tempfile.TemporaryDirectory(prefix="klimbo-lint-") as scratch:
        packed = subprocess.run([cpack, "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"),
                                 "-B", scratch], capture_output=True, text=True, check=False)
        debs = glob.glob(os.path.join(scratch, "*.deb"))
        if packed.returncode != 0 or len(debs) != 1:
            sys.exit(f"cpack made {debs}:\n{packed.stdout}{packed.stderr}")
        # lintian leaves a cache file of its own in the temporary folder on
        # every run; it goes with the scratch folder instead.
        run = subprocess.run([lintian, "--display-info", "--pedantic", debs[0]], capture_output=True, text=True,
                             check=False, env=dict(os.environ, TMPDIR=scratch))
    said = [line for line in (run.stdout + run.stderr).splitlines() if line.strip() and line.strip() != AS_ROOT]
    if run.returncode != 0 or said:
        sys.exit(f"lintian exited {run.returncode} and said:\n" + "\n".join(said))
    print(f"lintian --display-info --pedantic has nothing to say about {os.path.basename(debs[0])}")


if __name__ == "__main__":
    main()
