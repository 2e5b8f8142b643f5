# SPDX-License-Identifier: MIT
"""A game case with the desktop's screen reader listening beside the game,
started once for the class and meeting each test's window anew."""

import game_case
from orca_listener import Orca


class ListeningCase(game_case.GameCase):
    maxDiff = None  # a failing comparison shows everything Orca said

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

    @classmethod
    def tearDownClass(cls):
        cls.orca.stop()
        super().tearDownClass()

    def setUp(self):
        self.opened = self.orca.mark()
        super().setUp()

    def wait_for_the_window(self):
        """Orca meets the new window: its frame, or the button with the focus."""
        self.orca.wait_to_say_something(lambda w: w.startswith(("Klimbo! frame", "Start push button")),
                                        self.opened, "the window", timeout=30)
