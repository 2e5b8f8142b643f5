# SPDX-License-Identifier: MIT
"""Games played through from start to report, with pauses, the About window
and the question before quitting, each in a fresh copy of the built game."""

import configparser
import os
import re
import subprocess
import time

import game_case
from testdesktop import stop_process, wait_until
from tally import Tally, rung_name

# Enough guesses for right and wrong ones, a climb of two rungs, a bank and
# both keys to come up, on any numbers.
MOST_GUESSES = 40


# The dark colour scheme Debian's Qt settings tool ships, as a Plasma or Xfce
# user would choose it.
DARK_SCHEME = "/usr/share/qt6ct/colors/darker.conf"
# Text against what is around it, as the usual contrast formula wants it.
LEAST_TEXT_CONTRAST = 4.5


def required_file(variable):
    path = os.environ.get(variable, "")
    if not os.path.isfile(path):
        raise RuntimeError(f"{variable} must name a file (it is {path!r})")
    return path


def luminance(red, green, blue):
    def channel(value):
        c = value / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(red) + 0.7152 * channel(green) + 0.0722 * channel(blue)


def contrast_at(path, left, top, width, height):
    """The contrast of what is drawn in a rectangle of a screenshot against a
    thin ring around it: the pixel farthest from the ring's middle luminance
    against that luminance."""
    ring = 2
    output = subprocess.run(["convert", path, "-crop", f"{width + 2 * ring}x{height + 2 * ring}"
                             f"+{left - ring}+{top - ring}", "+repage", "-depth", "8", "txt:-"],
                            capture_output=True, text=True, timeout=60, check=True).stdout
    inside, around = [], []
    for line in output.splitlines()[1:]:
        match = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
        if not match:
            continue
        x, y, r, g, b = (int(v) for v in match.groups())
        inner = ring <= x < ring + width and ring <= y < ring + height
        (inside if inner else around).append(luminance(r, g, b))
    background = sorted(around)[len(around) // 2]
    drawn = max(inside, key=lambda value: abs(value - background))
    return (max(drawn, background) + 0.05) / (min(drawn, background) + 0.05)


def likely_right(number):
    return "Up" if number < 5 else "Down"


def likely_wrong(number):
    return "Down" if number < 5 else "Up"


class PlayTest(game_case.GameCase):

    def test_the_window_as_a_screen_reader_meets_it(self):
        view = self.read()
        self.check_phase("idle")
        self.assertEqual(sorted(view.figures), ["number", "score", "seconds", "total"],
                         "the four figures are described as what they mean")
        self.assertEqual({k: view.figure(k) for k in view.figures},
                         {"number": "", "score": "0", "total": "0", "seconds": str(game_case.GAME_SECONDS)})
        self.assertEqual(view.frames, ["Game", "Number and guesses", "Scores", "Points"],
                         "the frames named for what they hold, read as they stand")
        self.assertEqual(view.rung_figures, [rung_name(100 * i) for i in reversed(range(9))],
                         "the ladder read from the top")
        self.assertEqual({name: image.description for name, image in view.images.items() if name.endswith(" guess")},
                         {"Right guess": "The last guess was right", "Wrong guess": "The last guess was wrong"})
        self.assertEqual(view.showing_markers, [])
        self.assertEqual([item.name for item in view.menu_bar_items if item.showing], ["Guess", "Help"],
                         "no Last Score before the first game")
        self.assertTrue(view.button("Start").is_default, "Start is the default button")

    def test_the_window_opens_in_the_middle_of_the_screen_frame_and_all(self):
        if self.desktop.wayland:
            self.skipTest("a Wayland compositor places the main window itself")
        left, top, width, height = self.desktop.frame_geometry(self.window)
        screen_width, screen_height = self.desktop.screen_size()
        middle = (left + width / 2, top + height / 2)
        self.log(f"the window with its frame at {left},{top} {width}x{height}, its middle {middle}")
        # Half a pixel either way where the sizes are odd.
        self.assertLessEqual(abs(middle[0] - screen_width / 2), 1, f"across: {middle}")
        self.assertLessEqual(abs(middle[1] - screen_height / 2), 1, f"down: {middle}")

    def test_a_screen_reader_is_told_of_each_marker_coming_and_going(self):
        # A screen reader keeps what it knows of each object and learns of a
        # marker's coming and going only from the event: reading the states
        # afresh, as the rest of the suite does, would not see one missing.
        pyatspi, GLib = game_case.screen_reader.pyatspi, game_case.screen_reader.GLib
        heard = []
        markers = {image.accessible.path: name for name, image in self.read().images.items() if name.endswith(" guess")}
        self.assertEqual(sorted(markers.values()), ["Right guess", "Wrong guess"])

        def on_showing(event):
            if event.source.path in markers:
                heard.append((markers[event.source.path], bool(event.detail1)))

        def last_heard():
            context = GLib.MainContext.default()
            deadline = time.monotonic() + 2
            while time.monotonic() < deadline:
                while context.iteration(False):
                    pass
                time.sleep(0.05)
            return sorted(name for name in markers.values()
                          if [shown for heard_name, shown in heard if heard_name == name][-1:] == [True])

        pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, on_showing, "object:state-changed:showing")
        self.start()
        outcomes = set()
        while outcomes != {True, False} and self.tally.guesses < MOST_GUESSES:
            number = int(self.read().figure("number"))
            outcomes.add(self.guess(likely_wrong(number) if True in outcomes else likely_right(number)))
            self.assertEqual(last_heard(), self.read().showing_markers, f"after guesses heard as {heard}")
        self.assertEqual(outcomes, {True, False}, f"{MOST_GUESSES} guesses without a right and a wrong one")
        self.pause()
        self.assertEqual(last_heard(), [], f"paused, with the markers heard as {heard}")

    def test_repaints_reach_the_x_server_over_the_connection(self):
        # A memory segment shared with the X server would make every guess
        # wait for the server before its paint; the game sends its pictures
        # instead, and keeps no writable memory shared with anyone.
        if self.desktop.wayland:
            self.skipTest("a Wayland compositor takes its buffers in shared memory by design")
        self.start()
        self.guess("Up")
        with open(f"/proc/{self.process.pid}/maps") as maps:
            shared = [line.split(maxsplit=5)[-1].strip() for line in maps if line.split()[1] == "rw-s"]
        self.assertEqual(shared, [], "memory shared for writing with the X server")

    def test_the_game_starts_and_plays_without_image_format_plugins(self):
        # Its pictures are PNG files of its own and its own painting: the
        # toolkit's image format plugins, each loaded only to be asked whether
        # it reads a picture better, would be start-up time and memory spent
        # for nothing.
        self.start()
        self.guess("Up")
        with open(f"/proc/{self.process.pid}/maps") as maps:
            plugins = sorted({line.split()[-1] for line in maps if "/imageformats/" in line})
        self.assertEqual(plugins, [], "image format plugins loaded")

    def test_the_window_matches_its_desktop_entry(self):
        # Docks and task switchers pair a window with its menu entry by the
        # entry's StartupWMClass on X11, by its file name on Wayland.
        path = required_file("KLIMBO_DESKTOP_ENTRY")
        if self.desktop.wayland:
            self.assertEqual(self.desktop.window_class(self.window), os.path.basename(path).removesuffix(".desktop"))
            return
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(path)
        self.assertEqual(self.desktop.window_class(self.window), entry["Desktop Entry"]["StartupWMClass"])

    def test_the_ladder_reads_under_a_light_and_a_dark_palette(self):
        # The unlit rungs before the first refresh, where the desktop's
        # palette would give them its text colour: white on a dark desktop.
        folder = os.path.join(game_case.output_dir(), "palettes")
        os.makedirs(folder, exist_ok=True)
        settings = os.path.join(self.desktop.home, ".config", "qt6ct")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "qt6ct.conf"), "w") as text:
            text.write(f"[Appearance]\ncolor_scheme_path={DARK_SCHEME}\ncustom_palette=true\nstyle=Fusion\n")
        for palette in ("light", "dark"):
            with self.subTest(palette=palette):
                if palette == "dark":
                    self.relaunch({"QT_QPA_PLATFORMTHEME": "qt6ct"})
                view = self.read()
                shot = self.desktop.screenshot(self.window, os.path.join(folder, f"{palette}.png"))
                left, top = self.window_origin()
                for rung in view.rungs:
                    x, y, width, height = game_case.screen_reader.extents(rung.accessible)
                    contrast = contrast_at(shot, x - left, y - top, width, height)
                    self.log(f"{palette}: rung {rung.name} {contrast:.2f}:1")
                    self.assertGreaterEqual(contrast, LEAST_TEXT_CONTRAST, f"rung {rung.name} under {palette}")
                # The palette took: the window's own background is light or dark.
                background = self.background_luminance(shot)
                if palette == "dark":
                    self.assertLess(background, 0.2, "the dark palette is in use")
                else:
                    self.assertGreater(background, 0.5, "the light palette is in use")

    def window_origin(self):
        """Where the window's content starts in the screen reader's
        coordinates: the screen's on X11, the window's own on Wayland."""
        if self.desktop.wayland:
            return 0, 0
        left, top, _, _ = self.desktop.geometry(self.window)
        return left, top

    @staticmethod
    def background_luminance(path):
        # Bottom-right corner of the window: its own background.
        output = subprocess.run(["convert", path, "-gravity", "SouthEast", "-crop", "2x2+1+1", "+repage",
                                 "-depth", "8", "txt:-"], capture_output=True, text=True, timeout=60,
                                check=True).stdout
        r, g, b = (int(v) for v in re.search(r": \((\d+),(\d+),(\d+)", output).groups())
        return luminance(r, g, b)

    def relaunch(self, env):
        """The game started again, with more in its environment."""
        stop_process(self.process)
        self.desktop.forget(self.process)
        self.process = self.desktop.launch([game_case.required_path("KLIMBO_GAME")], env,
                                           log_name=self._testMethodName + "-again")
        self.window = wait_until("the main window on the screen",
                                 lambda: self.desktop.windows_of(self.process.pid, "^Klimbo!$"), timeout=30)[0]
        self.game = wait_until("the game on the accessibility bus",
                               lambda: game_case.screen_reader.Game.find(self.process.pid), timeout=30)
        self.view = wait_until("the main window on the accessibility bus", self.game.main_window, timeout=30)
        self.focus()

    def test_a_game_of_guesses_and_banks_stopped_with_its_report(self):
        # The arrow keys do nothing before a game; F2 after them shows they
        # have been read by then. (Space would press the focused Start.)
        for key in ("Up", "Down"):
            self.tap(key)
        self.start()
        self.check_figures("started after Up and Down while idle")

        seen = set()
        wanted = {"right", "wrong", "bank", "climb", "Up", "Down"}
        while seen != wanted and self.tally.guesses < MOST_GUESSES:
            number = int(self.read().figure("number"))
            # Right guesses climb the ladder to a score worth banking; wrong
            # ones are sought once that is banked; either key when it is the
            # last thing missing.
            missing = wanted - seen
            if missing <= {"Up", "Down"}:
                key = sorted(missing)[0]
            elif {"climb", "bank"} - seen:
                key = likely_right(number)
            else:
                key = likely_wrong(number)
            seen |= {key, "right" if self.guess(key) else "wrong"}
            if self.tally.ladder >= 200:
                seen.add("climb")
            if self.tally.current >= 300:
                self.bank()
                seen.add("bank")
        self.assertEqual(seen, wanted, f"{MOST_GUESSES} guesses without all of them: {self.tally}")
        # One guess left unbanked: what could have been scored is more than
        # the total, which the detailed report is for.
        self.guess(likely_right(int(self.read().figure("number"))))

        report = self.tally.end_report()
        self.assertEqual(report.buttons, ["OK", "Cancel"])
        self.hold("F3", lambda: self.box_windows(report.title), "F3 to stop the game")
        first, box = self.wait_for_box(report.title)
        self.check_report(box, report)

        # Cancel shows the same report again, before the game is reset.
        self.click(box.buttons["Cancel"], first)
        second, box = self.wait_for_box(report.title, not_window=first)
        self.check_report(box, report)
        self.assertEqual(self.read().figure("total"), str(self.tally.total), "the total stays up with the report")
        self.answer(box, "OK", second)

        self.wait_until_idle()
        view = self.view
        self.assertEqual({k: view.figure(k) for k in view.figures},
                         {"number": "", "score": "0", "total": "0", "seconds": str(game_case.GAME_SECONDS)})
        self.assertEqual(view.lit_rungs, ["000"])
        self.assertEqual(view.showing_markers, [])
        last = [item for item in view.menu_bar_items if item.showing and item.name.strip().startswith("Last")]
        self.assertEqual([item.name for item in last], [self.tally.last_score_caption()])

        # The Last Score item tells the game again.
        self.click(last[0])
        window, box = self.wait_for_box(self.tally.last_score_report().title)
        self.check_report(box, self.tally.last_score_report())
        self.answer(box, "OK", window)

        # The next game starts from nothing; stopped at once, there is nothing
        # it could have scored.
        self.tally = Tally()
        self.start()
        self.check_figures("a second game")
        report = self.tally.end_report()
        self.assertEqual((report.title, report.buttons), ("Score", ["OK"]))
        self.hold("F3", lambda: self.box_windows(report.title), "F3 to stop the second game")
        window, box = self.wait_for_box(report.title)
        self.check_report(box, report)
        self.answer(box, "OK", window)
        self.wait_until_idle()
        self.assertEqual([i.name for i in self.view.menu_bar_items if i.showing][-1], "          Last Score: 0")

    def test_pause_hides_the_number_and_stops_the_clock(self):
        self.start()
        self.guess(likely_right(int(self.read().figure("number"))))
        number = self.view.figure("number")
        self.pause()
        seconds = self.read().figure("seconds")
        # Longer than a tick of the clock, read all along.
        deadline = time.monotonic() + 2.5
        while time.monotonic() < deadline:
            self.assertEqual(self.read().figure("seconds"), seconds, "the clock stands still while paused")
            self.assertFalse(self.view.figures["number"].showing)
            time.sleep(0.2)
        # A guess key while paused is no guess; the resume after it shows it
        # has been read.
        self.tap("Up")
        self.resume()
        self.assertEqual(self.view.figure("number"), number, "the same number after the pause")
        self.wait_for("the clock to run again", lambda v: int(v.figure("seconds")) < int(seconds))
        self.guess(likely_right(int(number)))

        # The report counts what the tally counts: the Up while paused is not
        # among the guesses.
        report = self.tally.end_report()
        self.hold("F3", lambda: self.box_windows(report.title), "F3 to stop the game")
        window, box = self.wait_for_box(report.title)
        self.check_report(box, report)
        self.answer(box, "OK", window)
        self.wait_until_idle()

    def test_about_window_holds_the_main_window_until_escape(self):
        for phase in ("idle", "running"):
            with self.subTest(phase=phase):
                if phase == "running":
                    self.start()
                self.desktop.point_into(self.window)
                self.tap("F5")
                window = wait_until("the About window",
                                    lambda: next(iter(self.desktop.windows_of(self.process.pid, "^About Me$")), None))
                about = wait_until("the About window on the accessibility bus",
                                   lambda: next((b for b in self.game.others() if "K-Team" in b.texts), None))
                self.assertIn("Klimbo!  v1.2", about.texts)
                self.assertEqual(len(about.text_boxes), 2, about.text_boxes)
                self.assertTrue(re.match(r"^https?://\S+$", about.text_boxes[0]), about.text_boxes)
                self.assertTrue(re.match(r"^[^@\s]+@[^@\s]+\.\w+$", about.text_boxes[1]), about.text_boxes)

                view = self.read()
                self.assertFalse(view.frame.enabled, "the main window is disabled behind the About window")
                self.assertEqual([name for name, button in view.buttons.items() if button.enabled], [])
                if phase == "running":
                    # The game goes on behind it.
                    seconds = int(view.figure("seconds"))
                    self.wait_for("the clock to run behind the About window",
                                  lambda v: int(v.figure("seconds")) < seconds)

                if not self.desktop.wayland:
                    # A click on the disabled game behind it: the About window
                    # keeps the keyboard, as a window holding its owner does,
                    # and Escape still closes it.
                    left, top, _, height = self.desktop.geometry(self.window)
                    self.desktop.click(left + 4, top + height - 4)
                    wait_until("the About window to keep the keyboard after a click on the game",
                               lambda: self.desktop.focused_window() == window, timeout=5)
                else:
                    self.desktop.point_into(window)
                self.tap("Escape")
                wait_until("the About window to close on Escape",
                           lambda: not self.desktop.windows_of(self.process.pid, "^About Me$"))
                self.wait_for("the main window to take input again", lambda v: v.frame.enabled)
                self.check_phase(phase)

    def test_boxes_and_the_about_window_open_over_the_game_wherever_it_stands(self):
        if self.desktop.wayland and not self.desktop.knows_places:
            # A Wayland program has no say in where its windows open: sway
            # puts every new floating window in the middle of the screen,
            # tied to another or not.
            self.skipTest("the compositor places the windows and tells nobody where")
        if self.desktop.wayland:
            # Nobody but the player moves a Wayland window. GNOME's
            # compositor opens the game near the screen's top left corner,
            # far from its middle, which tells a box placed over the game
            # from one placed in the middle of the screen.
            self.log(f"the game opened at {self.desktop.geometry(self.window)}")
        else:
            # The player has moved the game to a corner, far from the
            # screen's middle where a box tied to nothing would open.
            self.desktop.move_window(self.window, 0, 0)
        left, top, width, height = self.desktop.geometry(self.window)
        for opener, title, closer in (("F1", "Help", "Return"), ("F5", "About Me", "Escape")):
            with self.subTest(window=title):
                self.desktop.point_into(self.window)
                self.tap(opener)
                window = wait_until(f"the {title} window",
                                    lambda: next(iter(self.desktop.windows_of(self.process.pid, f"^{title}$")), None))
                x, y, w, h = self.desktop.geometry(window)
                self.log(f"{title} at {x},{y} {w}x{h}, the game at {left},{top} {width}x{height}")
                self.desktop.screenshot_screen(os.path.join(game_case.output_dir(), f"over-the-game-{title}.png"))
                # Closed before the check, so that the next window opens
                # whatever this one showed.
                self.desktop.point_into(window)
                self.tap(closer)
                wait_until(f"the {title} window to close", lambda: window not in self.desktop.windows_of(self.process.pid))
                centre = (x + w // 2, y + h // 2)
                self.assertTrue(left <= centre[0] < left + width and top <= centre[1] < top + height,
                                f"the {title} window's middle {centre} is over the game "
                                f"({left},{top} {width}x{height})")

    def test_accessible_places_match_the_screen(self):
        # A screen reader's mouse review and a magnifier following the focus
        # go where the accessible extents say: each window's must be where
        # the display server has it, and each control inside its window.
        if self.desktop.wayland and not self.desktop.knows_places:
            self.skipTest("the compositor tells nobody where the windows stand")
        windows = [("Klimbo!", self.window, self.view.frame)]
        self.check_extents(*windows[0])
        for opener, title, closer in (("F1", "Help", "Return"), ("F5", "About Me", "Escape")):
            with self.subTest(window=title):
                self.focus()
                self.tap(opener)
                window = wait_until(f"the {title} window",
                                    lambda: next(iter(self.desktop.windows_of(self.process.pid, f"^{title}$")), None))
                box = wait_until(f"the {title} window on the accessibility bus",
                                 lambda: next((b for b in self.game.others() if b.window.name == title), None))
                try:
                    self.check_extents(title, window, box.window)
                finally:
                    self.desktop.point_into(window)
                    self.tap(closer)
                    wait_until(f"the {title} window to close",
                               lambda: window not in self.desktop.windows_of(self.process.pid))

    def check_extents(self, title, window, frame):
        left, top, width, height = self.desktop.geometry(window)
        # A Wayland program is never told where its windows stand: it gives
        # places in the window's own coordinates, its corner at 0,0.
        expected = (0, 0, width, height) if self.desktop.wayland else (left, top, width, height)
        # Once the window manager has done placing it: the program hears of
        # the last move a moment after the display server has made it.
        try:
            wait_until(f"the {title} window's accessible place",
                       lambda: game_case.screen_reader.extents(frame.accessible) == expected, timeout=5)
        except AssertionError:
            pass  # the comparison below says how it differs
        x, y, w, h = game_case.screen_reader.extents(frame.accessible)
        self.log(f"{title}: on the screen at {left},{top} {width}x{height}, accessible at {x},{y} {w}x{h}")
        self.assertEqual((x, y, w, h), expected, f"the {title} window's accessible place and size")
        if self.desktop.wayland:
            left, top = 0, 0
        controls = [c for c in map(game_case.screen_reader.read, game_case.screen_reader.descendants(frame.accessible))
                    if c.showing and c.role in ("push button", "label", "text", "menu bar", "panel", "filler")]
        self.assertTrue(controls, f"the {title} window's controls")
        for control in controls:
            cx, cy, cw, ch = game_case.screen_reader.extents(control.accessible)
            if cw <= 0 or ch <= 0:
                continue
            self.assertTrue(left <= cx and cx + cw <= left + width and top <= cy and cy + ch <= top + height,
                            f"{control.role} {control.name!r} at {cx},{cy} {cw}x{ch} lies in the {title} window "
                            f"({left},{top} {width}x{height})")

    def test_the_games_own_title_bar_moves_the_window_and_closes_it_as_the_desktops_would(self):
        reader = game_case.screen_reader
        bars = [c for c in map(reader.read, reader.descendants(self.view.frame.accessible))
                if c.description.startswith("Title bar")]
        if not bars:
            self.skipTest("the desktop draws the title bar, not the game")
        if not self.desktop.knows_places:
            self.skipTest("no pointer on this desktop's seat")
        left, top, width, height = self.desktop.geometry(self.window)
        grip = (left + width // 3, top + 8)
        # Dragged by the title bar, as a player moves a window.
        self.desktop.xdotool("mousemove", *grip, "mousedown", "1", "sleep", "0.1",
                             *[arg for step in range(1, 11) for arg in
                               ("mousemove", grip[0] + 20 * step, grip[1] + 15 * step, "sleep", "0.03")],
                             "sleep", "0.1", "mouseup", "1")
        self.desktop.forget_place(self.window)
        moved = self.desktop.geometry(self.window)
        self.log(f"dragged from {left},{top} to {moved[0]},{moved[1]}")
        self.assertEqual((moved[0] - left, moved[1] - top), (200, 150), "the window follows the drag")
        self.assertEqual(moved[2:], (width, height))

        # A double click on the title bar of a window whose size is fixed
        # does nothing.
        left, top = moved[:2]
        self.desktop.xdotool("mousemove", left + width // 3, top + 8, "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.5)
        self.desktop.forget_place(self.window)
        self.assertEqual(self.desktop.geometry(self.window), moved, "a double click changes nothing")

        # Its close button asks first while a game runs, as the main
        # window's own close does.
        self.focus()
        self.start()
        # The close button is the bar's last, at its right end.
        bx, by, bw, bh = reader.extents(bars[0].accessible)
        self.assertTrue(bars[0].description.endswith("Close"), bars[0].description)
        self.desktop.click(left + bx + bw - bh // 2 - 2, top + by + bh // 2)
        window, box = self.wait_for_box("Exit")
        self.assertEqual(box.text, "Are you sure you want to exit?")
        self.tap("n")
        wait_until("the exit question to close", lambda: window not in self.box_windows("Exit"))
        self.read()
        self.check_phase("running")
        self.assertIsNone(self.process.poll(), "the game goes on")

    def test_the_keys_act_at_once_after_a_box_or_the_about_window_closes_by_keyboard(self):
        # The player's mouse rests away from the game: under a window manager
        # whose focus follows the mouse, nothing but the game itself can give
        # its window the keyboard back. The key right after the box is one
        # short tap, as a player's next guess is: if the keyboard is not back
        # yet, it is lost and the game never judges it.
        self.start()
        quit_key = self.desktop.quit_keys[-1]
        for opener, title, closer in ((("F1",), "Help", "Return"), (("F5",), "About Me", "Escape"),
                                      (quit_key, "Exit", "n")):
            with self.subTest(window=title):
                self.focus()
                if self._guess_could_pass_unseen():
                    self.pause_and_resume()
                self.desktop.press(*opener)
                window = wait_until(f"the {title} window",
                                    lambda: next(iter(self.desktop.windows_of(self.process.pid, f"^{title}$")), None))
                self.desktop.pointer_away()
                wait_until(f"the {title} window to have the keyboard", lambda: self.desktop.focused_window() == window)
                self.tap(closer)
                wait_until(f"the {title} window to close", lambda: window not in self.desktop.windows_of(self.process.pid),
                           interval=0.01)
                before = self.read()
                seen = self._guess_signature(before)
                present = int(before.figure("number"))
                self.tap("Down")
                after = self.wait_for(f"the game to judge the Down tapped right after {title} closed",
                                      lambda v: self._guess_signature(v) != seen, timeout=5)
                self.tally.guess("Lower", present, int(after.figure("number")))
                self.check_phase("running")
                self.check_figures(f"after the Down that followed {title}")

    def test_quitting_asks_first_while_a_game_runs(self):
        self.start()
        number = self.view.figure("number")
        # Both keys that quit, where the window manager lets both through.
        first_key, second_key = self.desktop.quit_keys[0], self.desktop.quit_keys[-1]
        self.hold(first_key, lambda: self.box_windows("Exit"), f"{'+'.join(first_key)} to ask before quitting")
        window, box = self.wait_for_box("Exit")
        self.assertEqual(box.text, "Are you sure you want to exit?")
        self.assertEqual(sorted(box.buttons), ["No", "Yes"])

        self.answer(box, "No", window)
        self.read()
        self.check_phase("running")
        self.assertEqual(self.view.figure("number"), number, "the game goes on where it was")
        seconds = int(self.view.figure("seconds"))
        self.wait_for("the clock to go on", lambda v: int(v.figure("seconds")) < seconds)

        self.hold(second_key, lambda: self.box_windows("Exit"), f"{'+'.join(second_key)} to ask again")
        window, box = self.wait_for_box("Exit")
        self.click(box.buttons["Yes"], window)
        # A report would hold the program open until answered; no box of any
        # kind may come up on the way out. Every box has a title: a window
        # read without one (the nested Wayland lanes find windows over the
        # accessibility bus) is one already being taken down.
        def ended():
            titles = [self.desktop.window_name(w) for w in self.desktop.windows_of(self.process.pid)]
            self.assertFalse([t for t in titles if t not in ("Klimbo!", "Exit", "")], "a box on the way out")
            return self.process.poll() is not None
        wait_until("the program to end on Yes", ended, timeout=30)
        self.assertEqual(self.process.returncode, 0)


if __name__ == "__main__":
    game_case.main()
