// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "ClockSeededRandom.h"
#include "GameController.h"
#include "GuessWindow.h"
#include "QtKeyState.h"
#include "QtMessageBoxes.h"
#include "SystemBeeper.h"

// The game as the program runs it: the real keyboard, sound, message boxes
// and numbers, wired to the main window and its controller, and loaded.
// Needs a QApplication; the window is not shown yet.
class KlimboGame {
public:
    KlimboGame();
    KlimboGame(const KlimboGame &) = delete;
    KlimboGame &operator=(const KlimboGame &) = delete;

    GuessWindow &window() { return m_window; }
    GameController &controller() { return m_controller; }

private:
    QtKeyState m_keys;
    SystemBeeper m_beeper;
    QtMessageBoxes m_boxes;
    ClockSeededRandom m_random;
    GuessWindow m_window;
    GameController m_controller;
};
