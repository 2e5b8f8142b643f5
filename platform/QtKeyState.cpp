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

// With a screen reader listening, the accessibility layer holds each key
// back until the screen reader has seen it and then passes on a copy, posted
// rather than sent by the display and without the display's time: how long
// the key was held cannot be told from it, only that the player pressed it.
bool passedOnLate(const QKeyEvent &event)
{
    return !event.spontaneous() && event.timestamp() == 0;
}

} // namespace

bool QtKeyState::isGameKey(int qtKey)
{
    return qtKey == Qt::Key_Up || qtKey == Qt::Key_Down || qtKey == Qt::Key_Space;
}

bool QtKeyState::programInFront() const
{
    return QGuiApplication::focusWindow() != nullptr;
}

KeyState QtKeyState::queryKey(GameKey key)
{
    KeyState &state = m_keys[indexOf(key)].state;
    const KeyState answer = state;
    state.pressedSinceLastQuery = false;
    return answer;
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

QtKeyState::TrackedKey *QtKeyState::trackedKeyFor(int qtKey)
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
    if (event.key() == statusKey && !event.isAutoRepeat()) {
        const bool press = event.type() == QEvent::KeyPress;
        if (press && !m_statusKeyDown)
            emit statusAsked();
        m_statusKeyDown = press;
        return;
    }
    TrackedKey *key = trackedKeyFor(event.key());
    if (!key || event.isAutoRepeat())
        return;
    if (key->lastType == event.type() && key->lastTimestamp == event.timestamp())
        return; // the same event on its way to a parent widget
    key->lastType = event.type();
    key->lastTimestamp = event.timestamp();

    if (event.type() == QEvent::KeyPress) {
        key->state.down = true;
        key->state.pressedSinceLastQuery = true;
        key->pressedAt = event.timestamp();
    } else {
        if (key->state.newlyPressed() && (event.timestamp() > key->pressedAt || passedOnLate(event)))
            emit releasingUnpolledPress();
        key->state.down = false;
    }
    emit keyChanged();
}

void QtKeyState::releaseAll()
{
    for (TrackedKey &key : m_keys)
        key.state.down = false;
    m_statusKeyDown = false;
}
