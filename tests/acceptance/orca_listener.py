# SPDX-License-Identifier: MIT
"""The desktop's screen reader, Orca, running beside the game with no sound.

Orca writes every utterance into its debug file as a line
    HH:MM:SS.micro - SPEECH OUTPUT: 'words'
whether or not a speech server is there to say it; without one it says "not
available" once and carries on. It runs on the test desktop's own session
bus, where it finds the desktop's accessibility bus as any desktop program
does, with a home and a preferences folder of its own, so runs side by side
never share settings or caches. (Started by hand, that is
    orca --replace --debug-file FILE -u PREFS_DIR
but see LAUNCHER below for why the suite does not.)
"""

import contextlib
import os
import re
import shutil
import signal
import tempfile
import time

from testdesktop import require, stop_process, wait_until

# An utterance of several lines goes on in lines indented by 18 spaces; the
# voice it was said in follows the closing quote (after a space for an echoed
# key; in a list for flat review).
SPEECH = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '")
ENDING = re.compile(r"'(?: voice=\w+)? ?(?:\[?\{[^\n]*\}\]?)?$")
CONTINUATION = " " * 18

# Orca keeps its debug file block-buffered: whole seconds of speech would
# wait in memory and the end would be lost when it is stopped. Its start-up
# customisations, read from the preferences folder, make it write each line
# at once.
# They also log each message Orca keeps in its list of past messages, the
# list its commands read back, as a line
#     HH:MM:SS.micro - PAST MESSAGE: 'words'
CUSTOMISATIONS = """\
import orca.debug
import orca.notification_messages
orca.debug.debugFile.reconfigure(line_buffering=True)
_keep = orca.notification_messages.saveMessage
def _keep_and_log(message):
    _keep(message)
    orca.debug.println(orca.debug.LEVEL_SEVERE,
                       "PAST MESSAGE: " + repr(orca.notification_messages.notificationMessages[-1]), True)
orca.notification_messages.saveMessage = _keep_and_log
"""
# What Orca shows on a braille display, and what it keeps as past messages.
BRAILLE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - BRAILLE LINE:  '(.*)'$")
PAST_MESSAGE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - PAST MESSAGE: '(.*)'$")

# Orca's launcher allows one Orca per user on the whole machine: it looks for
# processes named "orca" and either gives up or, told to replace them, kills
# them, whatever desktop they belong to. The suite's Orca must neither stop
# another desktop's screen reader nor be stopped by one, so it is started
# through the launcher's own main() with those two steps changed: it knows of
# no other Orca, and goes by a name of its own.
LAUNCHER = """
import runpy, sys
launcher = runpy.run_path("/usr/bin/orca", run_name="klimbo_orca")
main = launcher["main"]
rename = launcher["setProcessName"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: rename("klimbo-orca")
sys.argv[0] = "orca"
sys.exit(main())
"""


class Orca:
    """One Orca on one TestDesktop; its debug file stays in the desktop's
    output folder after the run."""

    def __init__(self, desktop, speech=None):
        """speech: a SpeechServer for Orca to speak through; without one it
        only logs what it would say."""
        self.desktop = desktop
        self.speech = speech
        self.log_path = os.path.join(desktop.output_dir, "orca-debug.txt")
        self._home = tempfile.mkdtemp(prefix="klimbo-orca-")
        self._process = None
        self.startup_seconds = None
        self._forget_log()

    def _forget_log(self):
        # What utterances() has read of the debug file so far: how far, the
        # utterances done, and the last one begun, its lines as they came.
        self._read_to = 0
        self._found = []
        self._open = None

    def start(self):
        require("orca", purpose="listening with the screen reader")
        prefs = os.path.join(self._home, "orca-prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as file:
            file.write(CUSTOMISATIONS)
        env = dict(self.desktop.env, HOME=self._home,
                   XDG_CACHE_HOME=os.path.join(self._home, "cache"),
                   XDG_CONFIG_HOME=os.path.join(self._home, "config"),
                   XDG_DATA_HOME=os.path.join(self._home, "data"))
        if self.speech is not None:
            env["SPEECHD_ADDRESS"] = self.speech.address
        # A file left by an earlier run would say "on" before this Orca has.
        if os.path.exists(self.log_path):
            os.remove(self.log_path)
        self._forget_log()
        started = time.monotonic()
        self._process = self.desktop.spawn(
            ["/usr/bin/python3", "-c", LAUNCHER, "--debug-file", self.log_path, "-u", prefs],
            env=env, log_name="orca")

        def on():
            if self._process.poll() is not None:
                raise AssertionError(f"Orca exited at start; see {self.desktop.output_dir}/orca.log")
            return "Screen reader on." in self.said()
        wait_until("Orca to say it is on", on, timeout=60)
        self.startup_seconds = time.monotonic() - started

    @contextlib.contextmanager
    def stalled(self):
        """Holds Orca still, as a screen reader busy elsewhere answers
        nothing: the keys the toolkit passes to it wait for an answer."""
        os.kill(self._process.pid, signal.SIGSTOP)
        try:
            yield
        finally:
            os.kill(self._process.pid, signal.SIGCONT)

    def stop(self):
        if self._process is not None:
            stop_process(self._process)
            self.desktop.forget(self._process)
            self._process = None
        shutil.rmtree(self._home, ignore_errors=True)

    def said(self):
        """Every utterance so far, in order."""
        return [words for _, words in self.utterances()]

    def utterances(self):
        """(time stamp, words) of every utterance so far."""
        if not os.path.exists(self.log_path):
            return []
        # Only what was written since the last call is parsed: the file grows
        # by megabytes a game, and the tests ask many times a second.
        with open(self.log_path, "rb") as log:
            log.seek(self._read_to)
            new = log.read()
        whole_lines = new.rfind(b"\n") + 1
        self._read_to += whole_lines
        for line in new[:whole_lines].decode(errors="replace").split("\n")[:-1]:
            start = SPEECH.match(line)
            if start:
                self._close_utterance()
                self._open = (start.group(1), [line[start.end():]])
            elif self._open and line.startswith(CONTINUATION):
                self._open[1].append(line[len(CONTINUATION):])
            else:
                self._close_utterance()
        # The last one may have lines still to come.
        return self._found + ([self._utterance(*self._open)] if self._open else [])

    @staticmethod
    def _utterance(stamp, lines):
        text = "\n".join(lines)
        ending = ENDING.search(text)
        return stamp, text[:ending.start()] if ending else text

    def _close_utterance(self):
        if self._open:
            self._found.append(self._utterance(*self._open))
            self._open = None

    def keep_heard(self, since, name):
        """Writes the utterances from index since on into name in the
        desktop's output folder, a line each with its time stamp; returns
        them and the file's path."""
        heard = self.utterances()[since:]
        path = os.path.join(self.desktop.output_dir, name)
        with open(path, "w") as file:
            file.writelines(f"{stamp} {words}\n" for stamp, words in heard)
        return heard, path

    def _log_lines(self, pattern):
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, errors="replace") as log:
            return [found.group(1) for found in map(pattern.match, log.read().split("\n")) if found]

    def brailled(self):
        """Every line Orca has put on the braille display, in order."""
        return self._log_lines(BRAILLE)

    def past_messages(self):
        """Every message Orca has kept in its list of past messages, in order."""
        return self._log_lines(PAST_MESSAGE)

    def mark(self):
        return len(self.said())

    def said_since(self, mark):
        return self.said()[mark:]

    def wait_to_say(self, words, since, timeout=10):
        """Waits until Orca has said exactly these words after the mark and
        returns everything it said since then."""
        try:
            wait_until(f"Orca to say {words!r}", lambda: words in self.said_since(since), timeout=timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}; it said {self.said_since(since)}") from None
        return self.said_since(since)

    def wait_to_say_something(self, condition, since, what, timeout=10):
        """Waits for an utterance after the mark for which condition holds
        and returns everything said since the mark."""
        try:
            wait_until(f"Orca to say {what}", lambda: any(map(condition, self.said_since(since))), timeout=timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}; it said {self.said_since(since)}") from None
        return self.said_since(since)
