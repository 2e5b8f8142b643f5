# SPDX-License-Identifier: MIT
"""A private sound server with a silent output, in a test desktop's runtime
folder, where a session's sound server lives; stopped with the desktop."""
import os
import time

from testdesktop import require


class SoundServerFailed(Exception):
    pass


def start(desktop, home, log):
    """Starts the server with its own home (it writes its cookie and state
    there, not in the game's) and waits for its socket; returns the process."""
    require("pulseaudio", purpose="a private sound server")
    os.makedirs(home, 0o700, exist_ok=True)
    env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_RUNTIME_DIR": desktop.runtime_dir}
    server = desktop.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-level=info",
                            "--log-target=file:" + log, "-L", "module-native-protocol-unix",
                            "-L", "module-null-sink"], env=env)
    path = socket_path(desktop)
    deadline = time.monotonic() + 30
    while not os.path.exists(path):
        if server.poll() is not None or time.monotonic() > deadline:
            raise SoundServerFailed("the sound server did not start")
        time.sleep(0.1)
    return server


def socket_path(desktop):
    return os.path.join(desktop.runtime_dir, "pulse", "native")
