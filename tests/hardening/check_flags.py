#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The hardening holds whatever flags the game is built with, and a
distribution's own flags win over the game's defaults.

Usage: check_flags.py CMAKE GENERATOR SOURCE_DIR

Each case configures the game afresh in a scratch folder, with warnings as
errors, then compiles one source of the game with the command CMake wrote
for it: a hardening macro defined twice fails there. The command must give
the fortify level the case expects, with the optimiser on.
"""
import json
import os
import subprocess
import sys
import tempfile

import compile_flags
import testdesktop


def buildflags(name):
    return subprocess.run(["dpkg-buildflags", "--get", name], capture_output=True, text=True, check=True).stdout.strip()


def cases():
    """(name, CMake arguments, environment, fortify level wanted)"""
    debian = {name: buildflags(name) for name in ("CXXFLAGS", "CPPFLAGS", "LDFLAGS")}
    # Newer releases ask for level 3, undoing the level 2 of CPPFLAGS.
    stronger = dict(debian, CXXFLAGS=debian["CXXFLAGS"] + " -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
    return [
        ("Release (-O3)", ["-DCMAKE_BUILD_TYPE=Release"], {}, 2),
        ("MinSizeRel (-Os)", ["-DCMAKE_BUILD_TYPE=MinSizeRel"], {}, 2),
        # A distribution's build chooses no build type, only its flags.
        ("Debian's own flags", ["-DCMAKE_BUILD_TYPE=None"], debian, 2),
        ("Debian's flags with fortify level 3", ["-DCMAKE_BUILD_TYPE=None"], stronger, 3),
    ]


def check(cmake, generator, source, name, arguments, flags, level):
    environment = {k: v for k, v in os.environ.items() if k not in ("CXXFLAGS", "CPPFLAGS", "LDFLAGS")}
    environment.update(flags)
    with tempfile.TemporaryDirectory(prefix="klimbo-flags-") as build:
        configure = subprocess.run([cmake, "-S", source, "-B", build, "-G", generator, "-DKLIMBO_WERROR=ON",
                                    "-DBUILD_TESTING=OFF", *arguments],
                                   env=environment, capture_output=True, text=True, check=False)
        if configure.returncode != 0:
            return [f"{name}: configure failed:\n{configure.stdout}{configure.stderr}"]
        with open(os.path.join(build, "compile_commands.json")) as commands_file:
            commands = compile_flags.game_commands(json.load(commands_file))
        if not commands:
            return [f"{name}: no compile commands for the game's sources"]
        faults = [f"{name}: {fault}" for fault in compile_flags.unfortified(commands, least=level)]
        got = {compile_flags.fortify_level(compile_flags.arguments_of(c))[0] for c in commands}
        if got != {level}:
            faults.append(f"{name}: fortify levels {sorted(got)}, expected {level}")
        # A source of the game's own, not one the build generates later.
        sample = next((c for c in commands if c["file"].startswith(os.path.abspath(source) + os.sep)), None)
        if sample is None:
            return faults + [f"{name}: no source of the game's own among the compile commands"]
        compiled = subprocess.run(compile_flags.arguments_of(sample), cwd=sample["directory"],
                                  capture_output=True, text=True, check=False)
        if compiled.returncode != 0:
            faults.append(f"{name}: {os.path.basename(sample['file'])} does not compile:\n{compiled.stderr}")
        else:
            print(f"{name}: fortify level {level}, optimised, {os.path.basename(sample['file'])} compiles with -Werror")
        return faults


def main():
    testdesktop.require("dpkg-buildflags", purpose="building with a distribution's flags")
    cmake, generator, source = sys.argv[1:]
    faults = []
    for case in cases():
        faults += check(cmake, generator, source, *case)
    for fault in faults:
        print("FAIL:", fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
