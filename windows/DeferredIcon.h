// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

#include <functional>

namespace DeferredIcon {

// An icon that is built by build() the first time anything draws it or
// asks about its pictures, not when it is made: an icon given to a widget
// that seldom or never shows it costs nothing to decode. Where sizes is not
// empty it answers which sizes it has, and that it is not null, without
// building; otherwise those questions build it too.
QIcon make(std::function<QIcon()> build, QList<QSize> sizes = {});

} // namespace DeferredIcon
