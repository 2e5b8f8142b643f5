// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The About window: every way it closes leaves the main window enabled again,
// the clicks and keys that must not close it do not, and a game runs on
// behind it to its report.
#include "AboutWindow.h"
#include "VisibleAbout.h"
#include "WindowHarness.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<AboutWindow *>(w))
                w->close();
        QTest::qWait(1);
    }
    void closing_data();
    void closing();
    void opensOverTheGameWhereverItStands();
    void focusStartsInTheHomePageAndTabStaysInTheTextBoxes();
    void afterAboutTheFocusIsBackOffTheButtons_data();
    void afterAboutTheFocusIsBackOffTheButtons();
    void theDesktopCannotCloseTheMainWindowBehindIt();
    void aGameTimesOutBehindItAndItsReportCanBeAnswered();
};

void TestAbout::closing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("closes");
    QTest::newRow("click on the background") << "click frmAbout" << true;
    QTest::newRow("click on X") << "click lblExit" << true;
    QTest::newRow("Escape on the window") << "escape frmAbout" << true;
    QTest::newRow("Escape in the home page") << "escape txtWeb" << true;
    QTest::newRow("Escape in the e-mail address") << "escape Text1" << true;
    QTest::newRow("closed by the desktop") << "close" << true;
    QTest::newRow("click on the author") << "click lblAuthor" << false;
    QTest::newRow("click on the name and version") << "click lblKlimbo" << false;
    QTest::newRow("click in a text box") << "click txtWeb" << false;
    QTest::newRow("another key") << "key A" << false;
    QTest::newRow("Enter") << "key Return" << false;
}

void TestAbout::closing()
{
    QFETCH(QString, action);
    QFETCH(bool, closes);
    WindowHarness h(unequalNeighbours);
    QTest::keyClick(&h.window, Qt::Key_F5);
    AboutWindow *about = visibleAbout();
    QVERIFY(about);
    QPointer<AboutWindow> watch(about);
    QVERIFY(!h.window.isEnabled());
    QVERIFY(QTest::qWaitForWindowActive(about));
    // Over the game for the desktop, though no widget's child.
    QVERIFY(about->windowHandle());
    QCOMPARE(about->windowHandle()->transientParent(), h.window.windowHandle());
    QCOMPARE(about->parentWidget(), nullptr);

    const QStringList words = action.split(QLatin1Char(' '));
    QWidget *target = words.size() < 2 || words[0] == QLatin1String("key") || words[1] == QLatin1String("frmAbout")
        ? about
        : about->findChild<QWidget *>(words[1]);
    QVERIFY(target);
    if (words[0] == QLatin1String("click")) {
        // The background is clicked where no control stands.
        const QPoint where = target == about ? QPoint(4, about->height() - 4) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, {}, where);
    } else if (words[0] == QLatin1String("escape")) {
        QTest::keyClick(target, Qt::Key_Escape);
    } else if (words[0] == QLatin1String("key")) {
        QTest::keyClick(target, words[1] == QLatin1String("A") ? Qt::Key_A : Qt::Key_Return);
    } else {
        about->close();
    }

    if (closes)
        QTRY_VERIFY(watch.isNull()); // unloaded
    else
        QVERIFY(about->isVisible());
    QCOMPARE(h.window.isEnabled(), closes);
    if (watch)
        watch->close();
    QVERIFY(h.window.isEnabled()); // never left disabled
}

void TestAbout::opensOverTheGameWhereverItStands()
{
    WindowHarness h(unequalNeighbours);
    // The player has moved the game to the screen's top left corner.
    const QRect free = h.window.screen()->availableGeometry();
    h.window.move(free.topLeft());
    QTRY_COMPARE(h.window.frameGeometry().topLeft(), free.topLeft());
    QTest::keyClick(&h.window, Qt::Key_F5);
    AboutWindow *about = visibleAbout();
    QVERIFY(about);
    QVERIFY((about->frameGeometry().center() - h.window.frameGeometry().center()).manhattanLength() <= 2);
    about->close();
}

void TestAbout::focusStartsInTheHomePageAndTabStaysInTheTextBoxes()
{
    AboutWindow about;
    about.showCentred();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    auto *web = about.findChild<QLineEdit *>(QStringLiteral("txtWeb"));
    auto *email = about.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QCOMPARE(QApplication::focusWidget(), web);
    QTest::keyClick(web, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), email);
    QTest::keyClick(email, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), web);

    const QString address = web->text();
    QTest::keyClicks(web, "xyz");
    QCOMPARE(web->text(), address); // read-only
    web->selectAll();
    QCOMPARE(web->selectedText(), address); // but can be selected and copied
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblKlimbo"))->text(), QStringLiteral("Klimbo!  v1.2"));
}

void TestAbout::afterAboutTheFocusIsBackOffTheButtons_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("running") << false;
    QTest::newRow("paused") << true;
}

void TestAbout::afterAboutTheFocusIsBackOffTheButtons()
{
    // Disabling the main window drops its focus; Qt would give it back to the
    // first button in the tab chain, where Enter would guess or stop.
    QFETCH(bool, paused);
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    h.controller->startGame();
    if (paused)
        h.controller->togglePause();
    QWidget *before = QApplication::focusWidget();
    QVERIFY(before && !qobject_cast<QPushButton *>(before));

    QTest::keyClick(&h.window, Qt::Key_F5);
    AboutWindow *about = visibleAbout();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about->findChild<QLineEdit *>(QStringLiteral("txtWeb")), Qt::Key_Escape);
    QTRY_VERIFY(!visibleAbout());
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    QCOMPARE(QApplication::focusWidget(), before);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(h.controller->isRunning(), !paused);
    QCOMPARE(h.controller->state().guessCount, 0);
    QVERIFY(h.boxes.shown.empty());
}

void TestAbout::theDesktopCannotCloseTheMainWindowBehindIt()
{
    WindowHarness h(unequalNeighbours);
    h.controller->startGame();
    h.window.openAbout();
    QVERIFY(!h.window.close());
    QVERIFY(h.window.isVisible());
    QVERIFY(visibleAbout());
    QVERIFY(h.controller->isRunning()); // not even paused to ask
    QVERIFY(h.boxes.shown.empty());
}

void TestAbout::aGameTimesOutBehindItAndItsReportCanBeAnswered()
{
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    h.controller->startGame();
    h.window.openAbout();
    AboutWindow *about = visibleAbout();
    QVERIFY(about);
    // In front, as the player sees it. (Waiting for its window to be active
    // is not enough: a window counts as active while its transient parent is.)
    QTRY_COMPARE(QApplication::activeWindow(), about);
    for (int i = 1; i < GameState::gameSeconds; ++i)
        h.controller->countdownTick();

    bool boxUsable = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxUsable = box->isEnabled() && box->button(QMessageBox::Ok)->isEnabled();
        box->button(QMessageBox::Ok)->click();
    });
    h.controller->countdownTick(); // the last second: the report
    QVERIFY(boxUsable);
    QCOMPARE(h.find<QLabel>("lblTime")->text(), QString::number(GameState::gameSeconds));
    QVERIFY(!h.window.isEnabled()); // the About window is still open

    // The keyboard is back where it was before the report: Escape closes the
    // About window, as it did then.
    QCOMPARE(visibleAbout(), about);
    QTRY_COMPARE(QApplication::activeWindow(), about);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!visibleAbout());
    QVERIFY(h.window.isEnabled());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
