# SPDX-License-Identifier: MIT
"""The game as a screen reader sees it, read over the accessibility bus.

Everything is read afresh on each call: the suite checks what the program
says now, never what a cache remembers from before. Controls are found by
what a screen reader user hears, their role, name and description.
"""

from dataclasses import dataclass, field

import pyatspi
from gi.repository import GLib
from pyatspi import Atspi

FIGURES = {
    "Present number": "number",
    "Current score": "score",
    "Total score": "total",
    "Seconds left": "seconds",
}
# A busy game, on a loaded machine or under a sanitizer, may take a while to
# answer; a reading waits for it rather than fail.
READING_TIMEOUTS = (10000, 30000)
Atspi.set_timeout(*READING_TIMEOUTS)

RUNG = "Points ladder rung"
# The lit rung's name says so, as its colour does on the screen.
LIT = ", lit"


def states_of(accessible):
    return set(accessible.getState().getStates())


@dataclass
class Control:
    name: str
    description: str
    role: str
    states: set
    accessible: object = field(repr=False)

    @property
    def enabled(self):
        return pyatspi.STATE_ENABLED in self.states and pyatspi.STATE_SENSITIVE in self.states

    @property
    def showing(self):
        return pyatspi.STATE_SHOWING in self.states and pyatspi.STATE_VISIBLE in self.states

    @property
    def is_default(self):
        return pyatspi.STATE_IS_DEFAULT in self.states


def read(accessible):
    return Control(accessible.name or "", accessible.description or "", accessible.getRoleName(),
                   states_of(accessible), accessible)


def descendants(accessible):
    """Everything in a window but the words inside a notification. The game
    takes the first reading of those words after it shows a notification as
    the screen reader's, fetching its news: news a newer guess put there in
    the meantime then counts as heard. A test that read them first, while
    the screen reader was still behind, would have the game tell a guess's
    news a second time, and Orca say it twice."""
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_NOTIFICATION:
            yield from descendants(child)


class MainWindow:
    """One reading of the main window: its figures, buttons, ladder, markers,
    frames and menu bar items, each in the order a screen reader reads them."""

    def __init__(self, frame):
        self.frame = read(frame)
        self.figures = {}
        self.buttons = {}
        self.rungs = []
        self.images = {}
        self.menu_bar_items = []
        self.frames = []
        for child in descendants(frame):
            control = read(child)
            if control.role == "label" and control.description in FIGURES:
                self.figures[FIGURES[control.description]] = control
            elif control.role == "label" and control.description == RUNG:
                self.rungs.append(control)
            elif control.role == "push button":
                self.buttons[control.name] = control
            elif control.role == "panel":
                # The frames that group controls; a frame with a window's
                # role would be taken for a window of its own.
                self.frames.append(control.name)
            elif control.role == "image":
                self.images[control.name] = control
            elif control.role == "menu item" and child.parent.getRoleName() == "menu bar":
                self.menu_bar_items.append(control)

    def figure(self, which):
        return self.figures[which].name

    def button(self, name):
        return self.buttons[name]

    @property
    def rung_figures(self):
        return [rung.name.removesuffix(LIT) for rung in self.rungs]

    @property
    def lit_rungs(self):
        return [rung.name.removesuffix(LIT) for rung in self.rungs if rung.name.endswith(LIT)]

    @property
    def showing_markers(self):
        return sorted(name for name, image in self.images.items() if name.endswith(" guess") and image.showing)

    def summary(self):
        """What a failing check prints: everything a player would see."""
        figures = {key: control.name for key, control in self.figures.items()}
        buttons = {name: ("on" if control.enabled else "off") for name, control in self.buttons.items()}
        return (f"figures={figures} buttons={buttons} lit={self.lit_rungs} markers={self.showing_markers} "
                f"number showing={self.figures['number'].showing if 'number' in self.figures else None}")


class Box:
    """A message box or another top-level window besides the main window."""

    def __init__(self, window):
        self.window = read(window)
        self.title = self.window.name
        self.texts = []
        self.buttons = {}
        self.text_boxes = []
        for child in descendants(window):
            control = read(child)
            if control.role == "label":
                self.texts.append(control.name)
            elif control.role == "push button":
                self.buttons[control.name] = control
            elif control.role in ("text", "entry", "password text"):
                self.text_boxes.append(text_of(child))

    @property
    def text(self):
        """The message itself: the longest label, as a box shows one."""
        return max(self.texts, key=len) if self.texts else ""


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


class Game:
    """The game's application on the accessibility bus, found by its process."""

    def __init__(self, application):
        self.application = application

    @staticmethod
    def find(pid):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.get_process_id() == pid:
                return Game(application)
        return None

    def _top_levels(self):
        Atspi.Accessible.clear_cache(self.application)
        return [self.application.getChildAtIndex(i) for i in range(self.application.childCount)]

    def main_window(self):
        for window in self._top_levels():
            if window is not None and window.getRoleName() == "frame" and window.name == "Klimbo!":
                return MainWindow(window)
        return None

    def others(self):
        """Every top-level window that is showing, other than the main window."""
        boxes = []
        for window in self._top_levels():
            if window is None or (window.getRoleName() == "frame" and window.name == "Klimbo!"):
                continue
            if pyatspi.STATE_SHOWING in states_of(window):
                boxes.append(Box(window))
        return boxes


def extents(accessible):
    """A control's rectangle on the screen: x, y, width, height."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def press(accessible):
    """Runs a control's press or click action, without waiting for the
    answer: an action that opens a message box answers only once the box
    has closed. Whether the control has such an action."""
    actions = accessible.queryAction()
    names = [actions.getName(i).lower() for i in range(actions.nActions)]
    index = next((names.index(n) for n in ("press", "click", "toggle") if n in names), None)
    if index is None:
        return False
    # A short limit for this one call; running out of it is no failure.
    Atspi.set_timeout(500, 30000)
    try:
        actions.doAction(index)
    except GLib.Error as error:
        if "reply" not in str(error):
            raise
    finally:
        Atspi.set_timeout(*READING_TIMEOUTS)
    return True
