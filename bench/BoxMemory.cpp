// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The game's memory over many games, each ended with its report box: after
// the first hundred games it should stay where it is.
//
//   bench_boxes [GAMES...]
//
// Builds the game as the program does, with the desktop's real boxes, and
// plays games one after another: Start, a guess each way, Stop, and the
// report answered as soon as it is on the screen. After each count of games
// named (100 and 10000 by default) it prints "games N rss_kib N anon_kib N".

#include "DesktopServices.h"
#include "KlimboGame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long statusField(const char *name)
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, name, length) == 0 && line[length] == ':')
            value = std::strtol(line + length + 1, nullptr, 10);
    std::fclose(status);
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::strtol(argv[i], nullptr, 10));
    if (counts.empty())
        counts = {100, 10000};

    DesktopServices services;
    KlimboGame game(services.boxes, services.random, services.beeper);
    services.boxes.setOwner(&game.window());
    game.window().showCentred();

    // Answers every box the moment it is shown, with OK: Cancel at the
    // detailed report brings it back.
    QTimer answer;
    answer.setInterval(0);
    // Looked for among all windows: while the game is not the active
    // program (nothing gives it the keyboard here) its boxes wait without
    // being modal.
    QObject::connect(&answer, &QTimer::timeout, [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (box && box->isVisible()) {
                QAbstractButton *ok = box->button(QMessageBox::Ok);
                (ok ? ok : box->buttons().first())->click();
                return;
            }
        }
    });
    answer.start();

    GameController &controller = game.controller();
    long played = 0;
    for (const long count : counts) {
        for (; played < count; ++played) {
            controller.startGame();
            controller.guessHigher();
            controller.guessLower();
            controller.stopGame(); // the report, answered above
            QApplication::processEvents();
        }
        std::printf("games %ld rss_kib %ld anon_kib %ld\n", played, statusField("VmRSS"), statusField("RssAnon"));
        std::fflush(stdout);
    }
    return 0;
}
