# SPDX-License-Identifier: MIT
"""Under a Wayland compositor that draws no title bars (Weston), the game's
own: only a close button on the main window and on its boxes, none on the
borderless About window. Weston gives a headless session no keyboard and no
pointer, so the menus are worked as a screen reader's user works them, by
their accessible actions; the screenshots are of the whole screen."""

import importlib
import os
import sys
import unittest

import game_case
from testdesktop import TestDesktop, stop_process, wait_until

screen_reader = None
desktop = None
# Libraries that only the OpenGL stack brings.
GRAPHICS_STACK = ("libEGL_mesa", "_dri.so", "libgallium", "libLLVM")


def setUpModule():
    global desktop, screen_reader
    desktop = TestDesktop(game_case.output_dir())
    desktop.start()
    screen_reader = importlib.import_module("screen_reader")


def tearDownModule():
    desktop.stop()


def title_bars(accessible):
    return [child.description for child in map(screen_reader.read, screen_reader.descendants(accessible))
            if child.description.startswith("Title bar")]


class TitleBarTest(unittest.TestCase):

    def launch(self, env=None, name="game"):
        game = desktop.launch([game_case.required_path("KLIMBO_GAME")], env, log_name=name)
        self.addCleanup(stop_process, game)
        found = wait_until("the game on the accessibility bus", lambda: screen_reader.Game.find(game.pid), timeout=30)
        wait_until("the main window on the accessibility bus", found.main_window, timeout=30)
        return found

    def menu_item(self, game, name, under):
        def find():
            frame = next(w for w in game._top_levels() if w is not None and w.name == "Klimbo!")
            for child in screen_reader.descendants(frame):
                # The menu bar's own items have the bar as their parent.
                if (child.getRoleName() == "menu item" and child.name == name
                        and child.parent.getRoleName() != "menu bar" and child.parent.parent.name == under):
                    return child
            return None
        return wait_until(f"the menu item {under} > {name}", find)

    def test_only_the_buttons_each_window_asks_for(self):
        self.assertTrue(desktop.wayland)
        folder = game_case.output_dir()
        game = self.launch()
        self.assertEqual(title_bars(game.main_window().frame.accessible), ["Title bar: Close"])
        desktop.screenshot_screen(os.path.join(folder, "main.png"))

        # The help box: a title bar of the game's own, close only.
        screen_reader.press(self.menu_item(game, "Help", "Help"))
        box = wait_until("the Help box", lambda: next((b for b in game.others() if b.title == "Help"), None))
        self.assertEqual(title_bars(box.window.accessible), ["Title bar: Close"])
        desktop.screenshot_screen(os.path.join(folder, "help.png"))
        screen_reader.press(box.buttons["OK"].accessible)
        wait_until("the Help box to close", lambda: not [b for b in game.others() if b.title == "Help"])

        # The About window asks for no border, and gets none.
        screen_reader.press(self.menu_item(game, "About", "Help"))
        about = wait_until("the About window", lambda: next((b for b in game.others() if "K-Team" in b.texts), None))
        self.assertEqual(title_bars(about.window.accessible), [])
        desktop.screenshot_screen(os.path.join(folder, "about.png"))

    def test_no_graphics_stack_and_no_warning(self):
        # The game paints in shared memory: neither EGL nor Mesa's drivers
        # are loaded for it, and the toolkit has nothing to warn about.
        game = self.launch(name="stack")
        with open(f"/proc/{game.application.get_process_id()}/maps") as maps:
            mapped = {line.split()[-1] for line in maps if "/" in line}
        self.assertEqual([path for path in mapped if any(part in path for part in GRAPHICS_STACK)], [])
        with open(os.path.join(desktop.output_dir, "stack.log")) as log:
            self.assertNotIn("integration", log.read())

    def test_dark_palette(self):
        # A screenshot for the eye under the dark scheme; the rungs' contrast
        # is measured by the play tests.
        settings = os.path.join(desktop.home, ".config", "qt6ct")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "qt6ct.conf"), "w") as text:
            text.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                       "custom_palette=true\nstyle=Fusion\n")
        game = self.launch({"QT_QPA_PLATFORMTHEME": "qt6ct"}, name="dark")
        self.assertEqual(title_bars(game.main_window().frame.accessible), ["Title bar: Close"])
        desktop.screenshot_screen(os.path.join(game_case.output_dir(), "dark.png"))


if __name__ == "__main__":
    unittest.main(testRunner=unittest.TextTestRunner(stream=sys.stdout, verbosity=2))
