# SPDX-License-Identifier: MIT
"""A private desktop for playing the game as a user would.

Starts a virtual X server on a free display, a light window manager and the
accessibility bus, runs the built game in it and types and clicks with real X
input events. Every process it starts it also stops, on success, failure or a
signal, so a broken run leaves nothing behind. It must run inside its own
session bus (dbus-run-session), where the accessibility bus is launched.
"""

import atexit
import os
import secrets
import shutil
import signal
import subprocess
import tempfile
import time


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


class Desktop:
    """One X server with a window manager and an accessibility bus."""

    def __init__(self, output_dir):
        self.output_dir = output_dir
        os.makedirs(output_dir, exist_ok=True)
        self._processes = []
        self._scratch = tempfile.mkdtemp(prefix="klimbo-desktop-")
        self.env = dict(os.environ)
        self.display = None

    # The servers --------------------------------------------------------

    def start(self):
        atexit.register(self.stop)
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(signum, self._on_signal)
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise DesktopError("run me inside dbus-run-session: I need a session bus of my own")
        self._start_x()
        self._start_window_manager()
        self._start_accessibility_bus()

    def _on_signal(self, signum, _frame):
        self.stop()
        raise SystemExit(128 + signum)

    def _start_x(self):
        # The server may only be reached with our own cookie.
        authority = os.path.join(self._scratch, "Xauthority")
        cookie = secrets.token_hex(16)
        open(authority, "w").close()
        subprocess.run(["xauth", "-q", "-f", authority, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie], check=True)
        # -displayfd lets the server pick a display nobody else uses and tell
        # us its number once it accepts connections.
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.output_dir, "xvfb.log"), "w")
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-auth", authority,
                     "-screen", "0", "1280x1024x24"], stdout=log, stderr=log, pass_fds=(write_end,))
        os.close(write_end)
        number = self._read_display_number(read_end)
        self.display = f":{number}"
        subprocess.run(["xauth", "-q", "-f", authority, "add", self.display, "MIT-MAGIC-COOKIE-1", cookie],
                       check=True)
        self.env.update(DISPLAY=self.display, XAUTHORITY=authority)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                     "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "QT_STYLE_OVERRIDE"):
            self.env.pop(name, None)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        os.environ.update(DISPLAY=self.display, XAUTHORITY=authority)

    def _read_display_number(self, fd):
        deadline = time.monotonic() + 30
        data = b""
        os.set_blocking(fd, False)
        while not data.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise DesktopError("the X server did not start in 30 s")
            if self._processes[-1].poll() is not None:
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

    def _start_window_manager(self):
        log = open(os.path.join(self.output_dir, "evilwm.log"), "w")
        self._spawn(["evilwm", "-fn", "fixed"], env=self.env, stdout=log, stderr=log)
        # A window manager owns the root window's substructure redirect; once
        # it has started, windows get frames and focus.
        wait_until("the window manager", lambda: self._wm_running(), timeout=20)

    def _wm_running(self):
        if self._processes[-1].poll() is not None:
            raise DesktopError("the window manager exited at start; see evilwm.log")
        # xdotool asks the window manager for the desktop count; evilwm
        # answers it only once it manages the screen.
        result = subprocess.run(["xdotool", "get_num_desktops"], env=self.env, capture_output=True, text=True)
        return result.returncode == 0 and result.stdout.strip() != ""

    def _start_accessibility_bus(self):
        # Our own launcher, with a runtime folder of our own: its socket is
        # kept there, so parallel runs never share or replace each other's.
        runtime = os.path.join(self._scratch, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        os.environ["XDG_RUNTIME_DIR"] = runtime
        log = open(os.path.join(self.output_dir, "at-spi-bus-launcher.log"), "w")
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env, stdout=log,
                    stderr=log)
        # Only once our launcher owns the bus name may its address be asked
        # for: asking earlier would have the session bus start another.
        wait_until("the accessibility bus launcher", self._accessibility_bus_registered, timeout=30, interval=0.2)
        address = self._session_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        if not runtime_path_in(address, runtime):
            raise DesktopError(f"the accessibility bus is not ours: {address}")
        # Only for the screen reader side, in this process: the game finds
        # the bus through the session bus as a desktop program does.
        os.environ["AT_SPI_BUS_ADDRESS"] = address

    def _accessibility_bus_registered(self):
        if self._processes[-1].poll() is not None:
            raise DesktopError("the accessibility bus launcher exited; see at-spi-bus-launcher.log")
        reply = self._session_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
        return reply.split()[-1] == "true"

    def _session_call(self, destination, path, method, *args):
        result = subprocess.run(["dbus-send", "--session", "--print-reply=literal", f"--dest={destination}", path,
                                 method, *args], env=self.env, capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise DesktopError(f"{method} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def _spawn(self, command, **kwargs):
        # Each in a process group of its own, so that stopping it stops its
        # children too and no signal of ours reaches it by accident.
        process = subprocess.Popen(command, start_new_session=True, stdin=subprocess.DEVNULL, **kwargs)
        self._processes.append(process)
        # The log files are the child's now.
        for stream in (kwargs.get("stdout"), kwargs.get("stderr")):
            if hasattr(stream, "close"):
                stream.close()
        return process

    def stop(self):
        """Stops every process this desktop started, the X server last."""
        while self._processes:
            process = self._processes.pop()
            stop_process(process)
        shutil.rmtree(self._scratch, ignore_errors=True)

    # Programs -------------------------------------------------------------

    def launch(self, command, extra_env=None, log_name="game"):
        env = dict(self.env)
        # Qt only talks to the accessibility bus when it believes a screen
        # reader is running, or when told to always.
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.update(extra_env or {})
        out = open(os.path.join(self.output_dir, f"{log_name}.log"), "w")
        process = self._spawn(command, env=env, stdout=out, stderr=subprocess.STDOUT)
        return process

    def forget(self, process):
        if process in self._processes:
            self._processes.remove(process)

    # X input and windows --------------------------------------------------

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                                timeout=30)
        if check and result.returncode != 0:
            raise DesktopError(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def windows_of(self, pid, name=None):
        # --all: every condition must hold, not any one of them.
        args = ["search", "--all", "--onlyvisible", "--pid", pid]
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

    def point_into(self, window, x=None, y=None):
        """Moves the pointer over the window, which gives it the focus under
        a focus-follows-mouse window manager. Without x and y, to its centre."""
        left, top, width, height = self.geometry(window)
        x = width // 2 if x is None else x
        y = height // 2 if y is None else y
        self.xdotool("mousemove", left + x, top + y)
        wait_until(f"window {window} to take the focus", lambda: self.focused_window() == window, timeout=10)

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
        """The window's own area as the X server shows it, without frame."""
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
