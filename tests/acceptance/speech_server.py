# SPDX-License-Identifier: MIT
"""A speech server for the screen reader on a test desktop: speech-dispatcher
with a configuration of its own, whose one voice (timed_voice.py) takes as
long as a real one and logs the start and end of every utterance."""

import os
import shutil
import tempfile
import time
from dataclasses import dataclass

from testdesktop import require, stop_process, wait_until
from timed_voice import LEAST_SECONDS, SECONDS_PER_CHARACTER

VOICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "timed_voice.py")

SERVER_CONFIG = """\
AddModule "timed" "sd_generic" "timed.conf"
DefaultModule timed
DefaultLanguage "en"
LogLevel 3
# No sound at all: the voice only keeps time. libao's null driver is picked
# in the server's home (.libao), which is the configuration folder.
AudioOutputMethod "libao"
"""

# exec: the voice itself is the process the server kills to cut it short.
MODULE_CONFIG = """\
GenericExecuteSynth "exec /usr/bin/python3 {voice} {log} \\'$DATA\\'"
AddVoice "en" "male1" "timed"
DefaultVoice "timed"
GenericLanguage "en" "english" "utf-8"
# Each of the screen reader's utterances is one run of the voice, not one a
# sentence.
GenericDelimiters "|"
GenericMaxChunkLength 4000
"""


@dataclass
class Utterance:
    words: str
    start: float
    end: float = None  # None: cut short

    @property
    def whole(self):
        return self.end is not None


class SpeechServer:
    """One speech-dispatcher for one desktop; its log of utterances stays in
    the desktop's output folder."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.log_path = os.path.join(desktop.output_dir, "voice.txt")
        self._config = tempfile.mkdtemp(prefix="klimbo-speechd-")
        self.socket = os.path.join(self._config, "speechd.sock")
        self._process = None

    def start(self):
        require("speech-dispatcher", purpose="a speech server that takes a voice's time")
        os.makedirs(os.path.join(self._config, "modules"))
        with open(os.path.join(self._config, "speechd.conf"), "w") as file:
            file.write(SERVER_CONFIG)
        with open(os.path.join(self._config, "modules", "timed.conf"), "w") as file:
            file.write(MODULE_CONFIG.format(voice=VOICE, log=self.log_path))
        with open(os.path.join(self._config, ".libao"), "w") as file:
            file.write("default_driver=null\n")
        if os.path.exists(self.log_path):
            os.remove(self.log_path)
        self._process = self.desktop.spawn(
            ["speech-dispatcher", "--run-single", "--communication-method", "unix_socket",
             "--socket-path", self.socket, "--config-dir", self._config, "--timeout", "0",
             "--log-dir", self._config],
            env=dict(self.desktop.env, HOME=self._config), log_name="speech-dispatcher")
        wait_until("the speech server's socket", lambda: os.path.exists(self.socket), timeout=30)

    @property
    def address(self):
        return f"unix_socket:{self.socket}"

    def stop(self):
        if self._process is not None:
            stop_process(self._process)
            self.desktop.forget(self._process)
            self._process = None
        shutil.rmtree(self._config, ignore_errors=True)

    def utterances(self):
        """Every utterance so far, in the order they started."""
        if not os.path.exists(self.log_path):
            return []
        found, open_ones = [], {}
        with open(self.log_path) as log:
            for line in log:
                what, stamp, words = (line.rstrip("\n").split(" ", 2) + [""])[:3]
                words = words.strip()
                if what == "start":
                    utterance = Utterance(words, float(stamp))
                    found.append(utterance)
                    open_ones[words] = utterance
                elif what == "end" and words in open_ones:
                    open_ones.pop(words).end = float(stamp)
        return found

    def quiet(self):
        """Nothing is being said now."""
        voice = self.utterances()
        return not voice or voice[-1].whole or not self._speaking(voice[-1])

    @staticmethod
    def _speaking(utterance):
        """Whether an utterance whose end is not logged may still be going on."""
        length = max(LEAST_SECONDS, SECONDS_PER_CHARACTER * len(utterance.words))
        return time.time() < utterance.start + length + 0.5
