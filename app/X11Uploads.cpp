// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "X11Uploads.h"

#include <QByteArray>
#include <QtGlobal>

namespace X11Uploads {

void chooseBeforeStart()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

} // namespace X11Uploads
