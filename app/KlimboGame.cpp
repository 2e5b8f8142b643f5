// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "KlimboGame.h"

#include <QCoreApplication>

KlimboGame::KlimboGame(MessageBoxService &boxes, RandomSource &random, Beeper &beeper)
    : m_controller(m_window, boxes, beeper, m_keys, random)
{
    // The key state hears every key of every window of the program.
    qApp->installEventFilter(&m_keys);
    QObject::connect(&m_keys, &QtKeyState::keyChanged, &m_controller, &GameController::schedulePoll);
    QObject::connect(&m_keys, &QtKeyState::releasingUnpolledPress, &m_controller, &GameController::pollKeys);
    QObject::connect(&m_keys, &QtKeyState::statusAsked, &m_window, &GuessWindow::speakStatus);
    m_window.attach(m_controller);
}
