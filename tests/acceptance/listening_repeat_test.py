# SPDX-License-Identifier: MIT
"""News with the same words as the news before it is heard again. A wrong
guess after a wrong guess that draws the present number once more leaves the
window as it was and tells the same words, "7. Wrong. Score 0.", a second
time: it is a second piece of news, and a player who heard nothing would
think the key was lost. The game cannot be told what to draw, so the test
guesses, game after game, until chance has brought such repeats, each guess
only once its news has been heard, with the window read after each."""

import re
import signal
import time

import game_case
import listening_case
from testdesktop import wait_until

# The news of one guess, or of one that reached the top rung and banked.
GUESSED = re.compile(r"^\d\. (Right|Wrong)\. (Score|Banked\. Total) \d+\.$")
# Repeats to see before the test is done; fewer pass once the time is up,
# none fails.
REPEATS_WANTED = 2
# The guessing allowed in all, far more than passing takes. Guessed the
# likely-wrong way, a guess is wrong 78 times in 100: the present number is
# as likely to be any of the ten, and each other number is drawn 11 times in
# 100, the present one once (a draw and its one retry both equal to it). A
# guess repeats the one before when it draws the present number after a
# wrong guess: 0.78 * 0.01, once in 128 guesses. This test guesses about 5
# times a second, some 250 guesses a game with the report between, so two
# repeats take a minute or two. None at all in GUESSING_SECONDS, some 2000
# guesses, comes (1 - 0.0078) ** 2000, about once in 6 million runs; at half
# the pace, on a loaded machine, once in 2,500.
GUESSING_SECONDS = 480
# Guessing stops before the clock's countdown, whose words would merge with
# a guess's news.
LAST_GUESS_SECONDS = 7
# How long a guess's news may take to be heard: far longer than it does.
HEARD_WITHIN = 5
# Utterances logged from before the guess a repeat repeats.
LOGGED_BEFORE = 2


def likely_wrong(number):
    return "Down" if number < 5 else "Up"


class ListeningRepeatTest(listening_case.ListeningCase):
    def setUp(self):
        super().setUp()
        # This test plays many games, not one.
        limit = GUESSING_SECONDS + 3 * game_case.GAME_SECONDS
        signal.signal(signal.SIGALRM, game_case.overdue(self.id(), limit))
        signal.alarm(limit)
        self.wait_for_the_window()

    def news_heard(self, since):
        return [words for words in self.orca.said_since(since) if GUESSED.match(words)]

    def news_shown(self, view, banked):
        """The words the window's figures say a guess told."""
        right = view.showing_markers == ["Right guess"]
        words = f"{view.figure('number')}. {'Right' if right else 'Wrong'}."
        if banked:
            return words + f" Banked. Total {view.figure('total')}."
        return words + f" Score {view.figure('score')}."

    def guess_by_ear(self, key):
        """Holds the key until the guess's news is heard, as the only sign a
        guess that draws the same number again gives; returns the window's
        reading after it, the words it shows and the mark before the key."""
        present = int(self.view.figure("number"))
        total = self.tally.total
        mark = self.orca.mark()
        self.desktop.key_down(key)
        try:
            deadline = time.monotonic() + HEARD_WITHIN
            while not self.news_heard(mark) and time.monotonic() < deadline:
                time.sleep(0.02)
        finally:
            self.desktop.key_up(key)
        view = self.read()
        hidden = int(view.figure("number"))
        self.tally.guess(game_case.GUESS_KEYS[key], present, hidden)
        self.check_figures(f"after {key} from {present} to {hidden}")
        return view, self.news_shown(view, self.tally.total != total), mark

    def test_the_same_news_twice_is_heard_twice(self):
        whole = self.orca.mark()
        began = time.monotonic()
        repeats, guesses, games = 0, 0, 0
        while repeats < REPEATS_WANTED and time.monotonic() - began < GUESSING_SECONDS:
            games += 1
            self.start()
            view, last_words, last_mark = self.view, None, None
            while int(view.figure("seconds")) >= LAST_GUESS_SECONDS and repeats < REPEATS_WANTED:
                view, words, mark = self.guess_by_ear(likely_wrong(int(view.figure("number"))))
                guesses += 1
                if words == last_words:
                    # The window shows nothing new: only the news says the
                    # guess was played, once for each of the two guesses.
                    repeats += 1
                    self.log(f"repeat {repeats}, guess {self.tally.guesses} of game {games}; Orca said:")
                    for stamp, said in self.orca.utterances()[max(0, last_mark - LOGGED_BEFORE):]:
                        self.log(f"    {stamp} {said!r}")
                    self.assertEqual(self.news_heard(last_mark), [words, words],
                                     f"guess {self.tally.guesses} of game {games} drew {view.figure('number')} "
                                     f"again after a wrong guess: the window shows the news of the guess before, "
                                     f"{words!r}, and Orca must say it once for each guess")
                else:
                    self.assertEqual(self.news_heard(mark), [words], "the guess's news, once, as the window shows it")
                last_words, last_mark = words, mark
            self.stop_and_check_report()
        elapsed = time.monotonic() - began
        self.log(f"{repeats} repeats in {guesses} guesses, {games} games, {elapsed:.0f} s "
                 f"({guesses / elapsed:.1f} guesses a second)")
        self.orca.keep_heard(whole, "heard-repeats.txt")
        if repeats < REPEATS_WANTED:
            self.log(f"only {repeats} of the {REPEATS_WANTED} repeats wanted came in {GUESSING_SECONDS} s")
        self.assertGreater(repeats, 0, f"no guess drew the present number again after a wrong guess in {guesses} "
                           f"guesses over {elapsed:.0f} s, {games} games; at one in 128 guesses chance hardly ever "
                           f"brings that: does the game still draw the present number again?")

    def stop_and_check_report(self):
        """Stops the game: the report counts every guess played, the ones
        the window never showed too."""
        report = self.tally.end_report()
        self.hold("F3", lambda: self.box_windows(report.title), "F3 to stop the game")
        window, box = self.wait_for_box(report.title)
        self.check_report(box, report)
        self.answer(box, "OK", window)
        self.wait_until_idle()
        self.tally = type(self.tally)()


if __name__ == "__main__":
    game_case.main()
