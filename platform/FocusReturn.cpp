// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "FocusReturn.h"

#include "X11Focus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Long enough for a window manager to have seen the closed window go.
constexpr int retriesMs[] = {100, 300, 700};

} // namespace

void giveBackFocus(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    // A Wayland compositor hands the keyboard out itself and answers each
    // request with an activation of its own: asked once is enough there.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QPointer<QWidget> target(window);
    for (int delay : retriesMs)
        QTimer::singleShot(delay, window, [target] {
            // Asked again even when Qt believes it has the focus: it does
            // not hear that the window manager has given the focus to
            // nobody, only where it went.
            // Not once another box has opened in front of it: the keyboard
            // is that box's then.
            const QWidget *modal = QApplication::activeModalWidget();
            if (target && target->isVisible() && target->isEnabled() && (!modal || modal == target->window())) {
                target->activateWindow();
                takeFocusNobodyHas(*target);
            }
        });
}
