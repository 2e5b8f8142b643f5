# SPDX-License-Identifier: MIT
"""A whole game played by ear: the desktop's screen reader runs beside the
game, and after every step what it said is checked against what the window
shows. The player's keys never move the focus to hear any of it."""

import re
import time

import game_case
from testdesktop import wait_until
from orca_listener import Orca
from tally import status_words
from speech_server import SpeechServer

GUESSES = 8
COUNTDOWN = ["5 seconds.", "4 seconds.", "3 seconds.", "2 seconds.", "1 second."]
# Whatever Orca says that has the form of the game's news.
NEWS = re.compile(r"^(Go\. \d\.|Paused\.|Resumed\. \d\.|\d\. (Right|Wrong)\. (Score|Banked\. Total) \d+\."
                  r"|Banked\. Total \d+\.|\d seconds?\.)$")
# One guess's news.
GUESSED = re.compile(r"^\d\. (Right|Wrong)\. Score \d+\.$")
BURST = 6
# What Orca says of the keys themselves: it echoes Space and the function
# keys, not the arrows.
KEY_ECHOES = {"space", "F1", "F2", "F3", "F4"}
# Two guesses this far apart (seconds from key to key): quicker than the
# game lets news settle, about the time it takes Orca to fetch the words, and
# slower than both, but all far quicker than the voice.
TWO_KEY_SPACINGS = [0.03, 0.1, 0.3]
# Keys the game takes as shortcuts, which the toolkit does not pass on to a
# screen reader by itself, and what the game then says.
SHORTCUTS = [("F4", "Paused."), ("alt+p", "Paused.")]
# Orca's flat review keys (desktop layout): the line above, this line, the
# line below, and leaving flat review.
REVIEW_LINE_ABOVE, REVIEW_LINE, REVIEW_LINE_BELOW, REVIEW_LEAVE = "KP_Home", "KP_Up", "KP_Page_Up", "KP_Subtract"
# More than the window has lines.
REVIEW_LINES = 20


def unechoed(said):
    """What Orca said, less its echo of the keys pressed."""
    return [words for words in said if words.strip() not in KEY_ECHOES]


def likely_right(number):
    return "Up" if number < 5 else "Down"


def likely_wrong(number):
    return "Down" if number < 5 else "Up"


class ListeningTest(game_case.GameCase):
    maxDiff = None  # a failing comparison shows everything Orca said

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Orca speaks through a voice that takes as long as a real one, so
        # that speech can queue up or be cut short as a player hears it.
        cls.voice = SpeechServer(cls.desktop)
        cls.orca = Orca(cls.desktop, speech=cls.voice)
        try:
            cls.voice.start()
            cls.orca.start()
        except BaseException:
            cls.orca.stop()
            cls.voice.stop()
            cls.desktop.stop()
            raise
        print(f"    Orca spoke {cls.orca.startup_seconds:.1f} s after it was started", flush=True)

    @classmethod
    def tearDownClass(cls):
        cls.orca.stop()
        cls.voice.stop()
        super().tearDownClass()

    def setUp(self):
        # Orca meets each test's window anew.
        self.opened = self.orca.mark()
        super().setUp()
        self.news = []  # every piece of news the game must have told, in order
        # Orca names the window, or only the focused button once it has
        # reviewed an earlier window flat.
        self.orca.wait_to_say_something(lambda words: words in ("Klimbo! frame.", "Start push button."),
                                        self.opened, "the window or its focused button", timeout=30)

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
        whole_game = self.orca.mark()
        brailled, kept = len(self.orca.brailled()), len(self.orca.past_messages())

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
        first, box = self.wait_for_box(report.title, timeout=game_case.GAME_SECONDS + 15)
        self.check_report(box, report)
        # A player answers once the report has been heard.
        first_line = report.text.split("\n")[0]
        said = self.orca.wait_to_say_something(lambda words: first_line in words, mark, f"the report {first_line!r}")
        countdown = [words for words in said if words.endswith((" seconds.", " second."))]
        self.assertEqual(countdown, COUNTDOWN)
        self.answer(box, "OK", first)
        self.wait_until_idle()

        heard, path = self.orca.keep_heard(whole_game, "heard-game.txt")
        self.log(f"a whole game heard in {time.monotonic() - began:.1f} s; {len(heard)} utterances in {path}")
        # Nothing told twice, late or early, and nothing the game did not do.
        said = [words for _, words in heard]
        self.assertEqual([words for words in said if NEWS.match(words)], self.news + COUNTDOWN)
        # From the start to the report Orca says nothing else at all: no key
        # the player pressed moved the focus to something it would announce.
        game = said[said.index(self.news[0]):said.index(next(w for w in said if w.startswith("alert ")))]
        self.assertEqual(unechoed(game), self.news + COUNTDOWN)
        # Each piece of news reached the braille display and Orca's list of
        # past messages, word for word.
        braille = self.orca.brailled()[brailled:]
        past = self.orca.past_messages()[kept:]
        self.log(f"braille: {braille}")
        self.log(f"past messages: {past}")
        self.assertEqual([line for line in braille if NEWS.match(line)], self.news + COUNTDOWN)
        self.assertEqual(past, self.news + COUNTDOWN)

        # The help is read as the alert it is, as it was before the game spoke.
        mark = self.orca.mark()
        self.hold("F1", lambda: self.box_windows("Help"), "F1 for the help")
        window, box = self.wait_for_box("Help")
        first_line = box.text.split("\n")[0]
        self.orca.wait_to_say_something(lambda words: first_line in words, mark, f"the help {first_line!r}")
        self.answer(box, "OK", window)

    def test_keys_faster_than_speech(self):
        self.start()
        self.hear(f"Go. {self.view.figure('number')}.", self.opened)
        mark = self.orca.mark()
        # A burst of guesses, a key every 60 ms: quicker than speech, and
        # quicker than the game lets its news settle.
        burst = []
        for key in ["Up", "Down"] * (BURST // 2):
            burst += ["keydown", key, "sleep", "0.03", "keyup", key, "sleep", "0.03"]
        began = time.monotonic()
        self.desktop.xdotool(*burst)
        self.log(f"{BURST} keys sent in {time.monotonic() - began:.2f} s")

        # What the window shows once the burst is over is the last news heard.
        def newest():
            view = self.read()
            right = view.showing_markers == ["Right guess"]
            return f"{view.figure('number')}. {'Right' if right else 'Wrong'}. Score {view.figure('score')}."

        def newest_heard():
            words = newest()
            return words if words in self.orca.said_since(mark) else None
        last = wait_until("the newest news to be heard", newest_heard, timeout=10)
        time.sleep(1)  # anything stale would have come by now
        said = unechoed(self.orca.said_since(mark))
        self.log(f"Orca: {said}")
        self.assertEqual(said[-1], last, "the newest news is the last heard")
        self.assertEqual(newest(), last, "the window has not moved on since")
        # Nothing but guesses' news, each whole: no half-merged words and no
        # control the focus went to.
        self.assertTrue(all(GUESSED.match(words) for words in said), said)
        self.assertLess(len(said), BURST, "news quicker than speech is merged")

        self.stop_and_count_the_guesses(BURST)

    def test_keys_held_back_by_a_stalled_screen_reader_all_count(self):
        self.start()
        self.hear(f"Go. {self.view.figure('number')}.", self.opened)
        # A player's presses, each held 40 ms, while Orca answers nothing:
        # the toolkit holds each key back until Orca answers or it gives up
        # waiting, and then they all come at once.
        keys = []
        for key in ["Up", "Down"] * (BURST // 2):
            keys += ["keydown", key, "sleep", "0.04", "keyup", key, "sleep", "0.04"]
        with self.orca.stalled():
            self.desktop.xdotool(*keys)
            time.sleep(1)
        self.stop_and_count_the_guesses(BURST)

    def stop_and_count_the_guesses(self, guesses):
        """Stops the game: the report counts every key pressed as a guess
        played."""
        mark = self.orca.mark()
        reports = "(Your score is 0|Score)"
        self.hold("F3", lambda: self.box_windows(reports), "F3 to stop the game")
        window = next(iter(self.box_windows(reports)))
        box = wait_until("the report on the accessibility bus",
                         lambda: next((b for b in self.game.others() if b.buttons), None))
        if box.title == "Score":
            self.log("every guess was wrong: the report does not count them")
        else:
            self.assertIn(f"Totally you guessed {guesses}.", box.text)
        first_line = box.text.split("\n")[0]
        self.orca.wait_to_say_something(lambda words: first_line in words, mark, f"the report {first_line!r}")
        self.answer(box, "OK", window)
        self.wait_until_idle()

    def newest_news(self):
        """What the window shows after a guess, as its news says it."""
        view = self.read()
        right = view.showing_markers == ["Right guess"]
        return f"{view.figure('number')}. {'Right' if right else 'Wrong'}. Score {view.figure('score')}."

    def test_two_quick_guesses_end_on_the_newest_news(self):
        self.start()
        self.hear(f"Go. {self.view.figure('number')}.", self.opened)
        for spacing in TWO_KEY_SPACINGS:
            with self.subTest(spacing=spacing):
                self.two_quick_guesses(spacing)

    def two_quick_guesses(self, spacing):
        wait_until("the voice to fall quiet", self.voice.quiet, timeout=15)
        heard_before = len(self.voice.utterances())
        mark = self.orca.mark()
        first_key = time.time()
        self.desktop.xdotool("keydown", "Up", "sleep", "0.02", "keyup", "Up")
        time.sleep(max(0.0, first_key + spacing - time.time()))
        last_key = time.time()
        self.desktop.xdotool("keydown", "Down", "sleep", "0.02", "keyup", "Down")
        time.sleep(0.5)  # the game has long taken both keys
        words = self.newest_news()

        def heard_whole():
            voice = self.voice.utterances()[heard_before:]
            return voice if voice and voice[-1].words == words and voice[-1].whole and self.voice.quiet() else None
        voice = wait_until(f"the voice to end on {words!r}", heard_whole, timeout=15)
        self.assertEqual(self.newest_news(), words, "the window has not moved on since")
        self.log(f"keys {last_key - first_key:.3f} s apart; Orca said {self.orca.said_since(mark)}")
        for utterance in voice:
            ended = f"ended {utterance.end - last_key:+.2f} s" if utterance.whole else "cut short"
            self.log(f"  voice {utterance.words!r}: began {utterance.start - last_key:+.2f} s, {ended}")
        # The last words heard are the window's, and nothing older was still
        # heard to its end once the newer key was down.
        stale = [u.words for u in voice if u.whole and u.end > last_key and u.words != words]
        self.assertEqual(stale, [], f"stale news heard in full after the last key; the window says {words!r}")

    def test_a_shortcut_cuts_stale_speech_short(self):
        self.start()
        self.hear(f"Go. {self.view.figure('number')}.", self.opened)
        for key, words in SHORTCUTS:
            with self.subTest(key=key):
                self.shortcut_during_speech(key, words)

    def shortcut_during_speech(self, key, words):
        wait_until("the voice to fall quiet", self.voice.quiet, timeout=15)
        heard_before = len(self.voice.utterances())
        mark = self.orca.mark()
        self.desktop.xdotool("key", "Up")

        def guess_news_begun():
            return any(GUESSED.match(u.words) for u in self.voice.utterances()[heard_before:])
        wait_until("the guess's news to begin", guess_news_begun, timeout=10)
        pressed = time.time()
        self.desktop.xdotool("key", key)

        def heard_whole():
            voice = self.voice.utterances()[heard_before:]
            return voice if voice and voice[-1].words == words and voice[-1].whole and self.voice.quiet() else None
        voice = wait_until(f"the voice to end on {words!r}", heard_whole, timeout=15)
        self.log(f"{key}: Orca said {self.orca.said_since(mark)}")
        for utterance in voice:
            ended = f"ended {utterance.end - pressed:+.2f} s" if utterance.whole else "cut short"
            self.log(f"  voice {utterance.words!r}: began {utterance.start - pressed:+.2f} s, {ended}")
        stale = [u.words for u in voice if GUESSED.match(u.words) and u.whole and u.end > pressed]
        self.assertEqual(stale, [], f"the guess's news ran on after {key}")
        # Back to the game for the next key.
        mark = self.orca.mark()
        self.hold("F4", lambda: "Pause" in self.read().buttons, "F4 to resume")
        self.orca.wait_to_say_something(lambda said: said.startswith("Resumed."), mark, "the game resumed")

    def test_flat_review_holds_the_whole_window(self):
        self.start()
        self.hear(f"Go. {self.view.figure('number')}.", self.opened)
        # A guess, so that a rung is lit.
        mark = self.orca.mark()
        self.guess(likely_right(int(self.view.figure("number"))))
        self.orca.wait_to_say_something(GUESSED.match, mark, "the guess's news")
        # The focus on a button inside one of the frames.
        self.desktop.xdotool("key", "Tab")
        time.sleep(1)
        # Orca takes its review of the window when the review begins.
        began = [self.read()]
        for _ in range(REVIEW_LINES):
            self.desktop.xdotool("key", REVIEW_LINE_ABOVE)
            time.sleep(0.2)
            if len(began) == 1:
                began.append(self.read())
        time.sleep(1)
        mark = self.orca.mark()
        self.desktop.xdotool("key", REVIEW_LINE)
        time.sleep(0.3)
        for _ in range(REVIEW_LINES):
            self.desktop.xdotool("key", REVIEW_LINE_BELOW)
            time.sleep(0.3)
        time.sleep(1)
        said = self.orca.said_since(mark)
        # Orca keeps reviewing until told to stop, in the next test's window too.
        left = self.orca.mark()
        self.desktop.xdotool("key", REVIEW_LEAVE)
        self.orca.wait_to_say("Leaving flat review.", left)
        time.sleep(1)
        lines = []
        for line in said:
            if not lines or lines[-1] != line:
                lines.append(line)
        view = self.read()
        self.log(f"flat review, top to bottom: {lines}")
        # From the menu bar to the line of shortcut keys, the whole window,
        # with each score's caption and figure on one line, then the status
        # bar in the corner below, with the state as it was.
        self.assertEqual(lines[0], "Guess Help", "the menu bar first")
        self.assertEqual(lines[-2], "Shortcut Keys: Higher = Up, Lower = Down, Bank Score! = Space")
        self.assertIn(lines[-1], {status_words(reading) for reading in began}, "the state as the review began, last")
        self.assertIn(f"Current Score :  {view.figure('score')}", lines)
        self.assertTrue(any(line.endswith(f"Total Score :  {view.figure('total')}") for line in lines), lines)
        self.assertTrue(any(line.startswith("Higher ") for line in lines), lines)
        words = " ".join(lines).replace(",", "").split()
        for rung in view.rung_figures:
            self.assertIn(rung, words, "every rung of the ladder")
        # The lit rung says so, as its colour does.
        self.assertTrue(any(f"{view.lit_rungs[0]}, lit" in line for line in lines), lines)


if __name__ == "__main__":
    game_case.main()
