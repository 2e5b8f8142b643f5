# SPDX-License-Identifier: MIT
"""The suite's own account of a game, kept from what the player sees.

The next number is hidden, but a guess shows it: after a guess the present
number is the one the guess was judged against. From the numbers before and
after each guess this tally works out what the window must show next and what
the report must say at the end, by the rules of the game as the README tells
them, without asking the program anything.
"""

import copy
from dataclasses import dataclass, field

LINE_BREAK = "\n"  # the report's CR LF, as a message box shows it
TOP_RUNG = 800


@dataclass
class Report:
    title: str
    text: str
    buttons: list
    default: str


@dataclass
class Tally:
    ladder: int = 0
    current: int = 0
    total: int = 0
    could_have: int = 0
    guesses: int = 0
    right: int = 0
    wrong: int = 0
    right_from_higher: int = 0
    wrong_from_higher: int = 0
    marker: str = None  # "Right guess", "Wrong guess" or None
    lit: list = field(default_factory=list)  # rungs lit, once the ladder has been shown

    def guess(self, direction, present, hidden):
        """Higher or Lower from present, judged against the hidden number."""
        right = present < hidden if direction == "Higher" else hidden < present
        # The rung the guess reaches counts towards what could have been
        # banked, right or wrong.
        self.could_have += self.ladder + 100
        self.guesses += 1
        if right:
            self.ladder += 100
            self.current += self.ladder
            self.right += 1
            self.right_from_higher += direction == "Higher"
        else:
            self.current = 0
            self.ladder = 0
            self.wrong += 1
            self.wrong_from_higher += direction == "Higher"
        self.marker = "Right guess" if right else "Wrong guess"
        if self.ladder == TOP_RUNG:
            self.bank()
        self.lit = [rung_name(self.ladder)]
        return right

    def after_guess(self, direction, present, hidden):
        """The tally as it will be once that guess has been made."""
        future = copy.deepcopy(self)
        future.guess(direction, present, hidden)
        return future

    def bank(self):
        self.total += self.current
        self.current = 0
        self.ladder = 0
        self.lit = [rung_name(0)]

    def pause(self):
        self.marker = None

    @property
    def success_rate(self):
        if self.total == 0:
            return 0
        # Rounded half to even, as the report rounds.
        return round(self.total * 100 / self.could_have)

    def _guess_lines(self):
        return (f"Totally you guessed {self.guesses}." + LINE_BREAK
                + f"Out of which {self.right} were Right and {self.wrong} were Wrong." + LINE_BREAK
                + f"Out of Right guesses, {self.right_from_higher} from Higher and "
                  f"{self.right - self.right_from_higher} from Lower." + LINE_BREAK
                + f"Out of Wrong guesses, {self.wrong_from_higher} from Higher and "
                  f"{self.wrong - self.wrong_from_higher} from Lower." + LINE_BREAK)

    def end_report(self):
        """The box that ends the game."""
        if self.could_have != self.total:
            excuse = "Score 0 because you did not Bank Score! " if self.total == 0 else ""
            text = (self._guess_lines()
                    + f"Your score is {self.total} but you could have scored {self.could_have}." + LINE_BREAK
                    + excuse + f"Your success rate is {self.success_rate}%")
            return Report(f"Your score is {self.total}", text, ["OK", "Cancel"], "Cancel")
        if self.could_have == 0:
            return Report("Score", f"Your score is {self.total}. ", ["OK"], "OK")
        return Report("Score", f"Your score is {self.total}." + LINE_BREAK + "Success Rate = 100%", ["OK"], "OK")

    def last_score_report(self):
        """The box the Last Score item shows after the game."""
        text = (self._guess_lines()
                + f"Your score was {self.total} but you could have scored {self.could_have}." + LINE_BREAK
                + f"Your success rate was {self.success_rate}%")
        return Report(f"Your last score was {self.total}", text, ["OK"], "OK")

    def last_score_caption(self):
        # As a screen reader reads it: the mnemonic's ampersand is not read.
        return f"          Last Score: {self.total}"


def rung_name(points):
    return f"{points:03d}"


def status_words(view, prefix=""):
    """The state of the game in words, as the status key, where-am-I and the
    status bar say it, for one reading of the window."""
    seconds = int(view.figure("seconds"))
    rung = int(view.lit_rungs[0]) if view.lit_rungs else 0
    unit = "second" if seconds == 1 else "seconds"
    return (f"{prefix}{seconds} {unit} left. Score {view.figure('score')}. Total {view.figure('total')}. "
            f"Rung {rung}.")
