// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "QtKeyState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

int indexOf(GameKey key)
{
    switch (key) {
    case GameKey::Up: return 0;
    case GameKey::Down: return 1;
    case GameKey::Space: return 2;
    }
    return 0;
}

} // namespace

bool QtKeyState::programInFront() const
{
    return QGuiApplication::focusWindow() != nullptr;
}

int16_t QtKeyState::queryKey(GameKey key)
{
    KeyState &state = m_keys[indexOf(key)];
    int16_t result = 0;
    if (state.down)
        result |= keyDownBit;
    if (state.pressedSinceQuery)
        result |= pressedSinceQueryBit;
    state.pressedSinceQuery = false;
    return result;
}

bool QtKeyState::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        track(*static_cast<QKeyEvent *>(event));
        break;
    case QEvent::ApplicationDeactivate:
        // Keys released while another program has the keyboard never reach
        // us; forget them rather than have them stuck down.
        releaseAll();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QtKeyState::KeyState *QtKeyState::stateFor(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up: return &m_keys[indexOf(GameKey::Up)];
    case Qt::Key_Down: return &m_keys[indexOf(GameKey::Down)];
    case Qt::Key_Space: return &m_keys[indexOf(GameKey::Space)];
    default: return nullptr;
    }
}

void QtKeyState::track(const QKeyEvent &event)
{
    KeyState *state = stateFor(event.key());
    if (!state || event.isAutoRepeat())
        return;
    if (state->lastType == event.type() && state->lastTimestamp == event.timestamp())
        return; // the same event on its way to a parent widget
    state->lastType = event.type();
    state->lastTimestamp = event.timestamp();

    if (event.type() == QEvent::KeyPress) {
        state->down = true;
        state->pressedSinceQuery = true;
    } else {
        state->down = false;
    }
    emit keyChanged();
}

void QtKeyState::releaseAll()
{
    for (KeyState &state : m_keys)
        state.down = false;
}
