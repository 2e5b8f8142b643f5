# SPDX-License-Identifier: MIT
"""Whatever the desktop's sound server does in a game's last seconds, the
game keeps its second: the clock ticks a second apart, keys act at once and
the report comes on time. The server hangs before the last five seconds,
hangs during them, or is killed and started again.

Run by ctest with KLIMBO_GAME naming the game; one test per fault with -k.
"""
import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "acceptance"))

import game_case  # noqa: E402
import sound_server  # noqa: E402
from testdesktop import stop_process  # noqa: E402

# How late a tick may be seen: the readings between two ticks take their
# own time. A server's hang holds a sound client for many seconds.
TICK_SLACK = 0.8
# What a loaded machine may add to the game's length, from F2 to the report.
REPORT_SLACK = 3.0


class SoundServerFaults(game_case.GameCase):

    def setUp(self):
        scratch = os.path.join(self.desktop.scratch, self._testMethodName)
        self.server_home = os.path.join(scratch, "home")
        self.server_log = os.path.join(self.desktop.output_dir, f"{self._testMethodName}-sound-server.log")
        self.server = sound_server.start(self.desktop, self.server_home, self.server_log)
        self.addCleanup(self.stop_servers)
        self.servers = [self.server]
        super().setUp()

    def stop_servers(self):
        for server in self.servers:
            if server.poll() is None:
                os.kill(server.pid, signal.SIGCONT)
            stop_process(server)
            self.desktop.forget(server)

    def hang(self):
        self.log("the sound server hangs")
        os.kill(self.server.pid, signal.SIGSTOP)

    def kill(self):
        self.log("the sound server is killed")
        os.kill(self.server.pid, signal.SIGKILL)
        self.server.wait(10)

    def restart(self):
        self.log("the sound server starts again")
        self.server = sound_server.start(self.desktop, self.server_home, self.server_log + ".again")
        self.servers.append(self.server)

    def play_to_the_report(self, faults):
        """Plays a game to its time-out, doing faults[seconds] when the clock
        first shows that many seconds or fewer, and a guess with 2 left."""
        started = time.monotonic()
        self.start()
        clock = self.view.figures["seconds"].accessible
        ticks = []  # (when first seen, seconds shown)
        pending = dict(faults)
        key_delay = None
        # The report's title follows the guesses made.
        while not self.box_windows(self.tally.end_report().title):
            self.assertLess(time.monotonic() - started, game_case.GAME_SECONDS + 30,
                            f"no report; the clock showed {[(round(t - started, 1), s) for t, s in ticks[-6:]]}")
            shown = clock.name
            # A game that does not answer the screen reader shows no tick.
            seconds = int(shown) if shown.isdigit() else ticks[-1][1]
            if not ticks or ticks[-1][1] != seconds:
                ticks.append((time.monotonic(), seconds))
            for at in [at for at in pending if seconds <= at]:
                pending.pop(at)()
            if key_delay is None and seconds <= 2:
                before = time.monotonic()
                self.guess("Up")
                key_delay = time.monotonic() - before
            time.sleep(0.05)
        report_after = time.monotonic() - started

        # Each tick is where a clock started at the first one would put it.
        first_time, first_seconds = ticks[0]
        late = [(seconds, round(when - first_time - (first_seconds - seconds), 2)) for when, seconds in ticks]
        gaps = [round(b[0] - a[0], 2) for a, b in zip(ticks, ticks[1:])]
        self.log(f"report {report_after:.1f} s after F2; a key acted in {key_delay:.2f} s; "
                 f"the longest tick {max(gaps):.2f} s; ticks late by {late[-8:]}")
        self.assertFalse(pending, "the clock never reached the faults")
        self.assertLessEqual(max(l for _, l in late), TICK_SLACK, f"a tick came late: {late}")
        self.assertLess(key_delay, 1.0, "a key waited")
        self.assertLess(report_after, game_case.GAME_SECONDS + REPORT_SLACK, "the report was late")
        report = self.tally.end_report()
        window, box = self.wait_for_box(report.title)
        self.check_report(box, report)
        self.answer(box, "OK", window)
        self.wait_until_idle()

    def test_hung_before_the_last_five_seconds(self):
        self.play_to_the_report({8: self.hang})

    def test_hung_during_the_last_five_seconds(self):
        self.play_to_the_report({3: self.hang})

    def test_killed_and_started_again(self):
        self.play_to_the_report({7: self.kill, 4: self.restart})


if __name__ == "__main__":
    game_case.main()
