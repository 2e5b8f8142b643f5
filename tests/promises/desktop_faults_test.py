# SPDX-License-Identifier: MIT
"""The game under the faults a desktop produces: the window manager killed
and started again, the session and accessibility buses killed, the X server
killed, and SIGTERM, SIGINT and SIGHUP in each state of a game. It carries
on where it can, and otherwise ends cleanly: never with a core file.

Run by ctest with KLIMBO_GAME naming the game; one class per ctest entry.
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "acceptance"))

import game_case  # noqa: E402
from testdesktop import wait_until  # noqa: E402

# A signal whose default action dumps core, as a crash or an abort ends.
CORE_SIGNALS = {signal.SIGABRT, signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGQUIT,
                signal.SIGTRAP, signal.SIGSYS}


def ended_cleanly(status, sent=None):
    """Exit status 0, or the end the signal sent asks for; no core."""
    return status == 0 or (sent is not None and status == -sent and sent not in CORE_SIGNALS)


class Signals(game_case.GameCase):
    """Each signal in each state: idle, running, paused, a box open."""

    def bring_to(self, state):
        if state in ("running", "paused"):
            self.start()
        if state == "paused":
            self.pause()
        if state == "box":
            self.tap("F1")
            self.wait_for_box("Help")

    def end_by(self, sent, state):
        self.bring_to(state)
        os.kill(self.process.pid, sent)
        try:
            status = self.process.wait(15)
        except subprocess.TimeoutExpired:
            self.fail(f"{signal.Signals(sent).name} while {state}: still running 15 s later")
        self.log(f"{signal.Signals(sent).name} while {state}: exit status {status}")
        self.assertTrue(ended_cleanly(status, sent), f"{signal.Signals(sent).name} while {state}: status {status}")


for _sent in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    for _state in ("idle", "running", "paused", "box"):
        setattr(Signals, f"test_{_sent.name}_while_{_state}",
                lambda self, sent=_sent, state=_state: self.end_by(sent, state))


class WindowManager(game_case.GameCase):

    def test_killed_and_started_again(self):
        self.start()
        self.guess("Up")
        name = self.desktop.window_manager.command[0]
        for manager in self.desktop.processes_of(name):
            manager.kill()
            manager.wait(10)
        self.log(f"{name} killed")
        # Without a window manager nobody hands out the keyboard; the game
        # plays on all the same.
        shown = int(self.read().figure("seconds"))
        since = time.monotonic()
        self.wait_for("the clock to tick on", lambda view: int(view.figure("seconds")) <= shown - 2, timeout=5)
        self.assertLess(time.monotonic() - since, 3.5, "the clock kept its second")
        self.desktop.restart_window_manager()
        self.log(f"{name} started again")
        self.focus()
        self.guess("Up")
        self.assertEqual(self.process.poll(), None, "the game is still running")
        self.assertTrue(self.desktop.windows_of(self.process.pid, "^Klimbo!$"), "its window is still there")


class Buses(game_case.GameCase):
    """The session bus and the accessibility bus killed under a running game:
    it plays on, read from the screen, since no screen reader can now."""

    def clock_area(self, path):
        self.desktop.screenshot(self.window, path)
        with open(path, "rb") as picture:
            return picture.read()

    def test_killed(self):
        self.start()
        for program in ("dbus-daemon", "at-spi-bus-launcher"):
            for process in self.desktop.processes_of(program):
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(10)
        self.log("the session and accessibility buses killed")
        time.sleep(0.5)
        self.assertIsNone(self.process.poll(), "the game ended with its buses")
        scratch = self.desktop.scratch
        first = self.clock_area(os.path.join(scratch, "before.png"))
        time.sleep(1.5)
        self.assertNotEqual(self.clock_area(os.path.join(scratch, "after.png")), first, "the clock stopped")
        # The keys still act: Ctrl+F4 asks whether to quit the running game.
        self.focus()
        self.tap("ctrl+F4")
        wait_until("the question whether to quit", lambda: self.box_windows("Exit"), timeout=15)
        self.assertEqual(self.process.poll(), None, "the game is still running")
        os.kill(self.process.pid, signal.SIGTERM)
        self.assertTrue(ended_cleanly(self.process.wait(15), signal.SIGTERM))


class XServer(game_case.GameCase):

    def test_killed(self):
        self.start()
        for server in self.desktop.processes_of("Xvfb"):
            server.kill()
            server.wait(10)
        try:
            status = self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.fail("still running 20 s after the X server was killed")
        with open(os.path.join(self.desktop.output_dir, f"{self._testMethodName}.log")) as log:
            said = log.read()
        self.log(f"exit status {status}: {said.strip()!r}")
        self.assertEqual(status, 1, "the exit status when the display is lost")
        self.assertIn("The X11 connection broke", said)


if __name__ == "__main__":
    game_case.main()
