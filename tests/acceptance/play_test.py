# SPDX-License-Identifier: MIT
"""Games played through from start to report, with pauses, the About window
and the question before quitting, each in a fresh copy of the built game."""

import re
import time

import game_case
from testdesktop import wait_until
from tally import Tally, rung_name

# Enough guesses for right and wrong ones, a climb of two rungs, a bank and
# both keys to come up, on any numbers.
MOST_GUESSES = 40


def likely_right(number):
    return "Up" if number < 5 else "Down"


def likely_wrong(number):
    return "Down" if number < 5 else "Up"


class PlayTest(game_case.GameCase):

    def test_the_window_as_a_screen_reader_meets_it(self):
        view = self.read()
        self.check_phase("idle")
        self.assertEqual(sorted(view.figures), ["number", "score", "seconds", "total"],
                         "the four figures are described as what they mean")
        self.assertEqual({k: view.figure(k) for k in view.figures},
                         {"number": "", "score": "0", "total": "0", "seconds": "60"})
        self.assertEqual(view.frames, ["Game", "Number and guesses", "Scores", "Points"],
                         "the frames named for what they hold, read as they stand")
        self.assertEqual([rung.name for rung in view.rungs], [rung_name(100 * i) for i in reversed(range(9))],
                         "the ladder read from the top")
        self.assertEqual({name: image.description for name, image in view.images.items() if name.endswith(" guess")},
                         {"Right guess": "The last guess was right", "Wrong guess": "The last guess was wrong"})
        self.assertEqual(view.showing_markers, [])
        self.assertEqual([item.name for item in view.menu_bar_items if item.showing], ["Guess", "Help"],
                         "no Last Score before the first game")
        self.assertTrue(view.button("Start").is_default, "Start is the default button")

    def test_a_game_of_guesses_and_banks_stopped_with_its_report(self):
        # The arrow keys do nothing before a game; F2 after them shows they
        # have been read by then. (Space would press the focused Start.)
        for key in ("Up", "Down"):
            self.tap(key)
        self.start()
        self.check_figures("started after Up and Down while idle")

        seen = set()
        wanted = {"right", "wrong", "bank", "climb", "Up", "Down"}
        while seen != wanted and self.tally.guesses < MOST_GUESSES:
            number = int(self.read().figure("number"))
            # Right guesses climb the ladder to a score worth banking; wrong
            # ones are sought once that is banked; either key when it is the
            # last thing missing.
            missing = wanted - seen
            if missing <= {"Up", "Down"}:
                key = sorted(missing)[0]
            elif {"climb", "bank"} - seen:
                key = likely_right(number)
            else:
                key = likely_wrong(number)
            seen |= {key, "right" if self.guess(key) else "wrong"}
            if self.tally.ladder >= 200:
                seen.add("climb")
            if self.tally.current >= 300:
                self.bank()
                seen.add("bank")
        self.assertEqual(seen, wanted, f"{MOST_GUESSES} guesses without all of them: {self.tally}")
        # One guess left unbanked: what could have been scored is more than
        # the total, which the detailed report is for.
        self.guess(likely_right(int(self.read().figure("number"))))

        report = self.tally.end_report()
        self.assertEqual(report.buttons, ["OK", "Cancel"])
        self.hold("F3", lambda: self.box_windows(report.title), "F3 to stop the game")
        first, box = self.wait_for_box(report.title)
        self.check_report(box, report)

        # Cancel shows the same report again, before the game is reset.
        self.click(box.buttons["Cancel"], first)
        second, box = self.wait_for_box(report.title, not_window=first)
        self.check_report(box, report)
        self.assertEqual(self.read().figure("total"), str(self.tally.total), "the total stays up with the report")
        self.answer(box, "OK", second)

        self.wait_until_idle()
        view = self.view
        self.assertEqual({k: view.figure(k) for k in view.figures},
                         {"number": "", "score": "0", "total": "0", "seconds": "60"})
        self.assertEqual(view.lit_rungs, ["000"])
        self.assertEqual(view.showing_markers, [])
        last = [item for item in view.menu_bar_items if item.showing and item.name.strip().startswith("Last")]
        self.assertEqual([item.name for item in last], [self.tally.last_score_caption()])

        # The Last Score item tells the game again.
        self.click(last[0])
        window, box = self.wait_for_box(self.tally.last_score_report().title)
        self.check_report(box, self.tally.last_score_report())
        self.answer(box, "OK", window)

        # The next game starts from nothing; stopped at once, there is nothing
        # it could have scored.
        self.tally = Tally()
        self.start()
        self.check_figures("a second game")
        report = self.tally.end_report()
        self.assertEqual((report.title, report.buttons), ("Score", ["OK"]))
        self.hold("F3", lambda: self.box_windows(report.title), "F3 to stop the second game")
        window, box = self.wait_for_box(report.title)
        self.check_report(box, report)
        self.answer(box, "OK", window)
        self.wait_until_idle()
        self.assertEqual([i.name for i in self.view.menu_bar_items if i.showing][-1], "          Last Score: 0")

    def test_pause_hides_the_number_and_stops_the_clock(self):
        self.start()
        self.guess(likely_right(int(self.read().figure("number"))))
        number = self.view.figure("number")
        self.pause()
        seconds = self.read().figure("seconds")
        # Longer than a tick of the clock, read all along.
        deadline = time.monotonic() + 2.5
        while time.monotonic() < deadline:
            self.assertEqual(self.read().figure("seconds"), seconds, "the clock stands still while paused")
            self.assertFalse(self.view.figures["number"].showing)
            time.sleep(0.2)
        # A guess key while paused is no guess; the resume after it shows it
        # has been read.
        self.tap("Up")
        self.resume()
        self.assertEqual(self.view.figure("number"), number, "the same number after the pause")
        self.wait_for("the clock to run again", lambda v: int(v.figure("seconds")) < int(seconds))
        self.guess(likely_right(int(number)))

        # The report counts what the tally counts: the Up while paused is not
        # among the guesses.
        report = self.tally.end_report()
        self.hold("F3", lambda: self.box_windows(report.title), "F3 to stop the game")
        window, box = self.wait_for_box(report.title)
        self.check_report(box, report)
        self.answer(box, "OK", window)
        self.wait_until_idle()

    def test_about_window_holds_the_main_window_until_escape(self):
        for phase in ("idle", "running"):
            with self.subTest(phase=phase):
                if phase == "running":
                    self.start()
                self.desktop.point_into(self.window)
                self.tap("F5")
                window = wait_until("the About window",
                                    lambda: next(iter(self.desktop.windows_of(self.process.pid, "^About Me$")), None))
                about = wait_until("the About window on the accessibility bus",
                                   lambda: next((b for b in self.game.others() if "K-Team" in b.texts), None))
                self.assertIn("Klimbo!  v1.2", about.texts)
                self.assertEqual(len(about.text_boxes), 2, about.text_boxes)
                self.assertTrue(re.match(r"^https?://\S+$", about.text_boxes[0]), about.text_boxes)
                self.assertTrue(re.match(r"^[^@\s]+@[^@\s]+\.\w+$", about.text_boxes[1]), about.text_boxes)

                view = self.read()
                self.assertFalse(view.frame.enabled, "the main window is disabled behind the About window")
                self.assertEqual([name for name, button in view.buttons.items() if button.enabled], [])
                if phase == "running":
                    # The game goes on behind it.
                    seconds = int(view.figure("seconds"))
                    self.wait_for("the clock to run behind the About window",
                                  lambda v: int(v.figure("seconds")) < seconds)

                self.desktop.point_into(window)
                self.tap("Escape")
                wait_until("the About window to close on Escape",
                           lambda: not self.desktop.windows_of(self.process.pid, "^About Me$"))
                self.wait_for("the main window to take input again", lambda v: v.frame.enabled)
                self.check_phase(phase)

    def test_quitting_asks_first_while_a_game_runs(self):
        self.start()
        number = self.view.figure("number")
        self.hold(("ctrl", "F4"), lambda: self.box_windows("Exit"), "Ctrl+F4 to ask before quitting")
        window, box = self.wait_for_box("Exit")
        self.assertEqual(box.text, "Are you sure you want to exit?")
        self.assertEqual(sorted(box.buttons), ["No", "Yes"])

        self.answer(box, "No", window)
        self.read()
        self.check_phase("running")
        self.assertEqual(self.view.figure("number"), number, "the game goes on where it was")
        seconds = int(self.view.figure("seconds"))
        self.wait_for("the clock to go on", lambda v: int(v.figure("seconds")) < seconds)

        self.hold(("ctrl", "F4"), lambda: self.box_windows("Exit"), "Ctrl+F4 to ask again")
        window, box = self.wait_for_box("Exit")
        self.click(box.buttons["Yes"], window)
        # A report would hold the program open until answered; no box of any
        # kind may come up on the way out.
        def ended():
            titles = [self.desktop.xdotool("getwindowname", w, check=False)
                      for w in self.desktop.windows_of(self.process.pid)]
            self.assertFalse([t for t in titles if t not in ("Klimbo!", "Exit")], "a box on the way out")
            return self.process.poll() is not None
        wait_until("the program to end on Yes", ended, timeout=30)
        self.assertEqual(self.process.returncode, 0)


if __name__ == "__main__":
    game_case.main()
