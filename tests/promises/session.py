# SPDX-License-Identifier: MIT
"""One scripted session of the game, played as a person plays it.

A private X server with a light window manager, a session bus with the
accessibility bus behind it, and the game started through a wrapper (strace,
say); then a short game through the keyboard: guesses, a bank, the help box,
the About window, a stop with its report answered; then a game left to run
out (when asked for), its last five seconds beeping, its report answered,
and Ctrl+F4 to quit.
"""
import os
import subprocess
import tempfile
import time


class SessionFailed(Exception):
    pass


def _free_display():
    for number in range(120, 400):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return number
    raise SessionFailed("no free X display number")


def _wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return False


def play(command, extra_env=None, work=None, to_time_out=False):
    """Runs command (the game, perhaps behind a wrapper) for one session.

    Returns (exit status, display number, work folder). The work folder is
    the session's XDG_RUNTIME_DIR, made here unless given; the caller
    removes it.
    """
    work = work or tempfile.mkdtemp(prefix="klimbo-session-")
    display = _free_display()
    env = dict(os.environ, DISPLAY=":%d" % display, XDG_RUNTIME_DIR=work, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.update(extra_env or {})

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=env, check=False, capture_output=True, text=True).stdout

    def press(key, hold=0.05):
        # Down, held about as long as a person holds a key, then up.
        xdotool("keydown", key)
        time.sleep(hold)
        xdotool("keyup", key)
        time.sleep(0.1)

    def window(name="^Klimbo!$"):
        found = xdotool("search", "--onlyvisible", "--name", name).split()
        return found[0] if found else None

    def point_at_window():
        # The window manager's focus follows the mouse.
        xdotool("mousemove", "--window", window() or "0", "100", "100")
        time.sleep(0.3)

    servers = []
    try:
        servers.append(subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        if not _wait_for(lambda: os.path.exists("/tmp/.X11-unix/X%d" % display), 10):
            raise SessionFailed("Xvfb did not start")
        servers.append(subprocess.Popen(["evilwm", "-fn", "fixed"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        script = ('dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus '
                  'org.a11y.Bus.GetAddress >/dev/null 2>&1; exec "$@"')
        game = subprocess.Popen(["dbus-run-session", "--", "sh", "-c", script, "sh", *command], env=env)
        servers.append(game)
        if not _wait_for(window, 60):
            raise SessionFailed("the game's window did not appear")
        time.sleep(0.5)
        point_at_window()
        press("F2")
        for key in ["Up", "Down", "Up", "space", "Down", "Up", "Up"]:
            press(key)
        press("F1")       # the help box
        press("Return")
        press("F5")       # the About window
        press("Escape")
        point_at_window()
        press("F3")       # stop: the report
        time.sleep(0.5)
        press("Tab")      # from the default button to OK
        press("space")
        time.sleep(0.5)
        if to_time_out:
            point_at_window()
            press("F2")   # nothing guessed: the short report
            if not _wait_for(lambda: window("^Score$"), 100):
                raise SessionFailed("no report at the time-out")
            xdotool("mousemove", "--window", window("^Score$"), "20", "20")
            time.sleep(0.3)
            press("Return")
            time.sleep(0.5)
        point_at_window()
        press("ctrl+F4")  # idle: closes without asking
        try:
            status = game.wait(60)
        except subprocess.TimeoutExpired:
            raise SessionFailed("the game did not close")
        return status, display, work
    finally:
        for server in reversed(servers):
            if server.poll() is None:
                server.terminate()
                try:
                    server.wait(5)
                except subprocess.TimeoutExpired:
                    server.kill()
