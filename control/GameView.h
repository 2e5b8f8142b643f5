// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QString>

// The main window's controls that the game drives, by their names.
enum class Control {
    cmdStart,
    cmdStop,
    cmdPause,
    cmdHigher,
    cmdLower,
    cmdBank,
    mnuStart,
    mnuStop,
    mnuPause,
    mnuLastScore,
    lblNumber,
    lblScore,
    lblMainScore,
    lblTime,
    imgRight,
    imgWrong,
};

// What a screen reader is told while a game runs: the game's own news (a
// start, a guess, a bank, a pause) or the clock's last seconds.
enum class News { game, clock };

// How the controller changes the main window: one call per change, so a test
// can stand in for the window and see every step.
class GameView {
public:
    virtual ~GameView() = default;
    virtual void setControlEnabled(Control control, bool enabled) = 0;
    virtual void showControl(Control control, bool shown) = 0;
    // A caption for buttons and menu items, the text for labels.
    virtual void setCaption(Control control, const QString &text) = 0;
    // Colours the ladder: the rung worth ladderPoints lit, the others not.
    virtual void lightRung(int ladderPoints) = 0;
    virtual void giveFocus(Control control) = 0;
    // Says the text to a screen reader, without moving the focus and without
    // anything to see.
    virtual void announce(News news, const QString &text) = 0;
};
