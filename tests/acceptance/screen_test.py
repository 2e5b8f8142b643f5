# SPDX-License-Identifier: MIT
"""The main window on the screen at one scale factor, compared with what its
widgets paint: nothing cut off, nothing drawn from too few pixels.

Usage: screen_test.py SCALE
"""

import os
import subprocess
import sys

import game_case
from testdesktop import wait_until

SCALE = sys.argv[1] if len(sys.argv) > 1 else "1"
# A point of the points ladder, in the window's own pixels before scaling:
# a picture that does not light up under the mouse.
LADDER_POINT = (40, 120)


class ScreenTest(game_case.GameCase):
    scale = SCALE

    def focus(self):
        # Under the mouse the window takes the keyboard; the mouse then moves
        # off it, so that neither the pointer nor a hovered button shows.
        x, y = (round(value * float(SCALE)) for value in LADDER_POINT)
        self.desktop.point_into(self.window, x, y)
        self.desktop.xdotool("mousemove", 0, 0)
        wait_until("the window to keep the keyboard", lambda: self.desktop.focused_window() == self.window)

    def test_screen_matches_the_widgets_at_scale(self):
        folder = os.path.join(game_case.output_dir(), f"scale-{SCALE}")
        os.makedirs(folder, exist_ok=True)
        shots = {}
        shots["idle"] = self.shoot(folder, "idle")
        self.start()
        shots["started"] = self.shoot(folder, "started")
        right = self.guess("Up")
        state = "right" if right else "wrong"
        shots[state] = self.shoot(folder, state)
        # The game is done with; the window that is compared with it comes up
        # in the same X server, where the same fonts render.
        game_case.stop_process(self.process)

        failures = []
        for state, shot in shots.items():
            env = dict(self.desktop.env, QT_SCALE_FACTOR=SCALE)
            result = subprocess.run([game_case.required_path("KLIMBO_SCREEN_CHECK"), "--state", state,
                                     "--screenshot", shot, "--out", folder],
                                    env=env, capture_output=True, text=True, timeout=120)
            self.log(f"scale {SCALE}, {state}:\n" + result.stdout + result.stderr)
            if result.returncode != 0:
                failures.append(state)
        self.assertEqual(failures, [], f"the screen differs from the widgets; see {folder}")

    def shoot(self, folder, state):
        path = os.path.join(folder, f"screen-{state}.png")
        return self.desktop.screenshot(self.window, path)


if __name__ == "__main__":
    game_case.main([sys.argv[0]])
