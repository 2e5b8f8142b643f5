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
server one class beside XvfbServer in BACKENDS.
"""

import atexit
import os
import secrets
import shutil
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass, field


class DesktopError(RuntimeError):
    pass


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
    # desktop clicks on the window's title instead (not needed yet).
    focus_follows_mouse: bool = True
    # Extra files or settings the manager needs, written into its own
    # config folder before it starts: {relative path: text}.
    config_files: dict = field(default_factory=dict)


WINDOW_MANAGERS = {
    "evilwm": WindowManager(["evilwm", "-fn", "fixed"]),
}


# The display servers -------------------------------------------------------

class XvfbServer:
    """A virtual X server on a display number it picks itself, reachable with
    our own cookie only."""

    protocol = "x11"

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
        # us its number once it accepts connections.
        read_end, write_end = os.pipe()
        process = self.desktop.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-auth", authority,
                                      "-screen", "0", self.screen], log_name="xvfb", pass_fds=(write_end,))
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
        self._processes = []
        self.env = {name: value for name, value in os.environ.items() if not foreign(name)}
        self.env["XDG_RUNTIME_DIR"] = self.runtime_dir
        self.display = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    # The servers ------------------------------------------------------------

    def start(self):
        atexit.register(self.stop)
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, self._on_signal)
        self.env.update(self.server.start())
        self.display = self.server.display
        self._start_window_manager()
        if self.session_bus:
            self._start_session_bus()
        if self.accessibility:
            self._start_accessibility_bus()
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
        config_home = os.path.join(self.scratch, "config")
        for relative, text in self.window_manager.config_files.items():
            path = os.path.join(config_home, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as file:
                file.write(text)
        env = dict(self.env, XDG_CONFIG_HOME=config_home)
        process = self.spawn(self.window_manager.command, env=env, log_name=self.window_manager_name)

        def running():
            if process.poll() is not None:
                raise DesktopError(f"the window manager exited at start; see {self.window_manager_name}.log")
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
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def focused_window(self):
        output = self.xdotool("getwindowfocus", "-f", check=False)
        return int(output) if output.isdigit() else None

    def point_into(self, window, x=None, y=None, timeout=10):
        """Moves the pointer over the window, which gives it the keyboard
        under a focus-follows-mouse window manager. Without x and y, to its
        centre."""
        if not self.window_manager.focus_follows_mouse:
            raise DesktopError(f"{self.window_manager_name}: focus by click is not written yet")
        left, top, width, height = self.geometry(window)
        x = width // 2 if x is None else x
        y = height // 2 if y is None else y
        self.xdotool("mousemove", left + x, top + y)
        wait_until(f"window {window} to take the focus", lambda: self.focused_window() == window, timeout=timeout)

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

    def click(self, x, y):
        """A left click at a point of the screen, in device pixels."""
        self.xdotool("mousemove", x, y, "sleep", "0.1", "click", "1")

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
