// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QMainWindow>
#include <QTimer>

#include <array>

class QLabel;
class QWidget;
class SpokenStatus;

// The fair yardstick for a guess: a plain Qt window laid out like the game,
// from the game's own kinds of widgets (frames, the game's buttons, labels,
// the ladder and marker pictures), with nothing behind them. Each Up or Down
// press repaints what a right guess repaints in the game: the number, a
// marker, the two scores and two rungs of the ladder. F2 starts a clock that
// changes one label every second, as the game's does.
class FairWindow final : public QMainWindow {
    Q_OBJECT

public:
    // With news, each press also tells a screen reader about itself through
    // the game's own notification, as a guess does.
    explicit FairWindow(bool news, QWidget *parent = nullptr);

    void showCentred();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void guess();
    void tick();

    QLabel *m_number = nullptr;
    QLabel *m_score = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_time = nullptr;
    QWidget *m_right = nullptr;
    QWidget *m_wrong = nullptr;
    std::array<QLabel *, 9> m_rungs{};
    SpokenStatus *m_spoken = nullptr;
    QTimer m_clock;
    int m_presses = 0;
    int m_lit = 0;
    int m_seconds = 60;
};
