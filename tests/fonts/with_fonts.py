#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs a command on a machine whose fonts are only the given files: a
font configuration of its own holds them and nothing else, so the toolkit
finds none of the faces the windows are laid out for and must make do with
these.

    with_fonts.py FONT_FILE... -- COMMAND...

Skips (testdesktop.skip) where a font file is not installed.
"""
import os
import subprocess
import sys
import tempfile

import testdesktop

CONFIGURATION = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{fonts}</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""


def main():
    split = sys.argv.index("--")
    font_files, command = sys.argv[1:split], sys.argv[split + 1:]
    absent = [path for path in font_files if not os.path.isfile(path)]
    if absent:
        testdesktop.skip(f"the font test needs {', '.join(absent)}, which this machine does not have")
    with tempfile.TemporaryDirectory(prefix="klimbo-fonts-") as scratch:
        fonts = os.path.join(scratch, "fonts")
        os.mkdir(fonts)
        for path in font_files:
            os.symlink(path, os.path.join(fonts, os.path.basename(path)))
        configuration = os.path.join(scratch, "fonts.conf")
        with open(configuration, "w", encoding="utf-8") as file:
            file.write(CONFIGURATION.format(fonts=fonts, cache=os.path.join(scratch, "cache")))
        environment = dict(os.environ, FONTCONFIG_FILE=configuration)
        environment.pop("FONTCONFIG_PATH", None)
        sys.exit(subprocess.run(command, env=environment, check=False).returncode)


if __name__ == "__main__":
    main()
