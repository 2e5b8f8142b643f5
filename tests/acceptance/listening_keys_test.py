# SPDX-License-Identifier: MIT
"""The game's keys played by ear with the desktop's screen reader: after a
Tab has put the focus on a button, each game key is one action, heard as its
news alone; the status key and the screen reader's where-am-I say the state
of the window as it is at that moment, read over the accessibility bus."""

import re
import subprocess
import time

import game_case
import listening_case
from testdesktop import wait_until
from tally import status_words

NEWS = re.compile(r"^(Go\. \d\.|\d\. (Right|Wrong)\. (Score|Banked\. Total) \d+\.|Banked\. Total \d+\.)$")
STATUS = re.compile(r"(No game running\. |Paused\. )?\d+ seconds? left\. Score \d+\. Total \d+\. Rung \d+\.")
KEY_ECHOES = {"space"}
STATUS_BAR_COMMAND = ["keydown", "Insert", "key", "KP_Enter", "KP_Enter", "keyup", "Insert"]
COUNTDOWN = ["5 seconds.", "4 seconds.", "3 seconds.", "2 seconds.", "1 second."]
# Keys that walk a menu, and what Orca says of the item each one reaches.
MENU_CASES = [(["key", "alt+e"], "Help F1."), (["key", "Down"], "About F5.")]
# News and the box it causes, pressed together: the news is heard first.
# (what, keys, the news heard, the box's title, its answer)
NEWS_BEFORE_BOX = [
    ("a bank, then Stop", ["key", "space", "key", "F3"], "Banked. Total {total}.", "(Your score is [0-9]+|Score)",
     "OK"),
    ("Ctrl+Q", ["key", "ctrl+q"], "Paused.", "Exit", "No"),
]
# After a Tab from the window, the focus is on this button; each case is a
# game key pressed there.
TAB_CASES = [("Up", "Higher"), ("Down", "Lower"), ("space", "bank"), ("Down", "Lower"), ("Up", "Higher")]


def unechoed(said):
    return [words for words in said if words.strip() not in KEY_ECHOES]


class ListeningKeysTest(listening_case.ListeningCase):
    def setUp(self):
        super().setUp()
        self.wait_for_the_window()

    def focused_button(self):
        view = self.read()
        focused = game_case.screen_reader.pyatspi.STATE_FOCUSED
        return next((name for name, button in view.buttons.items() if focused in button.states), None)

    def heard_status(self, keys, what, prefix=""):
        """Presses keys and returns what Orca said that has the status's
        form, checked against the window read just before and just after."""
        before = self.read()
        mark = self.orca.mark()
        self.desktop.xdotool(*keys)
        said = self.orca.wait_to_say_something(lambda w: STATUS.search(w) or "Game over" in w, mark, what)
        after = self.read()
        words = next(w for w in said if STATUS.search(w) or "Game over" in w)
        self.log(f"{what}: Orca said {said!r}")
        expected = {status_words(before, prefix), status_words(after, prefix)}
        found = STATUS.search(words)
        self.assertIn(found.group(0) if found else words, expected, f"{what}, with the window at {after.summary()}")
        return said

    def test_a_whole_game_with_tab(self):
        whole = self.orca.mark()
        mark = self.orca.mark()
        self.start()
        self.orca.wait_to_say(f"Go. {self.view.figure('number')}.", mark)
        mark = self.orca.mark()
        self.tap("Tab")
        focused = wait_until("the focus on a button after Tab", self.focused_button)
        self.orca.wait_to_say_something(lambda w: focused in w, mark, f"the focus on {focused}")
        self.log(f"Tab: the focus on {focused}; Orca said {self.orca.said_since(mark)!r}")
        for key, action in TAB_CASES:
            with self.subTest(key=key, focused=focused):
                if self._guess_could_pass_unseen():
                    # The suite's pause, so that the guess shows; a pause
                    # rests the focus off the buttons, and Tab puts it back.
                    self.pause_and_resume()
                    self.tap("Tab")
                    wait_until("the focus back on a button", lambda: self.focused_button() == focused)
                mark = self.orca.mark()
                if action == "bank":
                    if self.tally.current == 0:
                        continue
                    self.bank()
                else:
                    self.guess(key)
                time.sleep(0.6)  # any second action would be heard by now
                said = unechoed(self.orca.said_since(mark))
                self.log(f"{key} on {focused}: Orca said {said!r}")
                self.assertEqual(self.focused_button(), focused, "the focus stays where Tab put it")
                self.assertTrue(said and all(NEWS.match(w) for w in said), f"only the game's news: {said}")
                self.assertTrue(self.read().button("Stop").enabled, "the game runs on")

        self.heard_status(["key", "F6"], "the status key while running")
        # Where-am-I on a button names the button; where the focus rests it
        # says the state (the other test).
        mark = self.orca.mark()
        self.tap("KP_Enter")
        said = self.orca.wait_to_say_something(lambda w: "Higher" in w or "Lower" in w, mark, "where-am-I")
        self.log(f"where-am-I on {focused}: Orca said {said!r}")
        reports = "(Your score is [0-9]+|Score)"
        mark = self.orca.mark()
        self.hold("F3", lambda: self.box_windows(reports), "F3 to stop the game")
        window = next(iter(self.box_windows(reports)))
        box = wait_until("the report on the accessibility bus",
                         lambda: next((b for b in self.game.others() if b.buttons), None))
        first_line = box.text.split("\n")[0]
        self.orca.wait_to_say_something(lambda w: first_line in w, mark, f"the report {first_line!r}")
        if box.title != "Score":
            mark = self.orca.mark()
            self.tap("F6")
            said = self.orca.wait_to_say_something(lambda w: w.startswith("Game over."), mark, "the report's score")
            self.assertIn(f"Game over. {box.title}.", said)
        self.answer(box, "OK", window)
        self.wait_until_idle()
        heard, _ = self.orca.keep_heard(whole, "heard-game-with-tab.txt")
        self.log(f"a whole game with Tab: {[w for _, w in heard]!r}")

    def test_status_key_and_where_am_i_at_each_moment(self):
        # Each moment of a game, and how it is reached; the focus rests where
        # the game puts it, off the buttons.
        moments = [("idle", [], "No game running. "), ("running", ["F2"], ""), ("paused", ["F4"], "Paused. ")]
        for moment, keys, prefix in moments:
            with self.subTest(moment=moment):
                for key in keys:
                    self.hold(key, lambda: True, key)
                    time.sleep(0.8)
                self.heard_status(["key", "F6"], f"the status key {moment}", prefix)
                if moment != "idle":
                    self.heard_status(["key", "KP_Enter"], f"where-am-I {moment}", prefix)
                # Orca's status-bar command holds Orca's own modifier; the
                # second press of the key is the command.
                self.heard_status(STATUS_BAR_COMMAND, f"the status-bar command {moment}", prefix)


    def test_menu_items_say_their_shortcuts(self):
        # Once the window has settled in front: a menu opened while the
        # window manager is still activating the new window closes again.
        time.sleep(1.5)
        for keys, words in MENU_CASES:
            with self.subTest(keys=keys):
                mark = self.orca.mark()
                self.desktop.xdotool(*keys)
                said = self.orca.wait_to_say(words, mark)
                self.log(f"{' '.join(keys[1::2])}: Orca said {said!r}")
        self.desktop.xdotool("key", "Escape", "key", "Escape")

    def test_news_comes_before_its_box(self):
        for what, keys, news, title, answer in NEWS_BEFORE_BOX:
            with self.subTest(what=what):
                if not self.read().button("Stop").enabled:
                    self.start()
                while self.tally.current == 0:
                    number = int(self.read().figure("number"))
                    self.guess("Up" if number < 5 else "Down")
                mark = self.orca.mark()
                self.desktop.xdotool(*keys)
                window = wait_until(f"a box titled {title!r}", lambda: next(iter(self.box_windows(title)), None))
                box = wait_until("the box on the accessibility bus",
                                 lambda: next((b for b in self.game.others() if b.buttons), None))
                first_line = box.text.split("\n")[0]
                said = self.orca.wait_to_say_something(lambda w: first_line in w, mark, f"the box {first_line!r}")
                words = news.format(total=self.tally.current + self.tally.total)
                said = self.orca.wait_to_say(words, mark) if words not in said else said
                self.log(f"{what}: Orca said {said!r}")
                box_at = next(i for i, w in enumerate(said) if first_line in w)
                self.assertLess(said.index(words), box_at, f"{words!r} before the box: {said}")
                self.answer(box, answer, window)
                if answer == "OK":
                    self.tally = type(self.tally)()
                    self.wait_until_idle()



class ListeningAwayTest(ListeningKeysTest):
    """A game that runs out while the player is in another program. Played
    where the window manager leaves the keyboard where it is when a window
    opens: evilwm gives it to every new window, whoever asks."""

    def test_a_time_out_behind_another_program(self):
        # Another program's window in front of the game, under the pointer
        # of a focus-follows-mouse desktop: the game runs out behind it.
        self.start()
        other = self.desktop.spawn(["xmessage", "-geometry", "400x200+0+0", "another program"],
                                   log_name="other-program")
        self.addCleanup(lambda: (other.terminate(), other.wait()))
        other_window = wait_until("the other program's window",
                                  lambda: next(iter(self.desktop.windows_of(None, "^xmessage$")), None), timeout=15)
        self.desktop.point_into(other_window, 20, 20)
        mark = self.orca.mark()
        report = "(Your score is [0-9]+|Score)"
        window = wait_until("the report", lambda: next(iter(self.box_windows(report)), None), timeout=75)
        time.sleep(1.0)
        said = self.orca.said_since(mark)
        self.log(f"while in another program: Orca said {said!r}")
        self.log(f"focus on {self.desktop.focused_window()}: other {other_window}, game {self.window}, report {window}")
        self.assertEqual(self.desktop.focused_window(), other_window, "the other program keeps the keyboard")
        self.assertEqual([w for w in said if w in COUNTDOWN or NEWS.match(w)], [], "no news from the game")
        state = subprocess.run(["xprop", "-id", str(window), "_NET_WM_STATE"], env=self.desktop.env,
                               capture_output=True, text=True).stdout
        self.log(f"the report's window state: {state.strip()}")
        self.assertIn("_NET_WM_STATE_DEMANDS_ATTENTION", state, "the report asks for attention")
        # Typed into the other program, the keys do not answer the report.
        self.desktop.xdotool("type", "xyz")
        self.desktop.xdotool("key", "Return")
        time.sleep(0.5)
        self.assertIn(window, self.box_windows(report), "the report is still up")
        # Gone to, the report takes its answer and the game is idle again.
        box = wait_until("the report on the accessibility bus",
                         lambda: next((b for b in self.game.others() if b.buttons), None))
        # A player goes to it with a click.
        self.answer(box, "OK", window)
        self.wait_until_idle()



# The cases of the class above are its own, not a second run of the others.
for _name in [n for n in dir(ListeningKeysTest) if n.startswith("test_")]:
    setattr(ListeningAwayTest, _name, None)


if __name__ == "__main__":
    game_case.main()
