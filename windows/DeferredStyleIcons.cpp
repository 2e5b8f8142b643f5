// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "DeferredStyleIcons.h"
#include "DeferredIcon.h"

#include <QApplication>
#include <QPointer>

void DeferredStyleIcons::install()
{
    if (!qobject_cast<DeferredStyleIcons *>(QApplication::style()))
        QApplication::setStyle(new DeferredStyleIcons(QApplication::style()));
}

DeferredStyleIcons::DeferredStyleIcons(QStyle *desktopStyle)
    : QProxyStyle(desktopStyle)
{
}

QIcon DeferredStyleIcons::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // Only the extension buttons, asked for without an option: the menu bar
    // and tool bars as they are made. An option or a widget would have to
    // outlive the call to be used later; the styles draw these for any
    // widget in the application's palette.
    const bool extension = icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton;
    if (!extension || option)
        return QProxyStyle::standardIcon(icon, option, widget);
    return DeferredIcon::make([style = QPointer<QStyle>(baseStyle()), icon] {
        return style ? style->standardIcon(icon, nullptr, nullptr) : QIcon();
    });
}
