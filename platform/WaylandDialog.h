// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

class QWidget;

// Tells a Wayland compositor that a window tied to the main window is a
// dialog of it, where the compositor has a way to be told. A Wayland
// program has no say in where its windows open; GNOME's compositor centres
// a dialog over the window it belongs to, but takes a window for one only
// when the program marks it modal through GNOME's own shell protocol, which
// the toolkit does not speak. Elsewhere, and off Wayland, it does nothing.
// Before the window is first shown.
void markAsDialogWhereHeeded(QWidget &window);
