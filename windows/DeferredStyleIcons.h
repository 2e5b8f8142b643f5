// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QProxyStyle>

// The desktop's style as it is, except that the icon a menu bar builds for
// the button it shows when its menus do not fit is decoded when that button
// is first drawn, not as the menu bar is made. The game's menus always fit;
// and decoding a picture of the toolkit's own first loads every image format
// plugin installed, to ask each whether it reads the picture better, a cost
// the first window would pay before it could be drawn.
class DeferredStyleIcons final : public QProxyStyle {
    Q_OBJECT

public:
    // Wraps the application's style, whichever the desktop or the player
    // chose. Once the application object is made, before the first window.
    static void install();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;

private:
    explicit DeferredStyleIcons(QStyle *desktopStyle);
};
