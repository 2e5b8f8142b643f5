# SPDX-License-Identifier: MIT
"""A voice for the test speech server that says nothing aloud but takes as
long over each utterance as a real voice would, and logs when each one
starts and when it ends:
    start <unix time> <words>
    end <unix time> <words>
An utterance the screen reader cuts short is killed by the speech server in
the middle: its start is logged, its end never is.

Run by the speech server's generic module for every utterance:
    timed_voice.py LOG WORDS"""

import sys
import time

# About what a real voice takes at its usual rate: "7. Right. Score 300." in
# about a second and a half.
SECONDS_PER_CHARACTER = 0.075
LEAST_SECONDS = 0.3


def log(path, what, words):
    with open(path, "a") as file:
        file.write(f"{what} {time.time():.6f} {words}\n")


def main():
    path, words = sys.argv[1], " ".join(sys.argv[2:])
    log(path, "start", words)
    time.sleep(max(LEAST_SECONDS, SECONDS_PER_CHARACTER * len(words)))
    log(path, "end", words)


if __name__ == "__main__":
    main()
