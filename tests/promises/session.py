# SPDX-License-Identifier: MIT
"""One scripted session of the game, played as a person plays it.

The game, started through a wrapper (strace, say), on a private test desktop
with its own session and accessibility buses; then a short game through the
keyboard: guesses, a bank, the help box, the About window, a stop with its
report answered; then a game left to run out (when asked for), its last five
seconds beeping, its report answered; and Ctrl+F4 to quit.
"""
import os
import subprocess
import time

from testdesktop import DesktopError, TestDesktop, wait_until

# A game's length in seconds, as the build read it from the game's source.
GAME_SECONDS = int(os.environ["KLIMBO_GAME_SECONDS"])


class SessionFailed(Exception):
    pass


def play(command, extra_env=None, to_time_out=False, before_launch=None):
    """Runs command (the game, perhaps behind a wrapper) for one session; with
    to_time_out a second game is left to run out, its last five seconds
    beeping. before_launch(desktop), if given, runs once the desktop is up and
    before the game starts (a sound server, say).

    Returns (exit status, display number, runtime folder). The runtime folder
    was the session's XDG_RUNTIME_DIR, where its buses had their sockets; it
    is gone by the time this returns.
    """
    try:
        with TestDesktop(screen="1024x768x24") as desktop:
            if before_launch:
                before_launch(desktop)
            return _play(desktop, command, extra_env, to_time_out)
    except (DesktopError, AssertionError) as error:
        raise SessionFailed(str(error)) from error


def _play(desktop, command, extra_env, to_time_out):
    game = desktop.launch(command, extra_env)
    # By title alone: behind a wrapper the window is not the started process's.
    window = wait_until("the game's window", lambda: desktop.windows_of(name="^Klimbo!$"), timeout=60)[0]

    def press(key):
        desktop.press(key)
        time.sleep(0.1)

    time.sleep(0.5)
    desktop.point_into(window, 100, 100)
    press("F2")
    for key in ["Up", "Down", "Up", "space", "Down", "Up", "Up"]:
        press(key)
    press("F1")       # the help box
    press("Return")
    press("F5")       # the About window
    press("Escape")
    desktop.point_into(window, 100, 100)
    press("F3")       # stop: the report
    time.sleep(0.5)
    press("Tab")      # from the default button to OK
    press("space")
    time.sleep(0.5)
    if to_time_out:
        desktop.point_into(window, 100, 100)
        press("F2")       # nothing guessed: the short report
        report = wait_until("the report at the time-out", lambda: desktop.windows_of(name="^Score$"),
                            timeout=GAME_SECONDS + 40)[0]
        desktop.point_into(report, 20, 20)
        press("Return")
        time.sleep(0.5)
        desktop.point_into(window, 100, 100)
    press("ctrl+F4")  # idle: closes without asking
    try:
        status = game.wait(60)
    except subprocess.TimeoutExpired:
        raise SessionFailed("the game did not close")
    desktop.forget(game)
    return status, int(desktop.display.lstrip(":")), desktop.runtime_dir
