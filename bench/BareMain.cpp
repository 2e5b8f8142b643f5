// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "BareWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

// bench_bare_window [--tick | --keys]: the bare window in one of its modes;
// --tick ticks once F2 has started its clock.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow::Mode mode = BareWindow::Mode::Idle;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--tick") == 0) {
            mode = BareWindow::Mode::Tick;
        } else if (std::strcmp(argv[index], "--keys") == 0) {
            mode = BareWindow::Mode::Keys;
        } else {
            std::fprintf(stderr, "usage: %s [--tick | --keys]\n", argv[0]);
            return 2;
        }
    }
    BareWindow window(mode);
    window.showCentred();
    return app.exec();
}
