# SPDX-License-Identifier: MIT
"""Windows of the game destroyed by another program, not closed by the
player: the game must neither live on with nothing on screen nor keep its
main window disabled behind a window that is gone."""

import subprocess
import sys
import time
import unittest

from testdesktop import TestDesktop, stop_process, wait_until
import game_case

desktop = None


def setUpModule():
    global desktop
    desktop = TestDesktop(game_case.output_dir())
    desktop.start()


def tearDownModule():
    desktop.stop()


class DestroyedWindowsTest(unittest.TestCase):

    def setUp(self):
        self.game = desktop.launch([game_case.required_path("KLIMBO_GAME")], log_name=self.id().split(".")[-1])
        self.addCleanup(stop_process, self.game)
        self.main = wait_until("the main window",
                               lambda: desktop.windows_of(self.game.pid, "^Klimbo!$"), timeout=60)[0]
        desktop.point_into(self.main)

    def others(self):
        return [w for w in desktop.windows_of(self.game.pid) if w != self.main]

    def other_window(self, what="a second window of the game"):
        return wait_until(what, self.others, timeout=20)[0]

    def destroy(self, window):
        # XDestroyWindow, as a task killer or xdotool does it.
        desktop.xdotool("windowclose", window)

    def assert_main_window_answers(self, key):
        # A disabled main window, or one still blocked by a box that is gone,
        # ignores its accelerators: the key must open its window again.
        # The window manager forgets a destroyed window at once, the game a
        # moment later: a key pressed in between still meets the vanished
        # box's modal loop and is dropped, so it is pressed again, as a
        # player would, for as long as a stuck window would take to show.
        desktop.point_into(self.main)
        deadline = time.monotonic() + 20
        while True:
            desktop.press(key)
            try:
                second = wait_until(f"{key} to open its window again", self.others, timeout=1.5)[0]
                break
            except AssertionError:
                if time.monotonic() > deadline:
                    self.fail(f"{key} opens nothing: the main window is left disabled")
        desktop.point_into(second)
        desktop.press("Escape")
        wait_until("the window to close", lambda: desktop.windows_of(self.game.pid) == [self.main], timeout=20)

    def assert_game_closes(self):
        desktop.point_into(self.main)
        desktop.press("+".join(desktop.quit_keys[0]))
        self.assertEqual(self.game.wait(30), 0)

    def assert_game_ends(self):
        try:
            self.assertEqual(self.game.wait(30), 0)
        except subprocess.TimeoutExpired:
            self.fail("the game lives on without its main window")

    def test_about_window_destroyed_gives_the_main_window_back(self):
        desktop.press("F5")
        self.destroy(self.other_window())
        self.assert_main_window_answers("F5")
        self.assert_game_closes()

    def test_help_box_destroyed_gives_the_main_window_back(self):
        desktop.press("F2")  # a running game: the box does not stop it
        desktop.press("F1")
        self.destroy(self.other_window())
        self.assert_main_window_answers("F1")
        desktop.press("F3")  # stop: the report
        report = self.other_window()
        desktop.point_into(report)
        desktop.press("Return")
        self.assert_game_closes()

    def test_main_window_destroyed_ends_the_game(self):
        desktop.press("F2")  # running: a close by the player would ask first
        self.destroy(self.main)
        self.assert_game_ends()

    def test_main_window_destroyed_behind_the_about_window_ends_the_game(self):
        desktop.press("F5")
        self.other_window()
        self.destroy(self.main)
        self.assert_game_ends()


if __name__ == "__main__":
    unittest.main(testRunner=unittest.TextTestRunner(stream=sys.stdout, verbosity=2))
