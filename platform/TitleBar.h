// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

class QWidget;

// A title bar the program draws itself, for Wayland compositors that draw
// none for their clients (Weston, GNOME's). Qt would draw its own there,
// with minimise and maximise buttons whatever the window asks for; this one
// shows the title and only the buttons the window's flags name, and moves
// the window when dragged. Where the compositor offers its own decorations
// Qt asks for those, and this does nothing.
namespace TitleBar {

// Asks the compositor, on a thread of its own, what neededHere() needs to
// know, so that the answer is there by the time the first window is built
// rather than waited for then. Once the application object is made.
void startAsking();

// Whether this desktop leaves the title bars to the program: a Wayland
// session whose compositor offers no decorations of its own.
bool neededHere();

// Makes a top-level window frameless for the compositor and puts the title
// bar on top of it, the window's contents below it as they were. Before the
// window is first shown.
void fit(QWidget &window);

// fit() where neededHere() says so.
void fitWhereNeeded(QWidget &window);

} // namespace TitleBar
