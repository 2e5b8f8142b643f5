// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The title bar the game draws itself where a Wayland compositor draws none:
// only the buttons a window asks for, its contents where they were, and a
// close button that asks the window to close as the desktop's would.
#include "TitleBar.h"
#include "WindowHarness.h"

#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>

class TestTitleBar : public QObject {
    Q_OBJECT

private slots:
    void onlyTheButtonsTheWindowAsksFor_data();
    void onlyTheButtonsTheWindowAsksFor();
    void theMainWindowKeepsItsClientAreaAndClosesAsItWould();
    void aBoxGrowsByTheBarAndShowsAllOfItsText();
    void notNeededOffWayland();
};

void TestTitleBar::onlyTheButtonsTheWindowAsksFor_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("described");
    const Qt::WindowFlags titled = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QTest::newRow("the main window's: close only")
        << int(titled | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) << true << "Title bar: Close";
    QTest::newRow("every button, but a fixed size")
        << int(titled | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) << true
        << "Title bar: Minimise, Close";
    QTest::newRow("every button, resizable")
        << int(titled | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) << false
        << "Title bar: Minimise, Maximise, Close";
    QTest::newRow("no button") << int(titled) << true << "Title bar: ";
}

void TestTitleBar::onlyTheButtonsTheWindowAsksFor()
{
    QFETCH(int, flags);
    QFETCH(bool, fixed);
    QFETCH(QString, described);
    QWidget window(nullptr, Qt::WindowFlags(flags));
    window.setWindowTitle(QStringLiteral("Klimbo!"));
    if (fixed)
        window.setFixedSize(200, 100);
    else
        window.resize(200, 100);
    TitleBar::fit(window);
    auto *bar = window.findChild<QWidget *>(QStringLiteral("titleBar"));
    QVERIFY(bar);
    QCOMPARE(bar->accessibleDescription(), described);
    QCOMPARE(bar->accessibleName(), QStringLiteral("Klimbo!"));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));

    // What the style draws is what the description says: a click where a
    // maximise button would be is none where the window has none.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStyleOptionTitleBar option;
    option.initFrom(bar);
    option.rect = bar->rect();
    option.titleBarFlags = Qt::WindowFlags(flags) | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    option.subControls = QStyle::SC_All;
    const QRect maximise = bar->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarMaxButton, bar);
    const QImage before = bar->grab().toImage();
    if (!described.contains(QLatin1String("Maximise")) && !maximise.isEmpty()) {
        // The pixels where the button would be are those of the label
        // behind it: one colour or the title's gradient, never a glyph.
        const QColor first = before.pixelColor(maximise.center());
        int differing = 0;
        for (int x = maximise.left() + 2; x < maximise.right() - 2; ++x)
            if (before.pixelColor(x, maximise.center().y()) != first)
                ++differing;
        QVERIFY2(differing < 3, "something is drawn where no maximise button belongs");
    }
}

void TestTitleBar::theMainWindowKeepsItsClientAreaAndClosesAsItWould()
{
    WindowHarness h(ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3}));
    h.window.hide();
    const QSize before = h.window.size();
    const QRect client(h.window.centralWidget()->mapTo(&h.window, QPoint(0, 0)), h.window.centralWidget()->size());
    TitleBar::fit(h.window);
    h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    auto *bar = h.window.findChild<QWidget *>(QStringLiteral("titleBar"));
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), QRect(0, 0, before.width(), bar->height()));
    QVERIFY(bar->height() > 0);
    QCOMPARE(h.window.size(), before + QSize(0, bar->height()));
    QCOMPARE(h.window.minimumSize(), h.window.maximumSize());
    QVERIFY(h.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(h.window.centralWidget()->size(), client.size());
    QCOMPARE(h.window.centralWidget()->mapTo(&h.window, QPoint(0, 0)), client.topLeft() + QPoint(0, bar->height()));
    QCOMPARE(bar->accessibleDescription(), QStringLiteral("Title bar: Close"));

    // The close button closes as the desktop's close button does: idle, at
    // once, with no question.
    QStyleOptionTitleBar option;
    option.initFrom(bar);
    option.rect = bar->rect();
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    option.subControls = QStyle::SC_TitleBarCloseButton;
    const QPoint close =
        bar->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, bar).center();
    bool closed = false;
    connect(&h.window, &GuessWindow::closed, this, [&] { closed = true; });
    QTest::mouseClick(bar, Qt::LeftButton, {}, close);
    QVERIFY(closed);
}

void TestTitleBar::aBoxGrowsByTheBarAndShowsAllOfItsText()
{
    QMessageBox plain;
    QMessageBox fitted;
    for (QMessageBox *box : {&plain, &fitted}) {
        box->setWindowTitle(QStringLiteral("Help"));
        box->setText(QStringLiteral("Guess whether the next number is higher or lower."));
        box->setStandardButtons(QMessageBox::Ok);
    }
    TitleBar::fit(fitted);
    plain.show();
    fitted.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fitted));
    auto *bar = fitted.findChild<QWidget *>(QStringLiteral("titleBar"));
    QVERIFY(bar);
    QCOMPARE(fitted.size(), plain.size() + QSize(0, bar->height()));
    QVERIFY(fitted.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(bar->accessibleDescription(), QStringLiteral("Title bar: Close"));
}

void TestTitleBar::notNeededOffWayland()
{
    // The tests run headless; X11 window managers draw their own frames.
    QVERIFY(!QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    QVERIFY(!TitleBar::neededHere());
}

QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
