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
    # desktop clicks on the window's title instead (not needed yet).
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
                       "default_border normal\nfocus_follows_mouse no\n")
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
