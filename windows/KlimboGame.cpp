// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "KlimboGame.h"

#include <QApplication>

KlimboGame::KlimboGame()
    : m_beeper([] { QApplication::beep(); })
    , m_controller(m_window, m_boxes, m_beeper, m_keys, m_random)
{
    // The key state hears every key of every window of the program.
    qApp->installEventFilter(&m_keys);
    QObject::connect(&m_keys, &QtKeyState::keyChanged, &m_controller, &GameController::schedulePoll);
    m_window.attach(m_controller);
}
