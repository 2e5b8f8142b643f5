// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "Beeper.h"
#include "GameController.h"
#include "GuessWindow.h"
#include "MessageBox.h"
#include "QtKeyState.h"
#include "RandomSource.h"

// The game put together: the main window, its controller and the keyboard
// state, wired to each other and loaded. The message boxes, the numbers and
// the beep come from outside, so that a test can script them; the program
// passes DesktopServices. Needs a QApplication; the window is not shown yet.
class KlimboGame {
public:
    KlimboGame(MessageBoxService &boxes, RandomSource &random, Beeper &beeper);
    KlimboGame(const KlimboGame &) = delete;
    KlimboGame &operator=(const KlimboGame &) = delete;

    GuessWindow &window() { return m_window; }
    GameController &controller() { return m_controller; }

private:
    QtKeyState m_keys;
    GuessWindow m_window;
    GameController m_controller;
};
