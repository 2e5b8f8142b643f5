# SPDX-License-Identifier: MIT
"""A game left alone for all its seconds, to the report time-up brings."""

import time

import game_case
from testdesktop import wait_until

# The game itself, with room for a slow machine.
GAME_AND_MORE = game_case.GAME_SECONDS + 40


class TimeoutTest(game_case.GameCase):

    def test_the_clock_runs_out_to_the_report(self):
        before_start = time.monotonic()
        self.start()
        report = self.tally.end_report()
        # Nothing guessed, nothing could have been scored: the short box.
        self.assertEqual((report.title, report.text, report.buttons), ("Score", "Your score is 0. ", ["OK"]))

        shown = [int(self.view.figure("seconds"))]

        def counting_down():
            # The clock only ever goes down, to the report.
            if self.box_windows(report.title):
                return True
            seconds = int(self.read().figure("seconds"))
            self.assertLessEqual(seconds, shown[-1], f"the clock went back up: {shown}")
            self.assertGreaterEqual(seconds, 0)
            if seconds != shown[-1]:
                shown.append(seconds)
            return False

        wait_until("the minute to run out", counting_down, timeout=GAME_AND_MORE, interval=0.2)
        # However slow the machine, a game cannot be over sooner.
        elapsed = time.monotonic() - before_start
        self.log(f"the report came {elapsed:.1f} s after F2; the clock showed {shown}")
        self.assertGreaterEqual(elapsed, game_case.GAME_SECONDS - 0.5, "the game lasted its length")
        self.assertGreaterEqual(shown[0], game_case.GAME_SECONDS - 10)

        window, box = self.wait_for_box(report.title)
        self.check_report(box, report)
        view = self.read()
        self.assertEqual(view.figure("seconds"), "0", "the clock stays at 0 while the report is up")
        self.assertEqual(view.figure("score"), "0")
        self.answer(box, "OK", window)

        self.wait_until_idle()
        self.assertEqual(self.view.figure("seconds"), str(game_case.GAME_SECONDS), "a fresh clock for the next game")
        self.assertEqual(self.view.figure("number"), "")
        self.assertIn(self.tally.last_score_caption(), [item.name for item in self.view.menu_bar_items
                                                        if item.showing])


if __name__ == "__main__":
    game_case.main()
