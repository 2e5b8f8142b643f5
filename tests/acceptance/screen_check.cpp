// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// Compares a screenshot of the running game's main window, as the X server
// shows it, with the same window grabbed by Qt at the same scale factor and in
// the same state. The grab is what the widgets paint at the window's own
// device pixel ratio; a screenshot that differs from it region by region shows
// text the screen cut off or pictures the screen drew from too few pixels.
// The present number and the seconds left may differ between the two games,
// so they are left out.
//
// Usage: klimbo_screen_check --state idle|started|right|wrong
//            --screenshot SHOT.png --out FOLDER
// Exit status 0: every region matches; 1: some region does not; 2: it could
// not compare at all.
#include "WindowHarness.h"

#include <QAction>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

// A channel may differ by this much before a pixel counts as different: the
// same machine renders both, so only real differences get past it.
constexpr int channelTolerance = 40;
// The share of a region's pixels that may differ: a stray pixel of
// antialiasing, never a cut-off letter or a blurred edge.
constexpr double allowedShare = 0.005;

struct Region {
    QString name;
    QRect rect; // in the grab's device pixels
};

struct Difference {
    int differing = 0;
    int compared = 0;
};

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString &why)
{
    out() << "screen check: " << why << Qt::endl;
    return 2;
}

// A widget's rectangle in the grab of the whole window, in device pixels,
// rounded outwards so no pixel the widget touches is left out.
QRect inGrab(const QWidget *widget, const QWidget *window, qreal ratio)
{
    const QRectF logical(QPointF(widget->mapTo(window, QPoint(0, 0))), QSizeF(widget->size()));
    const QRectF device(logical.topLeft() * ratio, logical.size() * ratio);
    return device.toAlignedRect();
}

bool isMasked(const std::vector<QRect> &masks, int x, int y)
{
    return std::any_of(masks.begin(), masks.end(), [x, y](const QRect &mask) { return mask.contains(x, y); });
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

Difference compare(const QImage &grab, const QImage &shot, const QRect &rect, const std::vector<QRect> &masks,
                   QImage &marks)
{
    Difference result;
    const QRect area = rect.intersected(grab.rect()).intersected(shot.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isMasked(masks, x, y))
                continue;
            ++result.compared;
            if (channelDistance(grab.pixel(x, y), shot.pixel(x, y)) > channelTolerance) {
                ++result.differing;
                marks.setPixel(x, y, qRgb(255, 0, 255));
            }
        }
    return result;
}

void reachState(WindowHarness &h, const QString &state)
{
    if (state == QLatin1String("idle"))
        return;
    // What F2 does: the Start menu item.
    h.window.findChild<QAction *>(QStringLiteral("mnuStart"))->trigger();
    // The scripted numbers start 0, then 7: Higher is right, Lower wrong.
    if (state == QLatin1String("right"))
        h.controller->guessHigher();
    else if (state == QLatin1String("wrong"))
        h.controller->guessLower();
}

// Text the platform's own fonts cannot fit into its widget: the grab would
// show it cut off just as the screen does, so it is measured as well.
QStringList clippedTexts(const QWidget &window)
{
    QStringList clipped;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().isEmpty() || !label->isVisible())
            continue;
        const QSize needed = label->fontMetrics().boundingRect(label->text()).size();
        if (needed.width() > label->width() || label->fontMetrics().height() > label->height() + 1)
            clipped << label->objectName();
    }
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect needed = button->fontMetrics().boundingRect(
            area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
        if (!area.contains(needed))
            clipped << button->objectName();
    }
    return clipped;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption stateOption(QStringLiteral("state"), QStringLiteral("idle, started, right or wrong"),
                                         QStringLiteral("state"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"), QStringLiteral("the X server's picture"),
                                        QStringLiteral("png"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("where the grab and the differences go"),
                                       QStringLiteral("folder"));
    parser.addOptions({stateOption, shotOption, outOption});
    parser.process(app);
    const QString state = parser.value(stateOption);
    if (!QStringList{"idle", "started", "right", "wrong"}.contains(state))
        return fail(QStringLiteral("unknown state '%1'").arg(state));
    const QImage shot = QImage(parser.value(shotOption)).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull())
        return fail(QStringLiteral("cannot read the screenshot"));

    WindowHarness h(unequalNeighbours);
    if (!h.active) {
        // Focus follows the mouse here: point at the window as the harness
        // does for the game, so both are drawn as the active window; at the
        // ladder, which does not light up under the mouse as a button does.
        const QWidget *ladder = h.find("Picture1");
        QCursor::setPos(ladder->mapToGlobal(ladder->rect().center()));
        h.active = QTest::qWaitForWindowActive(&h.window, 30000);
    }
    if (!h.active)
        return fail(QStringLiteral("the window never became active"));
    // Out of the way of every widget, as the harness leaves it for the game.
    QCursor::setPos(0, 0);
    reachState(h, state);
    QApplication::processEvents();

    const qreal ratio = h.window.devicePixelRatioF();
    const QImage grab = h.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = parser.value(outOption);
    QDir().mkpath(folder);
    grab.save(QDir(folder).filePath(QStringLiteral("grab-%1.png").arg(state)));

    out() << "state " << state << ", device pixel ratio " << ratio << ", grab " << grab.width() << "x"
          << grab.height() << ", screenshot " << shot.width() << "x" << shot.height() << Qt::endl;
    bool good = true;
    // A window a pixel larger or smaller is rounding of a fractional scale;
    // more than that is a window drawn at some other size.
    if (std::abs(grab.width() - shot.width()) > 1 || std::abs(grab.height() - shot.height()) > 1) {
        out() << "FAIL: the screenshot is not the size of the window" << Qt::endl;
        good = false;
    }

    std::vector<QRect> masks;
    for (const char *name : {"lblNumber", "lblTime"})
        masks.push_back(inGrab(h.find(name), &h.window, ratio).adjusted(-1, -1, 1, 1));

    std::vector<Region> regions{{QStringLiteral("menu bar"), inGrab(h.window.menuBar(), &h.window, ratio)},
                                {QStringLiteral("whole window"), grab.rect()}};
    for (const QLabel *label : h.window.findChildren<QLabel *>()) {
        if (label->objectName() != QLatin1String("lblNumber") && label->objectName() != QLatin1String("lblTime"))
            regions.push_back({QStringLiteral("label ") + label->objectName(), inGrab(label, &h.window, ratio)});
    }
    for (const QPushButton *button : h.window.findChildren<QPushButton *>())
        regions.push_back({QStringLiteral("button ") + button->objectName(), inGrab(button, &h.window, ratio)});
    for (const char *name : {"imgRight", "imgWrong"})
        regions.push_back({QStringLiteral("marker ") + QLatin1String(name), inGrab(h.find(name), &h.window, ratio)});
    regions.push_back({QStringLiteral("ladder background"), inGrab(h.find("Picture1"), &h.window, ratio)});

    QImage marks = shot.copy();
    for (const Region &region : regions) {
        const Difference d = compare(grab, shot, region.rect, masks, marks);
        const bool regionGood = d.compared > 0 && d.differing <= d.compared * allowedShare;
        out() << (regionGood ? "ok   " : "FAIL ") << region.name << ": " << d.differing << " of " << d.compared
              << " pixels differ" << Qt::endl;
        good = good && regionGood;
    }
    const QStringList clipped = clippedTexts(h.window);
    for (const QString &name : clipped)
        out() << "FAIL: the text of " << name << " does not fit it" << Qt::endl;
    good = good && clipped.isEmpty();

    marks.save(QDir(folder).filePath(QStringLiteral("differences-%1.png").arg(state)));
    out() << (good ? "screen matches the grab" : "screen differs from the grab") << Qt::endl;
    return good ? 0 : 1;
}
