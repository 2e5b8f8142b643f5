// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "KeyStateSource.h"

#include <QObject>

#include <array>

class QKeyEvent;

// Keeps the state of the game keys from the key events of every window of
// the program, menus and message boxes included, so the game can ask for a
// key's state whichever widget has the focus. Install it on the application.
// Auto-repeat is not a new press: one press of a key is one move.
class QtKeyState final : public QObject, public KeyStateSource {
    Q_OBJECT

public:
    using QObject::QObject;

    // The key that asks for the state of the game in words, F6: no desktop,
    // window manager or screen reader takes it, and the game's other keys
    // are F1 to F5.
    static constexpr int statusKey = Qt::Key_F6;

    // Up, Down and Space: while a game runs they are the game's alone.
    static bool isGameKey(int qtKey);

    bool programInFront() const override;
    KeyState queryKey(GameKey key) override;

signals:
    // A game key went down or up: the moment for a poll.
    void keyChanged();
    // A game key is being let go that no poll has seen down, though it was
    // held for longer than the game's millisecond poll takes to come round,
    // or came through a screen reader's accessibility layer, which keeps no
    // times: the moment for a poll at once, while it still counts as down.
    // Key events reach the program late and together when something holds
    // them back, a slow screen reader above all, and a press the player
    // really held would otherwise be lost as a tap between two polls.
    void releasingUnpolledPress();
    // The status key went down, in any window of the program.
    void statusAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TrackedKey {
        KeyState state;
        // A key event not taken by a widget travels on to its parents, and
        // the filter sees it once for each; the time stamp tells them apart.
        quint64 lastTimestamp = 0;
        int lastType = 0;
        quint64 pressedAt = 0;
    };

    TrackedKey *trackedKeyFor(int qtKey);
    void track(const QKeyEvent &event);
    void releaseAll();

    std::array<TrackedKey, 3> m_keys{};
    // Held down, the status key speaks once; its events on their way to the
    // parent widgets are not new presses either.
    bool m_statusKeyDown = false;
};
