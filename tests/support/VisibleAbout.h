// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "AboutWindow.h"

#include <QApplication>

// The About window that is up now, if any: it is a window of its own, owned
// by nothing, so tests find it among the top-level widgets.
inline AboutWindow *visibleAbout()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *about = qobject_cast<AboutWindow *>(w); about && about->isVisible())
            return about;
    return nullptr;
}
