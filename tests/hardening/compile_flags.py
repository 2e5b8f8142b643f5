# SPDX-License-Identifier: MIT
"""What a compile command does about checked buffer functions: the
_FORTIFY_SOURCE level the source sees and whether the optimiser, without
which the checks vanish, is on. The last word on the line wins, as in the
compiler."""
import shlex

GAME_FOLDERS = ("game", "control", "windows", "app")


def fortify_level(arguments):
    level, optimised = 0, False
    words = iter(arguments)
    for word in words:
        if word in ("-D", "-U"):
            word += next(words, "")
        if word.startswith("-D_FORTIFY_SOURCE"):
            value = word.partition("=")[2]
            level = int(value) if value.isdigit() else 1
        elif word == "-U_FORTIFY_SOURCE":
            level = 0
        elif word.startswith("-O"):
            optimised = word != "-O0"
    return level, optimised


def arguments_of(command):
    return command["arguments"] if "arguments" in command else shlex.split(command["command"])


def game_commands(commands):
    return [c for c in commands if any("/%s/" % d in c["file"] for d in GAME_FOLDERS)]


def unfortified(commands, least=2):
    """The game's sources among commands that are not built with at least
    the given fortify level and the optimiser on."""
    faults = []
    for command in game_commands(commands):
        level, optimised = fortify_level(arguments_of(command))
        if level < least or not optimised:
            faults.append("%s: _FORTIFY_SOURCE=%d, %s" % (command["file"], level,
                                                          "optimised" if optimised else "not optimised"))
    return faults
