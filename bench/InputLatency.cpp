// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// Key-to-paint latency, measured inside the program: the time from posting
// an Up or Down press until a label that shows its result is painted.
//
//   bench_input game|bare [PRESSES]
//
// "game" builds the main window and its controller as the program does and
// starts a game; "bare" builds the bare window in its key mode. Prints one
// line "key_to_paint_us N N N ..." and one line "unchanged N timeouts N".

#include "AppIcon.h"
#include "BareWindow.h"
#include "DesktopServices.h"
#include "KlimboGame.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// No press should come near this; a press whose labels do not change at all
// (a wrong guess at nought that draws the same number again) waits this long.
constexpr int waitLimitMs = 50;
// A game lasts 60 seconds and ends with a modal report: stop well before.
constexpr qint64 gameBudgetMs = 40'000;

// Notes the moment any of the watched labels is about to paint.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }

    void watch(QWidget *widget) { widget->installEventFilter(this); }

    // Runs the event loop until a watched label paints or the limit passes;
    // the paint time in nanoseconds on the clock, or -1.
    qint64 waitForPaint()
    {
        m_paintedAt = -1;
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(waitLimitMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
        return m_paintedAt;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_loop && m_paintedAt < 0) {
            m_paintedAt = m_clock.nsecsElapsed();
            m_loop->quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &m_clock;
    QEventLoop *m_loop = nullptr;
    qint64 m_paintedAt = -1;
};

// Runs the event loop until the condition holds or the time is up.
bool spinUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Shown, exposed and holding the keyboard focus: the game reads no key
// while none of its windows is active.
bool bringToFront(QWidget &window)
{
    QWindow *handle = window.windowHandle();
    spinUntil([handle] { return handle && handle->isExposed(); }, 5000);
    // With focus-follows-mouse window managers the pointer decides.
    QCursor::setPos(window.frameGeometry().center());
    window.activateWindow();
    return spinUntil([handle] { return QGuiApplication::focusWindow() == handle; }, 5000);
}

void post(QEvent::Type type, int key, ulong timestamp, QWidget &fallback)
{
    QWidget *target = QApplication::focusWidget();
    auto *event = new QKeyEvent(type, key, Qt::NoModifier);
    // The game tells a key event from its copy on the way to a parent widget
    // by its time stamp, so each press must have one of its own.
    event->setTimestamp(timestamp);
    QCoreApplication::postEvent(target ? target : &fallback, event);
}

struct Result {
    std::vector<qint64> samplesNs;
    int unchanged = 0;
    int timeouts = 0;
};

Result measure(QWidget &window, const std::vector<QLabel *> &labels, int presses, const QElapsedTimer &clock,
               qint64 budgetMs)
{
    PaintWatch paints(clock);
    for (QLabel *label : labels)
        paints.watch(label);

    Result result;
    ulong timestamp = 1000;
    QElapsedTimer game;
    game.start();
    for (int press = 0; press < presses && game.elapsed() < budgetMs; ++press) {
        std::vector<QString> before;
        for (QLabel *label : labels)
            before.push_back(label->text());

        const int key = press % 2 ? Qt::Key_Up : Qt::Key_Down;
        const qint64 pressedAt = clock.nsecsElapsed();
        post(QEvent::KeyPress, key, timestamp++, window);
        const qint64 paintedAt = paints.waitForPaint();

        bool changed = false;
        for (std::size_t index = 0; index < labels.size(); ++index)
            changed = changed || labels[index]->text() != before[index];
        if (paintedAt >= 0)
            result.samplesNs.push_back(paintedAt - pressedAt);
        else if (changed)
            ++result.timeouts;
        else
            ++result.unchanged;

        // Let go as a player would, after the press has been seen, and let
        // everything the press set off settle before the next one.
        post(QEvent::KeyRelease, key, timestamp++, window);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    return result;
}

void print(const Result &result, int presses)
{
    std::printf("key_to_paint_us");
    for (qint64 ns : result.samplesNs)
        std::printf(" %.1f", double(ns) / 1e3);
    std::printf("\nunchanged %d timeouts %d\n", result.unchanged, result.timeouts);
    const int done = int(result.samplesNs.size()) + result.unchanged + result.timeouts;
    if (done < presses)
        std::fprintf(stderr, "bench_input: only %d of %d presses fitted in one game\n", done, presses);
}

int runGame(int presses, const QElapsedTimer &clock)
{
    // Put together as the program's own entry point does.
    QApplication::setWindowIcon(AppIcon::icon());
    DesktopServices services;
    KlimboGame game(services.boxes, services.random, services.beeper);
    GuessWindow &window = game.window();
    GameController &controller = game.controller();
    window.showCentred();
    if (!bringToFront(window)) {
        std::fprintf(stderr, "bench_input: the game window never got the keyboard focus\n");
        return 1;
    }

    controller.startGame();
    spinUntil([] { return false; }, 200);
    auto *score = window.findChild<QLabel *>(QStringLiteral("lblScore"));
    auto *number = window.findChild<QLabel *>(QStringLiteral("lblNumber"));
    if (!score || !number || !controller.isRunning()) {
        std::fprintf(stderr, "bench_input: no running game to measure\n");
        return 1;
    }
    const Result result = measure(window, {score, number}, presses, clock, gameBudgetMs);
    print(result, presses);
    // Leaves while the game still runs: stopping it would bring up its report.
    return 0;
}

int runBare(int presses, const QElapsedTimer &clock)
{
    BareWindow window(BareWindow::Mode::Keys);
    window.showCentred();
    if (!bringToFront(window)) {
        std::fprintf(stderr, "bench_input: the bare window never got the keyboard focus\n");
        return 1;
    }
    spinUntil([] { return false; }, 200);
    const Result result = measure(window, {window.changingLabel()}, presses, clock, gameBudgetMs);
    print(result, presses);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool game = argc >= 2 && std::strcmp(argv[1], "game") == 0;
    const bool bare = argc >= 2 && std::strcmp(argv[1], "bare") == 0;
    const int presses = argc >= 3 ? std::atoi(argv[2]) : 500;
    if ((!game && !bare) || presses <= 0) {
        std::fprintf(stderr, "usage: %s game|bare [PRESSES]\n", argv[0]);
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    return game ? runGame(presses, clock) : runBare(presses, clock);
}
