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
constexpr int settleMs = 1000;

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
    // Handed over at once while the closing window still holds it, or has
    // just let it fall to nobody: a window manager that gives the keyboard
    // to the window under the pointer would otherwise leave it on the bare
    // screen until the request above is answered, and the player's next key
    // would be lost.
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == window->window())
        takeFocusFromNobodyOrUs(*window);
    keepFocusWhileSettling(*window, settleMs);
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
