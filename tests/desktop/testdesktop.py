# SPDX-License-Identifier: MIT
"""A private desktop for running the built game as a user runs it.

One TestDesktop is a display server of its own (Xvfb today), a window manager
chosen by name, and, where asked for, a D-Bus session bus and an
accessibility bus of its own, all under a runtime folder nobody else uses.
Any number of them run side by side. Every process it starts it also stops,
on success, failure or a signal, so a broken run leaves nothing behind.

    from testdesktop import TestDesktop, wait_until

    with TestDesktop("out/play", window_manager="evilwm") as desktop:
        game = desktop.launch(["build/app/klimbo"])
        window = wait_until("the window", lambda: desktop.windows_of(game.pid, "^Klimbo!$"))[0]
        desktop.point_into(window)
        desktop.press("F2")

The window manager and the display server are parameters, with defaults
from KLIMBO_TEST_WM and KLIMBO_TEST_BACKEND so that a ctest lane can pick
them: a new window manager is one entry in WINDOW_MANAGERS, a new display
server one class beside XvfbServer in BACKENDS (sway and weston, Wayland
compositors, are at the end of this file).

A desktop whose programs this machine lacks, as a distribution's build
machine lacks them all, is not started: the test skips with the reason (see
skip()). KLIMBO_TEST_DESKTOPS=off skips every test that starts one.
"""

import atexit
import importlib.util
import json
import os
import re
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field


class DesktopError(RuntimeError):
    pass


# Skipping ------------------------------------------------------------------
#
# ctest counts a test that exits with SKIPPED as skipped, not failed (the
# tests' CMake gives every script test that status). Where every tool must be
# there, as in CI, KLIMBO_TEST_NO_SKIPS=1 turns each skip into a failure.

SKIPPED = 77


def skip(reason):
    """Ends this test as skipped, saying why; desktops it started stop first.
    It leaves at once, from inside a unittest case too, whose runner would
    take any exception for an error."""
    forbidden = os.environ.get("KLIMBO_TEST_NO_SKIPS", "") not in ("", "0")
    for desktop in list(_started_desktops):
        desktop.stop()
    sys.stderr.flush()
    if forbidden:
        print(f"FAILED: this test would skip, and KLIMBO_TEST_NO_SKIPS forbids it: {reason}", flush=True)
        os._exit(1)
    print(f"SKIPPED: {reason}", flush=True)
    os._exit(SKIPPED)


def missing(programs=(), modules=()):
    """Which of the programs (names on the PATH or absolute paths) and Python
    modules this machine does not have."""
    absent = [p for p in programs if not (os.access(p, os.X_OK) if os.path.isabs(p) else shutil.which(p))]
    return absent + [f"the Python module {m}" for m in modules if importlib.util.find_spec(m) is None]


def require(*programs, modules=(), purpose="this test"):
    """Skips the test unless every program and module is there."""
    absent = missing(programs, modules)
    if absent:
        skip(f"{purpose} needs {', '.join(absent)}, which this machine does not have")


def desktops_turned_off():
    return os.environ.get("KLIMBO_TEST_DESKTOPS", "").lower() in ("off", "0", "no", "false")


_started_desktops = []


def wait_until(what, condition, timeout=15.0, interval=0.05):
    """Polls condition() until it returns something true and returns that.

    The machines running this are shared and slow at times: the limits are
    generous, and only running out of one is a failure."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except AssertionError:
            raise  # a check that failed, not a reading that could not be made
        except Exception as error:  # the screen reader view can change under us
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


# The window managers ------------------------------------------------------

@dataclass(frozen=True)
class WindowManager:
    """How to start one window manager and how it hands out the focus."""
    command: list
    # Whether pointing into a window gives it the keyboard; with False the
    # desktop clicks on the window's title bar instead, or, on a window
    # without one, activates it as a task bar does.
    focus_follows_mouse: bool = True
    # Extra files or settings the manager needs, written into its own
    # config folder before it starts: {relative path: text}.
    config_files: dict = field(default_factory=dict)
    # The chords that ask a program to quit and reach it under this manager.
    quit_keys: tuple = (("ctrl", "F4"), ("ctrl", "q"))


WINDOW_MANAGERS = {
    "evilwm": WindowManager(["evilwm", "-fn", "fixed"]),
    "openbox": WindowManager(["openbox", "--sm-disable"]),
    # Without its compositor: Xvfb has no GL for it. It keeps Ctrl+F4 for a
    # workspace switch, so only the desktop's quit key reaches a program.
    "xfwm4": WindowManager(["xfwm4", "--compositor=off", "--sm-client-disable"], quit_keys=(("ctrl", "q"),)),
    # GNOME's window manager on X11, its focus following clicks as GNOME
    # sets it up.
    "mutter": WindowManager(["mutter", "--x11", "--replace", "--sm-disable"], focus_follows_mouse=False),
    # Plasma's window manager on X11, with its own decorations (Breeze), its
    # focus following clicks as Plasma sets it up. It keeps Ctrl+F4 for a
    # switch to the fourth desktop, as xfwm4 does.
    "kwin": WindowManager(["kwin_x11", "--replace"], focus_follows_mouse=False, quit_keys=(("ctrl", "q"),)),
}


# The display servers -------------------------------------------------------

class XvfbServer:
    """A virtual X server on a display number it picks itself, reachable with
    our own cookie only."""

    protocol = "x11"
    # A window manager of its own runs beside the server.
    manages_windows = False
    # The server, our cookie, input, window properties and screenshots.
    programs = ("Xvfb", "xauth", "xdotool", "xprop", "import")

    def __init__(self, desktop, screen):
        self.desktop = desktop
        self.screen = screen
        self.display = None

    def start(self):
        scratch = self.desktop.scratch
        authority = os.path.join(scratch, "Xauthority")
        cookie = secrets.token_hex(16)
        open(authority, "w").close()
        subprocess.run(["xauth", "-q", "-f", authority, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie], check=True)
        # -displayfd lets the server pick a display nobody else uses and tell
        # us its number once it accepts connections. -noreset: by default the
        # server starts over whenever its last client leaves, and drops every
        # connection still on its way in; the window manager connecting while
        # our xdotool poll hangs up then finds no display at all.
        read_end, write_end = os.pipe()
        process = self.desktop.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset", "-auth",
                                      authority, "-screen", "0", self.screen], log_name="xvfb",
                                     pass_fds=(write_end,))
        os.close(write_end)
        number = _read_display_number(read_end, process)
        self.display = f":{number}"
        subprocess.run(["xauth", "-q", "-f", authority, "add", self.display, "MIT-MAGIC-COOKIE-1", cookie],
                       check=True)
        return {"DISPLAY": self.display, "XAUTHORITY": authority, "QT_QPA_PLATFORM": "xcb"}

    def window_manager_running(self, env):
        # xdotool asks the window manager for the desktop count; it is
        # answered only once a manager owns the screen.
        result = subprocess.run(["xdotool", "get_num_desktops"], env=env, capture_output=True, text=True)
        return result.returncode == 0 and result.stdout.strip() != ""


def _read_display_number(fd, process):
    deadline = time.monotonic() + 30
    data = b""
    os.set_blocking(fd, False)
    while not data.endswith(b"\n"):
        if time.monotonic() > deadline:
            raise DesktopError("the X server did not start in 30 s")
        if process.poll() is not None:
            raise DesktopError("the X server exited at start; see xvfb.log")
        try:
            chunk = os.read(fd, 16)
            if chunk:
                data += chunk
                continue
        except BlockingIOError:
            pass
        time.sleep(0.05)
    os.close(fd)
    return int(data.strip())


BACKENDS = {
    "xvfb": XvfbServer,
}

# What the surrounding session must not lend the programs on our desktop:
# its display, its buses, its runtime folder and its toolkit settings.
FOREIGN_VARIABLES = ("DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "XDG_CURRENT_DESKTOP")
FOREIGN_PREFIXES = ("QT_", "WAYLAND_", "DBUS_", "AT_SPI_", "XDG_SESSION")


def foreign(name):
    return name in FOREIGN_VARIABLES or name.startswith(FOREIGN_PREFIXES)


class TestDesktop:
    """One display server with a window manager and, if asked, a session bus
    and an accessibility bus. Use it as a context manager, or start() and
    stop() it.

    output_dir      where the servers' and programs' logs go (a folder of the
                    desktop's own, removed with it, if None)
    window_manager  a key of WINDOW_MANAGERS (default $KLIMBO_TEST_WM or evilwm)
    backend         a key of BACKENDS (default $KLIMBO_TEST_BACKEND or xvfb)
    screen          the screen's size and depth
    session_bus     start a D-Bus session bus of our own
    accessibility   start an accessibility bus behind it, and make this
                    process's screen reader side (pyatspi) use it
    """

    # Whether the programs are Wayland clients (see WaylandDesktop).
    wayland = False

    def __new__(cls, output_dir=None, window_manager=None, backend=None, *args, **kwargs):
        # A Wayland backend brings its own ways to find windows and to type.
        backend = backend or os.environ.get("KLIMBO_TEST_BACKEND") or "xvfb"
        own = getattr(BACKENDS.get(backend), "desktop_class", None)
        if own is not None and not issubclass(cls, own):
            cls = own
        return super().__new__(cls)

    def __init__(self, output_dir=None, window_manager=None, backend=None, screen="1280x1024x24",
                 session_bus=True, accessibility=True):
        window_manager = window_manager or os.environ.get("KLIMBO_TEST_WM") or "evilwm"
        backend = backend or os.environ.get("KLIMBO_TEST_BACKEND") or "xvfb"
        if window_manager not in WINDOW_MANAGERS:
            raise DesktopError(f"no window manager {window_manager!r}; known: {', '.join(WINDOW_MANAGERS)}")
        if backend not in BACKENDS:
            raise DesktopError(f"no display server {backend!r}; known: {', '.join(BACKENDS)}")
        if accessibility and not session_bus:
            raise DesktopError("the accessibility bus is found through the session bus: it needs one")
        self.window_manager_name = window_manager
        self.backend_name = backend
        self.window_manager = WINDOW_MANAGERS[window_manager]
        self.session_bus = session_bus
        self.accessibility = accessibility
        self.scratch = tempfile.mkdtemp(prefix="klimbo-desktop-")
        self.output_dir = output_dir or os.path.join(self.scratch, "logs")
        os.makedirs(self.output_dir, exist_ok=True)
        # The runtime folder of everything on this desktop: sockets of our
        # buses live there, so parallel desktops never share or replace them.
        self.runtime_dir = os.path.join(self.scratch, "runtime")
        os.mkdir(self.runtime_dir, 0o700)
        self.server = BACKENDS[backend](self, screen)
        self.screen = screen
        self._processes = []
        self.env = {name: value for name, value in os.environ.items() if not foreign(name)}
        self.env["XDG_RUNTIME_DIR"] = self.runtime_dir
        # A home of its own: settings and caches (the accessibility bus keeps
        # one in ~/.cache/at-spi) are never shared with another desktop.
        self.home = os.path.join(self.scratch, "home")
        os.mkdir(self.home)
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local", "share"))
        self.display = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    # The servers ------------------------------------------------------------

    def needs(self):
        """What this machine must have for this desktop, as missing() takes it."""
        programs = list(getattr(self.server, "programs", ()))
        if not self.server.manages_windows:
            programs.append(self.window_manager.command[0])
        if self.session_bus:
            programs += ["dbus-daemon", "dbus-send"]
        modules = []
        if self.accessibility:
            programs.append("/usr/libexec/at-spi-bus-launcher")
            modules.append("pyatspi")  # the screen reader side
        return programs, modules

    def start(self):
        name = self.backend_name if self.server.manages_windows else self.window_manager_name
        where = f"the {name} test desktop"
        if desktops_turned_off():
            skip(f"{where}: the desktop tests are turned off (KLIMBO_TEST_DESKTOPS=off)")
        programs, modules = self.needs()
        require(*programs, modules=modules, purpose=where)
        _started_desktops.append(self)
        atexit.register(self.stop)
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, self._on_signal)
        self.env.update(self.server.start())
        self.display = self.server.display
        # The buses before the window manager: a GTK one (xfwm4) would have
        # D-Bus start them for it otherwise, outside this desktop.
        if self.session_bus:
            self._start_session_bus()
        if self.accessibility:
            self._start_accessibility_bus()
        self._start_window_manager()
        # This process is a client of the desktop too: xdotool, the screen
        # reader side and any helper it runs see what the programs see.
        for name in [name for name in os.environ if foreign(name)]:
            del os.environ[name]
        os.environ.update({name: value for name, value in self.env.items() if foreign(name)})
        if self.accessibility:
            os.environ["AT_SPI_BUS_ADDRESS"] = self.accessibility_bus_address
        return self

    def _on_signal(self, signum, _frame):
        self.stop()
        raise SystemExit(128 + signum)

    def _start_window_manager(self):
        if self.server.manages_windows:
            self.server.start_input(self.env)
            return
        config_home = os.path.join(self.scratch, "config")
        for relative, text in self.window_manager.config_files.items():
            path = os.path.join(config_home, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as file:
                file.write(text)
        # The window manager is no program under test: it stays off the
        # accessibility bus.
        env = dict(self.env, XDG_CONFIG_HOME=config_home, NO_AT_BRIDGE="1")
        process = self.spawn(self.window_manager.command, env=env, log_name=self.window_manager_name)

        def running():
            if process.poll() is not None:
                # The log goes with the scratch folder: what it said is kept
                # in the failure.
                with open(os.path.join(self.output_dir, f"{self.window_manager_name}.log"), errors="replace") as log:
                    said = log.read()[-2000:].strip()
                raise DesktopError(f"the window manager exited at start with status {process.returncode}, "
                                   f"saying: {said or '(nothing)'}")
            return self.server.window_manager_running(self.env)
        wait_until(f"the window manager {self.window_manager_name}", running, timeout=20)

    def _start_session_bus(self):
        address = f"unix:path={self.runtime_dir}/bus"
        read_end, write_end = os.pipe()
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={address}",
                    f"--print-address={write_end}"], env=self.env, log_name="dbus-daemon", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            printed = pipe.readline().strip()
        if not printed:
            raise DesktopError("the session bus did not start; see dbus-daemon.log")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = printed

    def _start_accessibility_bus(self):
        process = self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env,
                             log_name="at-spi-bus-launcher")

        # Only once our launcher owns the bus name may its address be asked
        # for: asking earlier would have the session bus start another.
        def registered():
            if process.poll() is not None:
                raise DesktopError("the accessibility bus launcher exited; see at-spi-bus-launcher.log")
            reply = self.session_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
            return reply.split()[-1] == "true"
        wait_until("the accessibility bus launcher", registered, timeout=30, interval=0.2)
        address = self.session_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        if not runtime_path_in(address, self.runtime_dir):
            raise DesktopError(f"the accessibility bus is not ours: {address}")
        self.accessibility_bus_address = address

    def session_call(self, destination, path, method, *args):
        """One method call on our session bus; returns the literal reply."""
        result = subprocess.run(["dbus-send", "--session", "--print-reply=literal", f"--dest={destination}", path,
                                 method, *args], env=self.env, capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise DesktopError(f"{method} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def spawn(self, command, env=None, log_name=None, **kwargs):
        """Starts a process that the desktop stops with itself, its output in
        <log_name>.log (or nowhere)."""
        log = open(os.path.join(self.output_dir, f"{log_name}.log"), "w") if log_name else subprocess.DEVNULL
        try:
            # Each in a process group of its own, so that stopping it stops
            # its children too and no signal of ours reaches it by accident.
            process = subprocess.Popen(command, start_new_session=True, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=subprocess.STDOUT, env=env, **kwargs)
        finally:
            if log_name:
                log.close()  # the child's now
        self._processes.append(process)
        return process

    def stop(self):
        """Stops every process this desktop started, the display server last."""
        while self._processes:
            stop_process(self._processes.pop())
        shutil.rmtree(self.scratch, ignore_errors=True)
        if self in _started_desktops:
            _started_desktops.remove(self)

    # Programs -----------------------------------------------------------

    def launch(self, command, extra_env=None, log_name="game"):
        """Starts a program on this desktop; it is stopped with the desktop
        unless the caller forgets it first."""
        env = dict(self.env)
        if self.accessibility:
            # Qt only talks to the accessibility bus when it believes a
            # screen reader is running, or when told to always.
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.update(extra_env or {})
        return self.spawn(command, env=env, log_name=log_name)

    def processes_of(self, program):
        """The running processes this desktop started of that program (its
        file name), for a test that makes one of them fail."""
        return [process for process in self._processes
                if os.path.basename(process.args[0]) == program and process.poll() is None]

    def restart_window_manager(self):
        """Starts the window manager again, after a test has killed it."""
        self._start_window_manager()

    def forget(self, process):
        if process in self._processes:
            self._processes.remove(process)

    # Input and windows ----------------------------------------------------

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                                timeout=30)
        if check and result.returncode != 0:
            raise DesktopError(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def windows_of(self, pid=None, name=None):
        """The visible windows of a process, or of any process, whose title
        matches the pattern name."""
        # --all: every condition must hold, not any one of them.
        args = ["search", "--all", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", pid]
        if name is not None:
            args += ["--name", name]
        output = self.xdotool(*args, check=False)
        return [int(line) for line in output.split()]

    def geometry(self, window):
        """The window's position on the screen and its size, in device pixels."""
        # From the X server itself: xdotool counts the frame of a window
        # manager that reparents (openbox, xfwm4) twice.
        output = subprocess.run(["xwininfo", "-id", str(window)], env=self.env, capture_output=True, text=True,
                                timeout=30, check=True).stdout
        values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", output, re.MULTILINE))
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
                int(values["Height"]))

    def screen_size(self):
        """The screen's width and height, in device pixels."""
        width, height = self.screen.split("x")[:2]
        return int(width), int(height)

    def frame_extents(self, window):
        """What the window manager draws around the window (left, right, top,
        bottom), as it tells programs; nothing where it tells none."""
        output = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], env=self.env,
                                capture_output=True, text=True, timeout=30).stdout
        values = re.findall(r"\d+", output.partition("=")[2])
        return tuple(int(v) for v in values) if len(values) == 4 else (0, 0, 0, 0)

    def frame_geometry(self, window):
        """The window as the player sees it, the window manager's frame
        included: its place on the screen and its size."""
        left, top, width, height = self.geometry(window)
        frame_left, frame_right, frame_top, frame_bottom = self.frame_extents(window)
        return (left - frame_left, top - frame_top, width + frame_left + frame_right,
                height + frame_top + frame_bottom)

    def move_window(self, window, x, y):
        """Moves a window as its player drags it, to the point of the screen
        (its frame's corner or its content's, as the window manager reads
        the request); waits until the window manager has done it."""
        self.xdotool("windowmove", window, x, y)

        def moved():
            left, top, _, _ = self.geometry(window)
            return abs(left - x) < 64 and abs(top - y) < 64
        wait_until(f"window {window} to move", moved)

    def focused_window(self):
        output = self.xdotool("getwindowfocus", "-f", check=False)
        return int(output) if output.isdigit() else None

    def point_into(self, window, x=None, y=None, timeout=10):
        """Moves the pointer over the window, which gives it the keyboard
        under a focus-follows-mouse window manager. Without x and y, to its
        centre."""
        left, top, width, height = self.geometry(window)
        x = width // 2 if x is None else x
        y = height // 2 if y is None else y
        self.xdotool("mousemove", left + x, top + y)
        if not self.window_manager.focus_follows_mouse and self.focused_window() != window:
            self.focus_by_click(window)
        wait_until(f"window {window} to take the focus", lambda: self.focused_window() == window, timeout=timeout)

    def focus_by_click(self, window):
        """Under a window manager whose focus follows clicks: a click on the
        window's title bar, which touches none of its controls; a window
        without one is activated as a task bar does. The pointer goes back
        where it was."""
        left, top, width, _ = self.geometry(window)
        title_bar = self.frame_extents(window)[2]
        if title_bar < 8:
            self.xdotool("windowactivate", window)
            return
        self.xdotool("mousemove", left + width // 2, top - title_bar // 2, "click", "1", "mousemove", "restore")

    def press(self, *keys):
        """Presses a key or a chord as a person does: down, a short hold so
        the game's poll sees it held, then up in reverse order."""
        args = []
        for key in keys:
            args += ["keydown", key]
        args += ["sleep", "0.05"]
        for key in reversed(keys):
            args += ["keyup", key]
        self.xdotool(*args)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    @property
    def quit_keys(self):
        return self.window_manager.quit_keys

    def window_name(self, window):
        return self.xdotool("getwindowname", window, check=False)

    def window_class(self, window):
        """The class half of the window's WM_CLASS, which docks match with
        a menu entry's StartupWMClass."""
        output = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], env=self.env, capture_output=True,
                                text=True, timeout=30, check=True).stdout
        # WM_CLASS(STRING) = "instance", "class"
        return re.findall(r'"((?:[^"\\]|\\.)*)"', output)[-1]

    def pointer_away(self):
        """The mouse to the screen's far corner, over no window."""
        self.xdotool("mousemove", 1279, 1023)

    def click(self, x, y):
        """A left click at a point of the screen, in device pixels."""
        self.xdotool("mousemove", x, y, "sleep", "0.1", "click", "1")

    def screenshot_screen(self, path):
        """The whole screen, frames and all."""
        subprocess.run(["import", "-display", self.display, "-window", "root", path], env=self.env, check=True,
                       timeout=60, capture_output=True)
        return path

    def screenshot(self, window, path):
        """The window's own area as the display server shows it, without frame."""
        subprocess.run(["import", "-display", self.display, "-window", str(window), path], env=self.env,
                       check=True, timeout=60, capture_output=True)
        return path


def runtime_path_in(address, folder):
    """Whether a D-Bus address names a socket in the given folder: the bus
    of our own launcher, not one that dbus activation started elsewhere."""
    return f"path={folder}/" in address


def stop_process(process, grace=5.0):
    """Ends a process group we started: politely first, then for sure."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait(timeout=grace)


# Wayland --------------------------------------------------------------------
#
# A compositor in place of the X server and its window manager. The programs
# are Wayland clients; the accessibility bus is the same as on X11, but a
# Wayland client knows nothing of where its window is.

# sway will not run as root; as root, the compositor alone runs as nobody.
UNPRIVILEGED = 65534


class CompositorServer:
    """What every Wayland compositor here shares: it is the window manager
    too, and the screen's size is its output's."""

    protocol = "wayland"
    manages_windows = True
    programs = ()

    def __init__(self, desktop, screen):
        self.desktop = desktop
        self.width, self.height = (int(v) for v in screen.split("x")[:2])
        self.display = None

    def window_manager_running(self, env):
        return True


class SwayServer(CompositorServer):
    """sway's headless backend: windows and their places from sway's tree,
    keys from a virtual keyboard (wtype), screenshots from grim. A headless
    seat has no pointer."""

    programs = ("sway", "swaymsg", "wtype", "grim", "setpriv")

    def start(self):
        scratch = self.desktop.scratch
        # The compositor's sockets in a folder of its own, which it may own.
        runtime = os.path.join(scratch, "wayland")
        os.mkdir(runtime, 0o700)
        config = os.path.join(scratch, "sway.conf")
        with open(config, "w") as text:
            text.write(f"output HEADLESS-1 resolution {self.width}x{self.height} position 0,0\n"
                       "default_border normal\nfocus_follows_mouse no\n"
                       # No X server of its own: the game is a Wayland client,
                       # and the display numbers an Xwayland would take are
                       # the other lanes' Xvfbs' to have.
                       "xwayland disable\n")
        command = ["sway", "-c", config]
        if os.geteuid() == 0:
            os.chmod(scratch, 0o755)
            os.chmod(config, 0o644)
            os.chown(runtime, UNPRIVILEGED, UNPRIVILEGED)
            command = ["setpriv", f"--reuid={UNPRIVILEGED}", f"--regid={UNPRIVILEGED}", "--clear-groups"] + command
            # sway makes its buffers and keymaps with shm_open, which needs a
            # shared-memory folder anyone may write. A bare chroot or a
            # minimal container may have a /dev/shm only root can write: sway
            # then gets one of its own, in a mount namespace of its own. The
            # mount holding /dev/shm is made private there first, so the new
            # one cannot spread back to the machine's.
            if not os.stat("/dev/shm").st_mode & 0o002:
                own_shm = ('mount --make-rprivate "$(findmnt -n -o TARGET -T /dev/shm)"'
                           ' && mount -t tmpfs -o mode=1777 sway-shm /dev/shm && exec "$@"')
                command = ["unshare", "--mount", "--propagation", "unchanged", "sh", "-c", own_shm, "sh"] + command
        env = dict(self.desktop.env, XDG_RUNTIME_DIR=runtime, HOME=runtime, WLR_BACKENDS="headless",
                   WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        process = self.desktop.spawn(command, env=env, log_name="sway")

        def sockets():
            if process.poll() is not None:
                raise DesktopError("sway exited at start; see sway.log")
            names = os.listdir(runtime)
            display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            return display and ipc and (display[0], ipc[0])
        display, ipc = wait_until("sway's sockets", sockets, timeout=30)
        # Absolute: the programs' runtime folder is the desktop's, not sway's.
        self.display = os.path.join(runtime, display)
        return {"WAYLAND_DISPLAY": self.display, "SWAYSOCK": os.path.join(runtime, ipc),
                "QT_QPA_PLATFORM": "wayland"}

    def start_input(self, env):
        # A virtual keyboard that stays for the whole run, so the seat has a
        # keyboard before the game starts: each wtype run brings a keyboard
        # of its own, and a key of one that a client has not bound yet is
        # lost.
        self.desktop.spawn(["wtype", "-s", "86400000", ""], env=env)


class WestonServer(CompositorServer):
    """Weston's headless backend. It offers programs neither a virtual
    keyboard, nor a pointer, nor a list of its windows, nor decorations of
    its own: programs are started, read over the accessibility bus and
    photographed whole (with weston-screenshooter, which Weston allows only
    when started with --debug)."""

    programs = ("weston", "weston-screenshooter")

    def start(self):
        name = "wayland-weston"
        process = self.desktop.spawn(["weston", "--backend=headless-backend.so", "--use-pixman", "--idle-time=0",
                                      "--debug", f"--socket={name}", f"--width={self.width}",
                                      f"--height={self.height}"], env=self.desktop.env, log_name="weston")
        socket = os.path.join(self.desktop.runtime_dir, name)

        def listening():
            if process.poll() is not None:
                raise DesktopError("weston exited at start; see weston.log")
            return os.path.exists(socket)
        wait_until("weston's socket", listening, timeout=30)
        self.display = socket
        return {"WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland"}

    def start_input(self, env):
        pass  # none to be had


class WaylandDesktop(TestDesktop):
    """A TestDesktop whose programs are Wayland clients."""

    wayland = True
    # Whether geometry() can tell where a window stands.
    knows_places = False

    # sway's tree ------------------------------------------------------------

    def swaymsg(self, *args):
        if not isinstance(self.server, SwayServer):
            raise DesktopError(f"{type(self.server).__name__} lists no windows")
        result = subprocess.run(["swaymsg", *args], env=self.env, capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise DesktopError(f"swaymsg {' '.join(args)} failed: {result.stderr.strip() or result.stdout.strip()}")
        return result.stdout

    def views(self):
        found = []

        def walk(node):
            if node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(self.swaymsg("-t", "get_tree")))
        return found

    def _view(self, window):
        view = next((v for v in self.views() if v["id"] == window), None)
        if view is None:
            raise DesktopError(f"no window {window}")
        return view

    def windows_of(self, pid=None, name=None):
        return [v["id"] for v in self.views()
                if (pid is None or v["pid"] == int(pid)) and (name is None or re.search(name, v.get("name") or ""))]

    def window_name(self, window):
        try:
            return self._view(window).get("name") or ""
        except DesktopError:
            return ""

    def window_class(self, window):
        """The Wayland app id, which docks match with the menu entry's name."""
        return self._view(window).get("app_id")

    def geometry(self, window):
        """The window's content on the screen, without the compositor's
        title bar."""
        view = self._view(window)
        outer, inner = view["rect"], view["window_rect"]
        return outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"]

    def focused_window(self):
        return next((v["id"] for v in self.views() if v.get("focused")), None)

    def point_into(self, window, x=None, y=None, timeout=10):
        # No pointer to move: the compositor is asked for the focus.
        self.swaymsg(f"[con_id={window}]", "focus")
        wait_until(f"window {window} to take the focus", lambda: self.focused_window() == window, timeout=timeout)

    def pointer_away(self):
        pass  # no pointer on the seat

    # Input --------------------------------------------------------------------

    MODIFIERS = ("ctrl", "shift", "alt")

    def key_down(self, key):
        self._held = getattr(self, "_held", []) + [key]
        if key in self.MODIFIERS:
            return
        # A wtype run presses and lets go in one go: its keyboard goes with
        # it, and its keys with it. The hold is long enough for the game's
        # poll.
        mods = [m for m in self._held if m in self.MODIFIERS]
        args = []
        for mod in mods:
            args += ["-M", mod]
        args += ["-P", key, "-s", "150", "-p", key]
        for mod in reversed(mods):
            args += ["-m", mod]
        result = subprocess.run(["wtype", *args], env=self.env, capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise DesktopError(f"wtype {' '.join(args)} failed: {result.stderr.strip()}")

    def key_up(self, key):
        if key in getattr(self, "_held", []):
            self._held.remove(key)

    def press(self, *keys):
        for key in keys:
            self.key_down(key)
        for key in reversed(keys):
            self.key_up(key)

    def click(self, x, y):
        raise DesktopError("a headless Wayland seat has no pointer: use the control's own action")

    def xdotool(self, *args, check=True):
        raise DesktopError("xdotool has no X server here")

    def screenshot(self, window, path):
        left, top, width, height = self.geometry(window)
        subprocess.run(["grim", "-g", f"{left},{top} {width}x{height}", path], env=self.env, check=True,
                       timeout=60, capture_output=True)
        return path

    def screenshot_screen(self, path):
        """The whole screen, as the compositor composes it."""
        if isinstance(self.server, WestonServer):
            folder = tempfile.mkdtemp(dir=self.scratch)
            subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, check=True, timeout=60,
                           capture_output=True)
            shutil.move(os.path.join(folder, os.listdir(folder)[0]), path)
        else:
            subprocess.run(["grim", path], env=self.env, check=True, timeout=60, capture_output=True)
        return path


SwayServer.desktop_class = WaylandDesktop
WestonServer.desktop_class = WaylandDesktop
BACKENDS.update(sway=SwayServer, weston=WestonServer)


# GNOME's compositor -----------------------------------------------------------
#
# mutter nested: GNOME's Wayland compositor showing its screen in one window
# of an Xvfb of our own. Real keys and pointer moves sent to that window with
# xdotool reach its Wayland clients as a seat's keyboard and pointer do, and
# the X server photographs the whole composed screen. mutter lists its
# windows to nobody: they are found over the accessibility bus by their
# titles, and placed on the screen by the pointer, whose position in a
# window the compositor tells the program (read from the program's Wayland
# log).

class NestedCompositorServer(CompositorServer):
    """A Wayland compositor showing its screen in one window of an Xvfb of
    our own, that window the whole X screen."""

    # The compositor's name, for its log, and the title of its X window.
    log_name = None
    window_title = None
    # Whether the compositor draws the windows' title bars itself.
    decorates = False

    def __init__(self, desktop, screen):
        super().__init__(desktop, screen)
        self.x_server = XvfbServer(desktop, screen)
        self.name = f"wayland-{self.log_name}"

    def start(self):
        env = self.x_server.start()
        env.pop("QT_QPA_PLATFORM")
        self.display = os.path.join(self.desktop.runtime_dir, self.name)
        # DISPLAY stays for xdotool and import; the programs are Wayland
        # clients all the same.
        return dict(env, WAYLAND_DISPLAY=self.name, QT_QPA_PLATFORM="wayland")

    def command(self):
        raise NotImplementedError

    def start_input(self, env):
        # After the buses: the compositor puts its interfaces on the session
        # bus. It is no program under test: it stays off the accessibility bus.
        compositor_env = dict(env, NO_AT_BRIDGE="1", **self.extra_env())
        compositor_env.pop("WAYLAND_DISPLAY")
        compositor_env.pop("QT_QPA_PLATFORM")
        process = self.desktop.spawn(self.command(), env=compositor_env, log_name=self.log_name)

        def screen_up():
            if process.poll() is not None:
                raise DesktopError(f"{self.log_name} exited at start; see {self.log_name}.log")
            if not os.path.exists(self.display):
                return None
            tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True,
                                  text=True).stdout
            found = re.search(r'^\s*(0x[0-9a-f]+) "' + self.window_title, tree, re.MULTILINE)
            return found and int(found.group(1), 16)
        window = wait_until(f"{self.log_name}'s screen", screen_up, timeout=30)
        # Its window covers the X screen; with no X window manager the keys
        # go where the pointer is, into it.
        subprocess.run(["xdotool", "windowmove", str(window), "0", "0", "mousemove", str(self.width - 1),
                        str(self.height - 1)], env=env, check=True, timeout=30)
        self.window = window

    def extra_env(self):
        return {}


class MutterNestedServer(NestedCompositorServer):
    """GNOME's compositor, mutter, nested."""

    log_name = "mutter"
    window_title = 'mutter"'
    programs = XvfbServer.programs + ("mutter",)

    def command(self):
        return ["mutter", "--nested", "--wayland", "--no-x11", f"--wayland-display={self.name}"]

    def extra_env(self):
        return {"MUTTER_DEBUG_DUMMY_MODE_SPECS": f"{self.width}x{self.height}"}


class KWinNestedServer(NestedCompositorServer):
    """Plasma's compositor, KWin, in its X11 window mode. It draws the
    windows' title bars itself (Breeze). Debian installs kwin_wayland with
    a file capability (to raise its own limits) that a container whose
    bounding set lacks it refuses to execute; a copy without it runs the
    same, under the same name, which KWin's own platform plugin insists on."""

    log_name = "kwin"
    window_title = "KDE Wayland Compositor"
    decorates = True
    programs = XvfbServer.programs + ("kwin_wayland",)

    def command(self):
        program = shutil.which("kwin_wayland") or "kwin_wayland"
        if not os.access(program, os.X_OK) or not _executable_here(program):
            folder = os.path.join(self.desktop.scratch, "kwin")
            os.makedirs(folder, exist_ok=True)
            copy = os.path.join(folder, "kwin_wayland")
            shutil.copyfile(program, copy)
            os.chmod(copy, 0o755)
            program = copy
        return [program, f"--x11-display={self.x_server.display}", f"--socket={self.name}",
                f"--width={self.width}", f"--height={self.height}", "--no-lockscreen", "--no-global-shortcuts"]


def _executable_here(program):
    """Whether this machine lets the program start at all (a file capability
    beyond the bounding set makes execve fail with EPERM)."""
    try:
        subprocess.run([program, "--version"], capture_output=True, timeout=30)
        return True
    except PermissionError:
        return False


class NestedWaylandDesktop(WaylandDesktop):
    """A TestDesktop under a nested compositor (see NestedCompositorServer):
    mutter or KWin."""

    # How far apart the pointer looks for a window: half the smallest box.
    PROBE_STEP = 48
    knows_places = True


    def launch(self, command, extra_env=None, log_name="game"):
        # The program's Wayland requests and events in its log: its app id,
        # its windows' titles and surfaces, where the pointer is in them.
        self._logs = getattr(self, "_logs", {})
        process = super().launch(command, dict(extra_env or {}, WAYLAND_DEBUG="client"), log_name)
        self._logs[process.pid] = os.path.join(self.output_dir, f"{log_name}.log")
        return process

    # Windows over the accessibility bus --------------------------------------

    def _applications(self, pid=None):
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        found = []
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and (pid is None or application.get_process_id() == int(pid)):
                found.append(application)
        return found

    def _top_levels(self, pid=None):
        import pyatspi
        from pyatspi import Atspi
        self._ids = getattr(self, "_ids", {})
        self._windows = getattr(self, "_windows", {})
        found = []
        for application in self._applications(pid):
            Atspi.Accessible.clear_cache(application)
            for index in range(application.childCount):
                window = application.getChildAtIndex(index)
                if window is None or pyatspi.STATE_SHOWING not in window.getState().getStates():
                    continue
                key = (application.get_process_id(), window.path)
                number = self._ids.setdefault(key, len(self._ids) + 1)
                self._windows[number] = (window, application.get_process_id())
                found.append((number, window))
        return found

    def windows_of(self, pid=None, name=None):
        return [number for number, window in self._top_levels(pid)
                if name is None or re.search(name, window.name or "")]

    def window_name(self, window):
        return next((w.name or "" for number, w in self._top_levels() if number == window), "")

    def focused_window(self):
        import pyatspi
        return next((number for number, window in self._top_levels()
                     if pyatspi.STATE_ACTIVE in window.getState().getStates()), None)

    def _log_of(self, window):
        _, pid = self._windows[window]
        with open(self._logs[pid], errors="replace") as text:
            return text.read()

    def window_class(self, window):
        """The app id the program gave the compositor for its window."""
        ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', self._log_of(window))
        return ids[-1] if ids else None

    # Where a window is -------------------------------------------------------

    def _surface_of(self, window, log):
        """The Wayland surface of a window, by its title."""
        accessible, _ = self._windows[window]
        surfaces = dict(re.findall(r"xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)",
                                   log))
        toplevels = dict(re.findall(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", log))
        by_toplevel = {toplevel: surfaces.get(xdg) for xdg, toplevel in toplevels.items()}
        titled = re.findall(r'xdg_toplevel@(\d+)\.set_title\("((?:[^"\\]|\\.)*)"\)', log)
        matching = [by_toplevel.get(toplevel) for toplevel, title in titled if title == accessible.name]
        return matching[-1] if matching else None

    def geometry(self, window):
        """The window's place and size on the screen. The pointer sweeps the
        screen until the compositor tells the program it is in the window,
        then goes back over that stretch point by point: at the first point
        inside, the screen position less the position in the window is the
        window's corner. Kept until the window moves."""
        self._places = getattr(self, "_places", {})
        accessible, _ = self._windows[window]
        box = accessible.queryComponent().getExtents(0)
        if window in self._places:
            return (*self._places[window], box.width, box.height)
        step = max(8, min(self.PROBE_STEP, box.width // 2, box.height // 2))
        points = [(x, y) for y in range(step // 2, self.server.height, step)
                  for x in range(step // 2, self.server.width, step)]
        try:
            for first in range(0, len(points), 64):
                stretch = points[first:first + 64]
                mark = self._log_mark(window)
                moves = []
                for x, y in stretch:
                    moves += ["mousemove", x, y, "sleep", "0.005"]
                self.xdotool(*moves, "sleep", "0.1")
                if not self._pointer_positions(window, mark):
                    continue
                # Halved until one point is left that the window hears.
                while len(stretch) > 1:
                    half = stretch[:len(stretch) // 2]
                    self.pointer_away()
                    mark = self._log_mark(window)
                    moves = []
                    for x, y in half:
                        moves += ["mousemove", x, y, "sleep", "0.005"]
                    self.xdotool(*moves, "sleep", "0.1")
                    stretch = half if self._pointer_positions(window, mark) else stretch[len(half):]
                (x, y), = stretch
                self.pointer_away()
                mark = self._log_mark(window)
                self.xdotool("mousemove", x, y)
                inside = wait_until("the program to hear of the pointer",
                                    lambda: self._pointer_positions(window, mark), timeout=2, interval=0.02)
                local_x, local_y = inside[0]
                self._places[window] = (x - round(local_x), y - round(local_y))
                return (*self._places[window], box.width, box.height)
        finally:
            self.pointer_away()
        raise DesktopError(f"window {window} is nowhere on the screen")

    def _log_mark(self, window):
        return len(self._log_of(window))

    def _pointer_positions(self, window, mark):
        """Where in the window the program heard the pointer since mark."""
        log = self._log_of(window)
        surface = self._surface_of(window, log)
        if surface is None:
            return []
        current = None
        found = []
        event = re.compile(r"wl_pointer@\d+\.(enter|leave|motion)\(([^)]*)\)")
        for offset, match in ((m.start(), m) for m in event.finditer(log)):
            kind, args = match.group(1), [a.strip() for a in match.group(2).split(",")]
            if kind == "enter":
                current = args[1].removeprefix("wl_surface@")
                position = (float(args[2]), float(args[3]))
            elif kind == "leave":
                current = None
                continue
            else:
                position = (float(args[1]), float(args[2]))
            if offset >= mark and current == surface:
                found.append(position)
        return found

    def move_window(self, window, x, y):
        raise DesktopError("a Wayland program cannot move its windows; the player drags them")

    def forget_place(self, window):
        getattr(self, "_places", {}).pop(window, None)

    def point_into(self, window, x=None, y=None, timeout=10):
        """A click on the window's own title bar, which the game draws here,
        gives it the keyboard; a window without one (the About window) has
        it from the compositor when it opens."""
        if self.focused_window() != window:
            left, top, width, _ = self.geometry(window)
            # On the compositor's title bar, above the window's contents,
            # where it draws one.
            self.xdotool("mousemove", left + width // 2, top - 12 if self.server.decorates else top + 8, "click", "1")
            self.pointer_away()
        wait_until(f"window {window} to take the focus", lambda: self.focused_window() == window, timeout=timeout)

    def pointer_away(self):
        self.xdotool("mousemove", self.server.width - 1, self.server.height - 1)

    def xdotool(self, *args, check=True):
        return TestDesktop.xdotool(self, *args, check=check)

    def click(self, x, y):
        TestDesktop.click(self, x, y)

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def press(self, *keys):
        TestDesktop.press(self, *keys)

    def screenshot_screen(self, path):
        subprocess.run(["import", "-display", self.server.x_server.display, "-window", "root", path], env=self.env,
                       check=True, timeout=60, capture_output=True)
        return path

    def screenshot(self, window, path):
        left, top, width, height = self.geometry(window)
        self.screenshot_screen(path)
        subprocess.run(["convert", path, "-crop", f"{width}x{height}+{left}+{top}", "+repage", path], check=True,
                       timeout=60, capture_output=True)
        return path


BACKENDS.update(mutter_wayland=MutterNestedServer, kwin_wayland=KWinNestedServer)
MutterNestedServer.desktop_class = NestedWaylandDesktop
KWinNestedServer.desktop_class = NestedWaylandDesktop
