# SPDX-License-Identifier: MIT
"""A whole game played by ear: the desktop's screen reader runs beside the
game, and after every step what it said is checked against what the window
shows. The player's keys never move the focus to hear any of it."""

import os
import re
import time

import game_case
from orca_listener import Orca

GUESSES = 8
COUNTDOWN = ["5 seconds.", "4 seconds.", "3 seconds.", "2 seconds.", "1 second."]
# Whatever Orca says that has the form of the game's news.
NEWS = re.compile(r"^(Go\. \d\.|Paused\.|Resumed\. \d\.|\d\. (Right|Wrong)\. (Score|Banked\. Total) \d+\."
                  r"|Banked\. Total \d+\.|\d seconds?\.)$")


def likely_right(number):
    return "Up" if number < 5 else "Down"


def likely_wrong(number):
    return "Down" if number < 5 else "Up"


class ListeningTest(game_case.GameCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.orca = Orca(cls.desktop)
        try:
            cls.orca.start()
        except BaseException:
            cls.orca.stop()
            cls.desktop.stop()
            raise
        print(f"    Orca spoke {cls.orca.startup_seconds:.1f} s after it was started", flush=True)

    @classmethod
    def tearDownClass(cls):
        cls.orca.stop()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.news = []  # every piece of news the game must have told, in order

    def hear(self, words, since):
        """Orca says the words after the mark, once."""
        said = self.orca.wait_to_say(words, since)
        self.log(f"Orca: {words!r}")
        self.assertEqual(said.count(words), 1, f"said once: {said}")
        self.news.append(words)
        return said

    # Every pause and resume is heard, the ones a guess makes to show its
    # marker too.
    def pause(self):
        mark = self.orca.mark()
        super().pause()
        self.hear("Paused.", mark)

    def resume(self):
        mark = self.orca.mark()
        super().resume()
        self.hear(f"Resumed. {self.view.figure('number')}.", mark)

    def test_a_game_heard_from_start_to_report(self):
        began = time.monotonic()
        # Only once Orca has met the window do the keys begin.
        self.orca.wait_to_say("Klimbo! frame.", since=0, timeout=30)
        whole_game = self.orca.mark()

        mark = self.orca.mark()
        self.start()
        self.hear(f"Go. {self.view.figure('number')}.", mark)

        banked = False
        for _ in range(GUESSES):
            number = int(self.read().figure("number"))
            # Right guesses up to a score worth banking, then a wrong one
            # whenever the ladder has climbed.
            key = likely_wrong(number) if banked and self.tally.ladder else likely_right(number)
            total_before = self.tally.total
            mark = self.orca.mark()
            right = self.guess(key)
            view = self.view
            words = f"{view.figure('number')}. {'Right' if right else 'Wrong'}."
            if self.tally.total != total_before:
                words += f" Banked. Total {view.figure('total')}."
            else:
                words += f" Score {view.figure('score')}."
            self.hear(words, mark)
            if not banked and self.tally.current >= 300:
                mark = self.orca.mark()
                self.bank()
                self.hear(f"Banked. Total {self.view.figure('total')}.", mark)
                banked = True

        self.pause()
        self.resume()

        # The clock runs out: each of the last five seconds is heard in turn,
        # then the report, which is read as the alert it is.
        report = self.tally.end_report()
        mark = self.orca.mark()
        first, box = self.wait_for_box(report.title, timeout=75)
        self.check_report(box, report)
        # A player answers once the report has been heard.
        first_line = report.text.split("\n")[0]
        said = self.orca.wait_to_say_something(lambda words: first_line in words, mark, f"the report {first_line!r}")
        countdown = [words for words in said if words.endswith((" seconds.", " second."))]
        self.assertEqual(countdown, COUNTDOWN)
        self.answer(box, "OK", first)
        self.wait_until_idle()

        heard = self.orca.utterances()[whole_game:]
        path = os.path.join(self.desktop.output_dir, "heard-game.txt")
        with open(path, "w") as file:
            file.writelines(f"{stamp} {words}\n" for stamp, words in heard)
        self.log(f"a whole game heard in {time.monotonic() - began:.1f} s; {len(heard)} utterances in {path}")
        # Nothing told twice, late or early, and nothing the game did not do.
        self.assertEqual([words for _, words in heard if NEWS.match(words)], self.news + COUNTDOWN)


if __name__ == "__main__":
    game_case.main()
