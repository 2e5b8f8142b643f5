// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "OutsideDestroyWatch.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <xcb/xproto.h>

OutsideDestroyWatch::OutsideDestroyWatch(const QWidget &mainWindow)
    : m_mainWindow(mainWindow)
{
}

bool OutsideDestroyWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
    // A window the toolkit destroyed itself no longer belongs to any widget:
    // only a window that a widget still counts as its own was destroyed from
    // outside.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() != destroyed->window)
            continue;
        if (widget == &m_mainWindow) {
            // The game is its main window: with it gone there is nothing
            // left to play or to ask, in whatever box or state.
            QCoreApplication::exit(0);
        } else {
            // Closed once the toolkit is done with this event, as a player's
            // close would be: a box gives its cancel answer, the About window
            // gives the main window back, and either gives the keyboard back
            // to the window behind it as it does on any close (a window
            // manager whose focus follows the pointer may have handed it to
            // the main window while the gone window still held the game
            // modal, which the toolkit let pass).
            QMetaObject::invokeMethod(widget, &QWidget::close, Qt::QueuedConnection);
        }
        break;
    }
    return false;
}
