// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "BareWindow.h"
#include "FairWindow.h"
#include "RasterOnly.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

// bench_bare_window [--tick | --keys | --fair [--news]] [--keep-gl]
//   the bare window in one of its modes (--tick ticks once F2 has started
//   its clock), or the fair window (--fair) with or without the game's
//   notification. Both start as the game does, without the OpenGL stack on
//   Wayland, unless --keep-gl.
int main(int argc, char *argv[])
{
    BareWindow::Mode mode = BareWindow::Mode::Idle;
    bool fair = false;
    bool news = false;
    bool keepGl = false;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--tick") == 0) {
            mode = BareWindow::Mode::Tick;
        } else if (std::strcmp(argv[index], "--keys") == 0) {
            mode = BareWindow::Mode::Keys;
        } else if (std::strcmp(argv[index], "--fair") == 0) {
            fair = true;
        } else if (std::strcmp(argv[index], "--news") == 0) {
            news = true;
        } else if (std::strcmp(argv[index], "--keep-gl") == 0) {
            keepGl = true;
        } else {
            std::fprintf(stderr, "usage: %s [--tick | --keys | --fair [--news]] [--keep-gl]\n", argv[0]);
            return 2;
        }
    }
    if (!keepGl)
        RasterOnly::chooseBeforeStart();
    QApplication app(argc, argv);
    if (fair) {
        FairWindow window(news);
        window.showCentred();
        return app.exec();
    }
    BareWindow window(mode);
    window.showCentred();
    return app.exec();
}
