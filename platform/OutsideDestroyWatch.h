// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

// Another program on an X11 desktop can destroy one of the game's windows
// outright (a task killer, xdotool windowclose, a crashed window manager's
// clean-up). The toolkit does not notice: a destroyed main window would
// leave a process with nothing on screen, and a destroyed About window or
// message box would leave the main window disabled behind it for good.
// Installed on the application, this ends the game when its main window is
// destroyed, and closes any other window of ours whose screen window is
// gone, as if its player had closed it.
class OutsideDestroyWatch final : public QAbstractNativeEventFilter {
public:
    explicit OutsideDestroyWatch(const QWidget &mainWindow);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    const QWidget &m_mainWindow;
};
