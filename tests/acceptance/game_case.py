# SPDX-License-Identifier: MIT
"""A test case that plays one fresh game program per test.

The desktop (X server, window manager, accessibility bus) is shared by the
tests of one module; each test starts the built game in it and stops it at
the end. The helpers act as a player does, with real key presses and clicks,
and read the result as a screen reader does; the checks compare what the
window shows with the suite's own tally of the game.
"""

import importlib
import os
import signal
import sys
import time
import unittest

from testdesktop import TestDesktop, stop_process, wait_until
from tally import Tally

screen_reader = None  # imported once the desktop's accessibility bus is up

# The game's controls as a screen reader names them, and which of them a
# player may use in each phase of a game.
PHASE_BUTTONS = {
    "idle": {"Start": True, "Stop": False, "Pause": False, "Higher": False, "Lower": False, "Bank Score!": False},
    "running": {"Start": False, "Stop": True, "Pause": True, "Higher": True, "Lower": True, "Bank Score!": True},
    "paused": {"Start": False, "Stop": True, "Resume": True, "Higher": False, "Lower": False, "Bank Score!": False},
}
GUESS_KEYS = {"Up": "Higher", "Down": "Lower"}


def required_number(variable):
    value = os.environ.get(variable, "")
    if not value.isdigit():
        raise RuntimeError(f"{variable} must be a whole number (it is {value!r})")
    return int(value)


# A game's length in seconds, as the build read it from the game's source.
GAME_SECONDS = required_number("KLIMBO_GAME_SECONDS")
# A watchdog over each test, well inside ctest's own limit: a test that hangs
# fails with what it was waiting for instead of being killed silently.
TEST_LIMIT_SECONDS = GAME_SECONDS + 90


def output_dir():
    folder = os.environ.get("KLIMBO_ACCEPTANCE_OUTPUT")
    if not folder:
        folder = os.path.join(os.getcwd(), "acceptance-output")
    os.makedirs(folder, exist_ok=True)
    return folder


def required_path(variable):
    path = os.environ.get(variable)
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError(f"{variable} must name a built program (it is {path!r})")
    return path


class Overdue(BaseException):
    """Not an Exception: the waits that retry failed readings let it through."""


def overdue(what, seconds):
    def expired(*_):
        raise Overdue(f"{what} took longer than {seconds} s")
    return expired


class GameCase(unittest.TestCase):
    scale = None  # QT_SCALE_FACTOR for the game, if any

    @classmethod
    def setUpClass(cls):
        cls.desktop = TestDesktop(os.path.join(output_dir(), cls.__name__))
        cls.desktop.start()
        # Only now: the screen reader side finds the accessibility bus from
        # the environment the desktop has just set up.
        global screen_reader
        screen_reader = importlib.import_module("screen_reader")

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def setUp(self):
        self.tally = Tally()
        signal.signal(signal.SIGALRM, overdue(self.id(), TEST_LIMIT_SECONDS))
        signal.alarm(TEST_LIMIT_SECONDS)
        self.addCleanup(signal.alarm, 0)
        env = {}
        if self.scale is not None:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        self.process = self.desktop.launch([required_path("KLIMBO_GAME")], env, log_name=self._testMethodName)
        self.addCleanup(self._end_game)
        self.window = wait_until("the main window on the screen",
                                 lambda: self.desktop.windows_of(self.process.pid, "^Klimbo!$"), timeout=30)[0]
        self.game = wait_until("the game on the accessibility bus",
                               lambda: screen_reader.Game.find(self.process.pid), timeout=30)
        self.view = wait_until("the main window on the accessibility bus", self.game.main_window, timeout=30)
        self.focus()

    def _end_game(self):
        stop_process(self.process)
        self.desktop.forget(self.process)
        log = os.path.join(self.desktop.output_dir, f"{self._testMethodName}.log")
        with open(log) as text:
            errors = [line for line in text if "Sanitizer" in line or "runtime error" in line]
        self.assertEqual(errors, [], f"the game reported errors; see {log}")

    def log(self, message):
        print(f"    {message}", flush=True)

    def focus(self):
        """Gives the main window the keyboard, as a player's mouse does."""
        self.desktop.point_into(self.window)

    # Reading -------------------------------------------------------------

    def read(self):
        self.view = self.game.main_window()
        return self.view

    def wait_for(self, what, condition, timeout=15):
        """Reads the main window until condition(view) holds, then returns a
        reading begun after that, so all of it shows the change."""
        try:
            wait_until(what, lambda: condition(self.read()), timeout=timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}; the window shows {self.view.summary()}") from None
        return self.read()

    # Acting ----------------------------------------------------------------

    def hold(self, keys, until, what):
        """Presses a key (or chord) down and keeps it down until the game has
        answered it, as a player holds a key until the screen changes, then
        lets go. A key that auto-repeats meanwhile is still one press.
        Returns a reading of the main window made after the answer: the one
        that saw it may have been half made before it."""
        if isinstance(keys, str):
            keys = (keys,)
        for key in keys:
            self.desktop.key_down(key)
        try:
            time.sleep(0.05)
            wait_until(what, until, timeout=15)
        finally:
            for key in reversed(keys):
                self.desktop.key_up(key)
        return self.read()

    def tap(self, key):
        """A key pressed and let go after a short hold, whose effect (or the
        lack of one) is looked at afterwards."""
        self.desktop.press(key)

    def start(self):
        self.hold("F2", lambda: self.read().button("Stop").enabled, "the game to start on F2")
        self.check_phase("running")
        self.assertIn(int(self.view.figure("seconds")), range(50, 61), "a fresh minute on the clock")
        self.assertRegex(self.view.figure("number"), r"^[0-9]$", "a present number from 0 to 9")

    def guess(self, key):
        """Guesses with Up or Down and checks the window against the tally;
        returns whether the guess was right."""
        direction = GUESS_KEYS[key]
        if self._guess_could_pass_unseen():
            self.pause_and_resume()
        before = self.read()
        present = int(before.figure("number"))
        seen = self._guess_signature(before)
        # The whole guess is made in one go: a reading begun after its first
        # sign shows all of it.
        after = self.hold(key, lambda: self._guess_signature(self.read()) != seen, f"the game to judge {direction}")
        hidden = int(after.figure("number"))
        right = self.tally.guess(direction, present, hidden)
        self.log(f"{direction} from {present}, it was {hidden}: {'right' if right else 'wrong'}; "
                 f"score {self.tally.current}, total {self.tally.total}")
        self.check_phase("running")
        self.check_figures(f"after {direction} from {present} to {hidden}")
        return right

    def _guess_could_pass_unseen(self):
        # After a wrong guess, another wrong one against the same number again
        # would leave the window exactly as it was. A pause hides the marker,
        # so that the next guess shows one whatever it is.
        view = self.read()
        return view.showing_markers == ["Wrong guess"] and view.figure("score") == "0"

    @staticmethod
    def _guess_signature(view):
        return (view.figure("number"), view.figure("score"), view.figure("total"), tuple(view.showing_markers),
                tuple(view.lit_rungs))

    def bank(self):
        self.assertGreater(self.tally.current, 0, "only a score there is to bank shows on the screen")
        total = self.read().figure("total")
        self.hold("space", lambda: self.read().figure("total") != total, "Space to bank the score")
        self.tally.bank()
        self.log(f"banked: total {self.tally.total}")
        self.check_phase("running")
        self.check_figures("after banking")

    def pause_and_resume(self):
        self.pause()
        self.resume()

    def pause(self):
        self.hold("F4", lambda: "Resume" in self.read().buttons, "F4 to pause")
        self.tally.pause()
        self.check_phase("paused")
        self.assertFalse(self.view.figures["number"].showing, "the number is hidden while paused")
        self.check_figures("paused")

    def resume(self):
        self.hold("F4", lambda: "Pause" in self.read().buttons, "F4 to resume")
        self.check_phase("running")
        self.check_figures("resumed")

    def click(self, control, window=None):
        """Clicks the middle of a control; of a box's window, once the window
        manager has put the window where the control is said to be."""
        if self.desktop.wayland:
            # No pointer on a headless Wayland seat: the control's own
            # action, as a screen reader's user clicks it.
            wait_until(f"{control.name!r} to take its action", lambda: screen_reader.press(control.accessible))
            return

        def target():
            x, y, width, height = screen_reader.extents(control.accessible)
            if window is not None:
                left, top, window_width, window_height = self.desktop.geometry(window)
                if not (left <= x and x + width <= left + window_width and top <= y
                        and y + height <= top + window_height):
                    return None
            return x + width // 2, y + height // 2
        self.desktop.click(*wait_until(f"{control.name!r} in its window", target))

    # Boxes -----------------------------------------------------------------

    def box_windows(self, title):
        return set(self.desktop.windows_of(self.process.pid, f"^{title}$"))

    def wait_for_box(self, title, not_window=None, timeout=15):
        """Waits for a box of that title, a new window when not_window is given,
        and returns its X window and its reading."""
        window = wait_until(f"a box titled {title!r}",
                            lambda: next(iter(self.box_windows(title) - {not_window}), None), timeout=timeout)
        box = wait_until(f"the {title!r} box on the accessibility bus",
                         lambda: next((b for b in self.game.others() if b.title == title and b.buttons), None))
        return window, box

    def check_report(self, box, report):
        self.log(f"box {box.title!r}: {box.text!r}, buttons {sorted(box.buttons)}")
        self.assertEqual(box.title, report.title)
        self.assertEqual(box.text, report.text)
        self.assertEqual(sorted(box.buttons), sorted(report.buttons))
        defaults = [name for name, button in box.buttons.items() if button.is_default]
        self.assertEqual(defaults, [report.default], "the default button")

    def answer(self, box, button, window):
        """Clicks a button of a box and waits for that box to close."""
        self.click(box.buttons[button], window)
        wait_until(f"the box to close on {button}", lambda: window not in self.box_windows(box.title))
        # The keys that follow go to the main window again.
        self.focus()

    def wait_until_idle(self):
        """After a report: the game is over once Start takes a click again."""
        self.wait_for("the game to be over", lambda v: v.button("Start").enabled)
        self.check_phase("idle")

    # Checks ------------------------------------------------------------------

    def check_phase(self, phase):
        view = self.view
        enabled = {name: view.button(name).enabled for name in PHASE_BUTTONS[phase]}
        self.assertEqual(enabled, PHASE_BUTTONS[phase], f"which buttons work while {phase}")
        self.assertTrue(view.frame.enabled, "the main window takes input")
        if phase == "running":
            self.assertTrue(view.figures["number"].showing, "the number shows while the game runs")

    def check_figures(self, when):
        view = self.view
        tally = self.tally
        shown = {"score": view.figure("score"), "total": view.figure("total"), "markers": view.showing_markers}
        expected = {"score": str(tally.current), "total": str(tally.total),
                    "markers": [tally.marker] if tally.marker else []}
        if tally.lit:
            shown["lit"] = view.lit_rungs
            expected["lit"] = tally.lit
        self.assertEqual(shown, expected, f"{when}; tally {tally}")


def main(argv=None):
    unittest.main(argv=argv, testRunner=unittest.TextTestRunner(stream=sys.stdout, verbosity=2))

