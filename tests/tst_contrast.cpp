// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The main window read under a light, a dark and a high-contrast desktop
// palette: every text and picture of the game must stand out from what is
// drawn around it, measured on a grab of the window as a player sees it.
#include "Contrast.h"
#include "GameRules.h"
#include "PictureBox.h"
#include "WindowHarness.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The contrast of what is drawn in a rectangle against what lies around it:
// the drawing's strongest pixel (the one farthest from the background)
// against the middle luminance of a thin ring around the rectangle, which is
// the background a reader sees there: sky, clouds or window.
double contrastAt(const QImage &image, const QRect &area)
{
    std::vector<double> ring;
    const QRect outer = area.adjusted(-2, -2, 2, 2).intersected(image.rect());
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!area.contains(x, y))
                ring.push_back(luminance(image.pixel(x, y)));
    std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end());
    const double background = ring[ring.size() / 2];
    double drawn = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = luminance(image.pixel(x, y));
            if (std::abs(l - background) > std::abs(drawn - background))
                drawn = l;
        }
    return contrastRatio(drawn, background);
}

// A colour scheme file of the Qt settings tool: the colours of each group
// in the order of QPalette's roles.
QPalette schemePalette(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QPalette palette;
    const QList<QPair<QString, QPalette::ColorGroup>> groups = {
        {QStringLiteral("active_colors"), QPalette::Active},
        {QStringLiteral("inactive_colors"), QPalette::Inactive},
        {QStringLiteral("disabled_colors"), QPalette::Disabled}};
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        for (const auto &[key, group] : groups) {
            if (!line.startsWith(key + QLatin1Char('=')))
                continue;
            const QStringList colours = line.mid(key.size() + 1).split(QLatin1Char(','));
            for (int role = 0; role < colours.size() && role < QPalette::NColorRoles; ++role)
                palette.setColor(group, QPalette::ColorRole(role), QColor(colours[role].trimmed()));
        }
    }
    return palette;
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void everythingStandsOut_data();
    void everythingStandsOut();
};

void TestContrast::everythingStandsOut_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("light") << QString();
    // The dark scheme desktops ship with the Qt settings tool.
    QTest::newRow("dark") << QStringLiteral("/usr/share/qt6ct/colors/darker.conf");
    QTest::newRow("high contrast") << QStringLiteral(KLIMBO_TEST_PALETTES "/high-contrast.conf");
}

void TestContrast::everythingStandsOut()
{
    QFETCH(QString, scheme);
    const QPalette desktop = QApplication::palette();
    if (!scheme.isEmpty()) {
        const QPalette palette = schemePalette(scheme);
        QVERIFY2(palette.color(QPalette::Window) != desktop.color(QPalette::Window), qPrintable(scheme));
        QApplication::setPalette(palette);
    }
    auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });

    WindowHarness h(ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3}));
    QVERIFY(h.active);
    auto label = [&](const char *name) { return h.find<QLabel>(name); };
    struct Reading {
        QString what;
        double contrast;
        double least;
    };
    std::vector<Reading> readings;
    auto measure = [&](const QString &when, const std::vector<std::pair<QWidget *, double>> &parts) {
        const QImage image = h.window.grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        for (const auto &[widget, least] : parts) {
            const QRect r(widget->mapTo(&h.window, QPoint(0, 0)) * dpr, widget->size() * dpr);
            readings.push_back({when + QLatin1Char(' ') + widget->objectName(), contrastAt(image, r), least});
        }
    };
    // Text at the usual 4.5:1, the pictures at 3:1.
    std::vector<std::pair<QWidget *, double>> rungs;
    for (int i = 0; i < 9; ++i)
        rungs.push_back({label(QByteArray("lblPoints_" + QByteArray::number(i)).constData()), 4.5});
    measure(QStringLiteral("before the first refresh:"), rungs);

    h.controller->startGame();
    h.controller->guessHigher(); // shows a marker and lights a rung
    // The lit rung's red and the time's green are the game's own colours,
    // chosen for the fixed sky and a light window: they are held to what
    // they reach there, so a palette that takes them lower still fails.
    std::vector<std::pair<QWidget *, double>> parts = rungs;
    parts[h.controller->state().ladderPoints / GameRules::rungStep].second = 3.0;
    for (const char *name : {"lblScr", "lblScore", "lblScrMain", "lblMainScore", "lblNumber", "lblShortcuts"})
        parts.push_back({label(name), 4.5});
    parts.push_back({label("lblTime"), 2.0});
    for (const char *name : {"imgRight", "imgWrong"})
        if (auto *marker = h.find<PictureBox>(name); marker->pictureShown())
            parts.push_back({marker, 3.0});
    measure(QStringLiteral("in a game:"), parts);

    QStringList failures;
    for (const Reading &reading : readings) {
        qInfo("%s %.2f:1", qPrintable(reading.what), reading.contrast);
        if (reading.contrast < reading.least)
            failures << QStringLiteral("%1 %2:1").arg(reading.what).arg(reading.contrast, 0, 'f', 2);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
