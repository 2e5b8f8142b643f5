// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QMainWindow>
#include <QTimer>

class QLabel;

// The yardstick the game is measured against: a plain Qt window as large as
// the game's, with as many menus, buttons and labels, and nothing behind them.
class BareWindow final : public QMainWindow {
    Q_OBJECT

public:
    enum class Mode {
        // Shows itself and then does nothing at all.
        Idle,
        // Changes one label every second from a 1000 ms timer while its
        // clock runs. F2 starts the clock and F4 stops and restarts it, as
        // they do the game's, so both can be measured on one timeline.
        Tick,
        // Changes one label on every Up or Down press, as a guess does. The
        // keys are taken before any widget sees them, as the game takes them:
        // a focused push button would move the focus with them.
        Keys,
    };

    explicit BareWindow(Mode mode, QWidget *parent = nullptr);

    void showCentred();
    // The label that Tick and Keys change.
    QLabel *changingLabel() const { return m_changing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bump();

    QLabel *m_changing = nullptr;
    QTimer m_tick;
    int m_count = 0;
};
