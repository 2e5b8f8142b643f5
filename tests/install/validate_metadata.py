#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs the freedesktop validators on the menu entry or the software-centre
description (both of Debian 12's, each in its strictest mode) and passes
only if they have nothing at all to say: a hint or a pedantic remark fails
as surely as an error, because software centres and distributions treat
them as defects too.

    validate_metadata.py desktop|metainfo FILE [--expect-complaint TEXT]

With --expect-complaint the verdict is turned round: a validator must have
complained, and mentioned TEXT. The fixtures use it to show that a single
hint is caught, so a quiet run really means a clean file.
"""
import argparse
import subprocess
import sys

import appstream_remarks
import testdesktop

VALIDATORS = {
    "desktop": [["desktop-file-validate"]],
    # The YAML report is empty for a file without issues; the text report
    # always prints a success line, which would have to be filtered out.
    # appstream-util's strict check asks for more than appstreamcli's: a
    # copyright line, a contact for updates, translations, and no element it
    # does not know.
    "metainfo": [["appstreamcli", "validate", "--no-net", "--pedantic", "--strict", "--format=yaml"],
                 ["appstream-util", "validate-strict", "--nonet"]],
}


def faults_of(command, run, said):
    """What a validator's run found wrong, as text; empty when it is clean."""
    if command[0] == "appstreamcli":
        return appstream_remarks.unexpected(said) if "Issues:" in said else said
    if command[0] == "appstream-util":
        # It says "<file>: OK" of a clean file.
        return "" if run.returncode == 0 and said.endswith(": OK") else said
    return said


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=sorted(VALIDATORS))
    parser.add_argument("file")
    parser.add_argument("--expect-complaint", metavar="TEXT")
    args = parser.parse_args()

    commands = [validator + [args.file] for validator in VALIDATORS[args.kind]]
    testdesktop.require(*(command[0] for command in commands), purpose=f"validating the {args.kind} file")
    complaints = []
    for command in commands:
        run = subprocess.run(command, capture_output=True, text=True, check=False)
        said = (run.stdout + run.stderr).strip()
        faults = faults_of(command, run, said)
        if run.returncode != 0 or faults:
            complaints.append((command, run.returncode, said, faults))
    names = " and ".join(command[0] for command in commands)

    if args.expect_complaint is None:
        if complaints:
            sys.exit("\n".join(f"{' '.join(command)} exited {status} and said:\n{said}"
                               for command, status, said, _ in complaints))
        print(f"{args.file}: {names} have nothing to say")
        return
    if not complaints:
        sys.exit(f"{names} found nothing, but should have complained about {args.expect_complaint!r}")
    if not any(args.expect_complaint in faults for *_, faults in complaints):
        sys.exit(f"{names} complained, but not about {args.expect_complaint!r}:\n"
                 + "\n".join(said for _, _, said, _ in complaints))
    for command, _, said, _ in complaints:
        print(f"{args.file}: {command[0]} complained as it should:\n{said}")


if __name__ == "__main__":
    main()
