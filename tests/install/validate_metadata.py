#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs the freedesktop validators on the menu entry or the software-centre
description and passes only if they have nothing at all to say: a hint or a
pedantic remark fails as surely as an error, because software centres and
distributions treat them as defects too.

    validate_metadata.py desktop|metainfo FILE [--expect-complaint TEXT]

With --expect-complaint the verdict is turned round: the validator must have
complained, and mentioned TEXT. The fixtures use it to show that a single
hint is caught, so a quiet run really means a clean file.
"""
import argparse
import subprocess
import sys

import appstream_remarks
import testdesktop

VALIDATORS = {
    "desktop": ["desktop-file-validate"],
    # The YAML report is empty for a file without issues; the text report
    # always prints a success line, which would have to be filtered out.
    "metainfo": ["appstreamcli", "validate", "--no-net", "--pedantic", "--strict", "--format=yaml"],
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=sorted(VALIDATORS))
    parser.add_argument("file")
    parser.add_argument("--expect-complaint", metavar="TEXT")
    args = parser.parse_args()

    command = VALIDATORS[args.kind] + [args.file]
    testdesktop.require(command[0], purpose=f"validating the {args.kind} file")
    try:
        run = subprocess.run(command, capture_output=True, text=True, check=False)
    except FileNotFoundError as error:
        sys.exit(f"cannot run {command[0]}: {error}")
    said = (run.stdout + run.stderr).strip()
    faults = appstream_remarks.unexpected(said) if args.kind == "metainfo" and "Issues:" in said else said
    quiet = run.returncode == 0 and not faults

    if args.expect_complaint is None:
        if not quiet:
            sys.exit(f"{' '.join(command)} exited {run.returncode} and said:\n{said}")
        print(f"{args.file}: {command[0]} has nothing to say")
        return
    if quiet:
        sys.exit(f"{' '.join(command)} found nothing, but should have complained about {args.expect_complaint!r}")
    if args.expect_complaint not in faults:
        sys.exit(f"{' '.join(command)} complained, but not about {args.expect_complaint!r}:\n{said}")
    print(f"{args.file}: {command[0]} complained as it should:\n{said}")


if __name__ == "__main__":
    main()
