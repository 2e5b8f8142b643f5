// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The main window as a player meets it: its layout and colours, text that
// fits at every scale, the keys and menus that must and must not act, real
// message boxes, the keyboard poll from real key events, and the focus.
#include "SpokenStatus.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

bool regionHasColour(const QImage &image, const QRect &region, const QColor &colour)
{
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
    return false;
}

// A widget's rectangle in the grab of the whole window, in device pixels.
QRect inGrab(const QWidget *widget, const QWidget *window, qreal ratio)
{
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return QRect((r.topLeft() * ratio), (r.size() * ratio)).adjusted(0, 0, -1, -1);
}

// A key held down long enough for the poll that follows it, as a person
// presses it, then released.
void press(Qt::Key key, QWidget *target = nullptr)
{
    if (!target)
        target = QApplication::focusWidget();
    QTest::keyPress(target, key);
    QTest::qWait(10);
    QTest::keyRelease(target, key);
}

// Answers the next modal box by a function of it, from inside its wait.
void whenModalOpens(std::function<void(QMessageBox *)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            whenModalOpens(answer); // not up yet
            return;
        }
        answer(box);
    });
}

// Hears what the window tells a screen reader: the words of every
// notification as it is shown. On a desktop each showing is an event on the
// accessibility bus; offscreen there is no bus, so the showing itself is heard.
class NewsListener final : public QObject {
public:
    NewsListener() { qApp->installEventFilter(this); }

    // Everything heard since the last call.
    QStringList take() { return std::exchange(heard, {}); }

    QStringList heard;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(object);
            if (shown && shown->role() == QAccessible::Notification)
                heard << shown->text(QAccessible::Name);
        }
        return false;
    }
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void noTextIsClipped();
    void picturesAndColoursAfterGuessesAndStop();
    void disabledShortcutsDoNothing_data();
    void disabledShortcutsDoNothing();
    void enterPressesStartOnlyWhileItIsEnabled();
    void aRealReportComesBackOnEnterUntilOk();
    void lastScoreAppearsRightOfHelpAfterTheFirstGame();
    void ctrlF4AsksWithARealBoxWhileRunning_data();
    void ctrlF4AsksWithARealBoxWhileRunning();
    void arrowKeysAndSpacePlayFromAnyWidget();
    void spaceOnAFocusedPauseButtonBanksAndPauses();
    void clickingAGuessButtonLeavesTheFocusOffTheButtons();
    void newsComingFasterThanSpeechIsSaidOnceMerged();
    void theGameIsHeardAsItIsPlayedAndNothingShows();
};

void TestWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("frmScores") << "frmScores" << QRect(88, 165, 225, 47);
    QTest::newRow("frmControl, above the client area") << "frmControl" << QRect(88, -6, 225, 73);
    QTest::newRow("frmPoints") << "frmPoints" << QRect(0, -6, 81, 218);
    QTest::newRow("cmdBank") << "cmdBank" << QRect(146, 12, 73, 66);
    QTest::newRow("cmdStart") << "cmdStart" << QRect(8, 16, 67, 25);
    QTest::newRow("imgRight") << "imgRight" << QRect(97, 56, 34, 18);
    QTest::newRow("imgWrong") << "imgWrong" << QRect(105, 56, 18, 18);
    QTest::newRow("Picture1") << "Picture1" << QRect(2, 8, 76, 208);
    QTest::newRow("lblPoints_0 at the bottom") << "lblPoints_0" << QRect(24, 184, 31, 20);
}

void TestWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    WindowHarness h(unequalNeighbours);
    auto *widget = h.find(qPrintable(name));
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(h.window.centralWidget()->size(), QSize(318, 232));
}

void TestWindow::noTextIsClipped()
{
    // Run under several QT_SCALE_FACTOR settings by ctest.
    WindowHarness h(unequalNeighbours);
    h.controller->startGame();
    const QWidget *client = h.window.centralWidget();
    for (QLabel *label : client->findChildren<QLabel *>()) {
        const QSize text = label->fontMetrics().boundingRect(label->text()).size();
        QVERIFY2(text.width() <= label->width() && label->fontMetrics().height() <= label->height() + 1,
                 qPrintable(label->objectName()));
        const QRect inClient(label->mapTo(client, QPoint(0, 0)), label->size());
        QVERIFY2(client->rect().contains(inClient) || label->text().isEmpty(), qPrintable(label->objectName()));
    }
    for (QPushButton *button : client->findChildren<QPushButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect needed = button->fontMetrics().boundingRect(
            area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
        QVERIFY2(area.contains(needed), qPrintable(button->objectName()));
    }
}

void TestWindow::picturesAndColoursAfterGuessesAndStop()
{
    WindowHarness h(unequalNeighbours);
    h.controller->startGame(); // 0, hidden 7
    const qreal ratio = h.window.devicePixelRatioF();

    h.controller->guessHigher(); // right
    QImage shot = h.window.grab().toImage();
    QVERIFY(regionHasColour(shot, inGrab(h.find("imgRight"), &h.window, ratio), QColor(255, 0, 0)));
    QVERIFY(h.find("imgWrong")->isHidden());

    h.controller->guessHigher(); // 7 against 4: wrong
    shot = h.window.grab().toImage();
    QVERIFY(regionHasColour(shot, inGrab(h.find("imgWrong"), &h.window, ratio), QColor(255, 255, 0)));
    QVERIFY(h.find("imgRight")->isHidden());

    h.boxes.answers = {MessageAnswer::Ok};
    h.controller->stopGame();
    shot = h.window.grab().toImage();
    QVERIFY(regionHasColour(shot, inGrab(h.find("lblPoints_0"), &h.window, ratio), QColor(255, 0, 0)));
    QVERIFY(!regionHasColour(shot, inGrab(h.find("lblPoints_1"), &h.window, ratio), QColor(255, 0, 0)));
    QVERIFY(regionHasColour(shot, inGrab(h.find("lblTime"), &h.window, ratio), QColor(0, 192, 0)));
}

void TestWindow::disabledShortcutsDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("startsRunning");
    QTest::addColumn<bool>("endsRunning");
    QTest::addColumn<int>("reports");
    QTest::newRow("F4 while idle") << int(Qt::Key_F4) << false << false << 0;
    QTest::newRow("F3 while idle") << int(Qt::Key_F3) << false << false << 0;
    QTest::newRow("F2 while idle starts") << int(Qt::Key_F2) << false << true << 0;
    QTest::newRow("F2 while running") << int(Qt::Key_F2) << true << true << 0;
    QTest::newRow("F3 while running stops") << int(Qt::Key_F3) << true << false << 1;
}

void TestWindow::disabledShortcutsDoNothing()
{
    QFETCH(int, key);
    QFETCH(bool, startsRunning);
    QFETCH(bool, endsRunning);
    QFETCH(int, reports);
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    if (startsRunning)
        h.controller->startGame();
    const int shownBefore = int(h.random.digits.size());

    QTest::keyClick(&h.window, Qt::Key(key));
    QCOMPARE(h.controller->isRunning(), endsRunning);
    QCOMPARE(int(h.boxes.shown.size()), reports);
    if (startsRunning && endsRunning)
        QCOMPARE(int(h.random.digits.size()), shownBefore); // no second draw
}

void TestWindow::enterPressesStartOnlyWhileItIsEnabled()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    h.window.centralWidget()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(h.controller->isRunning());
    const QString number = h.find<QLabel>("lblNumber")->text();

    h.controller->togglePause();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!h.controller->isRunning()); // still paused: Start is disabled
    QCOMPARE(h.find<QLabel>("lblNumber")->text(), number); // and no new draw

    h.boxes.answers = {MessageAnswer::Ok};
    h.controller->stopGame();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the main keyboard's Enter
    QVERIFY(h.controller->isRunning());
}

void TestWindow::aRealReportComesBackOnEnterUntilOk()
{
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    h.controller->startGame();
    h.controller->guessHigher(); // right, not banked: the detailed report

    int opened = 0;
    QString firstText;
    bool scoreShownDuringReport = false;
    std::function<void(QMessageBox *)> answer = [&](QMessageBox *box) {
        ++opened;
        if (opened == 1) {
            firstText = box->text();
            scoreShownDuringReport = h.find<QLabel>("lblScore")->text() == QLatin1String("100");
            QTest::keyClick(box, Qt::Key_Return); // the default button: Cancel
            whenModalOpens(answer);
        } else {
            QCOMPARE(box->text(), firstText);
            box->button(QMessageBox::Ok)->click();
        }
    };
    whenModalOpens(answer);
    h.controller->stopGame();

    QCOMPARE(opened, 2);
    QVERIFY(scoreShownDuringReport);
    QVERIFY(!firstText.contains(QLatin1Char('\r')));
    QCOMPARE(firstText.count(QLatin1Char('\n')), 5);
    QVERIFY(firstText.startsWith(QLatin1String("Totally you guessed 1.\nOut of which 1 were Right")));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(h.find<QLabel>("lblScore")->text(), QStringLiteral("0"));
}

void TestWindow::lastScoreAppearsRightOfHelpAfterTheFirstGame()
{
    WindowHarness h(unequalNeighbours);
    auto *lastScore = h.window.findChild<QAction *>(QStringLiteral("mnuLastScore"));
    QVERIFY(lastScore && !lastScore->isVisible());
    h.controller->startGame();
    h.boxes.answers = {MessageAnswer::Ok};
    h.controller->stopGame();

    QVERIFY(lastScore->isVisible());
    QCOMPARE(lastScore->text(), QStringLiteral("          Last Sc&ore: 0"));
    QVERIFY(!lastScore->menu());
    const QList<QAction *> bar = h.window.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[1]->text(), QStringLiteral("H&elp"));
    QCOMPARE(bar[2], lastScore);

    // Alt+O, its access key, shows the last game again.
    QTest::keyClick(&h.window, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(h.boxes.shown.size(), size_t(2));
    QCOMPARE(h.boxes.shown[1].title, std::string("Your last score was 0"));
}

void TestWindow::ctrlF4AsksWithARealBoxWhileRunning_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter answers Yes") << "Return" << true;
    QTest::newRow("No resumes the game") << "No" << false;
    QTest::newRow("Escape is No") << "Escape" << false;
}

void TestWindow::ctrlF4AsksWithARealBoxWhileRunning()
{
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    QVERIFY(h.active);
    h.controller->startGame();
    h.controller->countdownTick();
    bool closed = false;
    connect(&h.window, &GuessWindow::closed, this, [&] { closed = true; });

    QString asked;
    bool pausedWhileAsked = false;
    whenModalOpens([&](QMessageBox *box) {
        asked = box->windowTitle() + QLatin1Char('|') + box->text();
        pausedWhileAsked = !h.controller->isRunning() && box->icon() == QMessageBox::Question;
        if (answer == QLatin1String("No"))
            box->button(QMessageBox::No)->click();
        else
            QTest::keyClick(box, answer == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    });
    QTest::keyClick(&h.window, Qt::Key_F4, Qt::ControlModifier);

    QCOMPARE(asked, QStringLiteral("Exit|Are you sure you want to exit?"));
    QVERIFY(pausedWhileAsked);
    QCOMPARE(closed, closes);
    QCOMPARE(h.window.isVisible(), !closes);
    QCOMPARE(h.controller->isRunning(), !closes);
    QCOMPARE(h.controller->state().secondsLeft, 59);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestWindow::arrowKeysAndSpacePlayFromAnyWidget()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    h.controller->startGame(); // 0, hidden 7
    const GameState &s = h.controller->state();

    // A key acts while it is down; a press and release that both come before
    // the poll are a tap between two polls and do nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::qWait(20);
    QCOMPARE(s.guessCount, 0);

    press(Qt::Key_Up); // right: 7, hidden 4
    QCOMPARE(s.guessCount, 1);
    QCOMPARE(h.find<QLabel>("lblScore")->text(), QStringLiteral("100"));
    press(Qt::Key_Space);
    QCOMPARE(s.totalScore, 100);
    QCOMPARE(h.find<QLabel>("lblMainScore")->text(), QStringLiteral("100"));

    // An open menu takes the arrow keys, and they still guess.
    auto *menu = h.window.findChild<QMenu *>(QStringLiteral("mnuGuess"));
    menu->popup(h.window.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    press(Qt::Key_Down, menu); // 4 against 1: right
    QCOMPARE(s.guessCount, 2);
    QCOMPARE(s.rightFromHigher, 1);
    menu->close();
    QVERIFY(h.controller->isRunning());
    QTRY_COMPARE(QGuiApplication::focusWindow(), h.window.windowHandle());

    // Auto-repeat is not a new press.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Up);
    QTRY_COMPARE(s.guessCount, 3);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    QTest::qWait(20);
    QCOMPARE(s.guessCount, 3);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Up);
}

void TestWindow::spaceOnAFocusedPauseButtonBanksAndPauses()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    h.controller->startGame();
    h.controller->guessHigher(); // 100 on the current score
    auto *pause = h.find<QPushButton>("cmdPause");
    QTest::mouseClick(pause, Qt::LeftButton);
    QTest::mouseClick(pause, Qt::LeftButton);
    QVERIFY(h.controller->isRunning());
    QCOMPARE(QApplication::focusWidget(), pause);

    press(Qt::Key_Space, pause);
    QCOMPARE(h.controller->state().totalScore, 100);
    QVERIFY(!h.controller->isRunning());
}

void TestWindow::clickingAGuessButtonLeavesTheFocusOffTheButtons()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    h.controller->startGame(); // 0, hidden 7: Higher is right, then 7 against 4 Lower is right
    for (const char *name : {"cmdHigher", "cmdLower", "cmdBank"}) {
        const GameState before = h.controller->state();
        QTest::mouseClick(h.find<QPushButton>(name), Qt::LeftButton);
        const GameState &after = h.controller->state();
        if (qstrcmp(name, "cmdBank") == 0) {
            QCOMPARE(after.guessCount, before.guessCount);
            QCOMPARE(after.totalScore, before.totalScore + before.currentScore);
            QCOMPARE(after.currentScore, 0);
        } else {
            QCOMPARE(after.guessCount, before.guessCount + 1); // exactly once
        }
        QVERIFY2(!qobject_cast<QPushButton *>(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        QVERIFY(!h.find<QPushButton>("cmdStart")->isEnabled());
    }
}

void TestWindow::newsComingFasterThanSpeechIsSaidOnceMerged()
{
    QWidget host;
    SpokenStatus spoken(&host);
    host.show();
    NewsListener listener;
    spoken.say(News::game, QStringLiteral("7. Right. Score 300."));
    spoken.say(News::clock, QStringLiteral("4 seconds."));
    spoken.say(News::game, QStringLiteral("3. Wrong. Score 0."));
    QCOMPARE(listener.heard, QStringList{});
    QTRY_COMPARE(listener.heard, QStringList{"3. Wrong. Score 0. 4 seconds."});

    // The same words again are news again; the clock's old words are gone.
    spoken.say(News::game, QStringLiteral("3. Wrong. Score 0."));
    QTRY_COMPARE(listener.heard, (QStringList{"3. Wrong. Score 0. 4 seconds.", "3. Wrong. Score 0."}));
    QTest::qWait(3 * SpokenStatus::settleMilliseconds);
    QCOMPARE(listener.heard.size(), 2);
}

void TestWindow::theGameIsHeardAsItIsPlayedAndNothingShows()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    NewsListener listener;
    // What is heard once there is something to hear, and the settling time
    // after it, when anything said twice would have come too.
    auto heard = [&listener] {
        QStringList words;
        // Nothing at all within the limit is what the comparison then shows.
        (void)QTest::qWaitFor([&] { return !(words << listener.take()).isEmpty(); }, 5000);
        QTest::qWait(2 * SpokenStatus::settleMilliseconds);
        return words << listener.take();
    };

    QTest::keyClick(&h.window, Qt::Key_F2); // 0, hidden 7
    QCOMPARE(heard(), QStringList{"Go. 0."});

    press(Qt::Key_Up); // right: 7, hidden 4
    QCOMPARE(h.controller->state().guessCount, 1);
    // Told, the window looks exactly as it did before.
    const QImage before = h.window.grab().toImage();
    QCOMPARE(heard(), QStringList{"7. Right. Score 100."});
    QCOMPARE(h.window.grab().toImage(), before);

    press(Qt::Key_Space);
    QCOMPARE(heard(), QStringList{"Banked. Total 100."});

    // Two guesses quicker than speech: only the newest is heard.
    h.controller->guessLower(); // 7 against 4: right
    h.controller->guessLower(); // 4 against 1: right
    QCOMPARE(heard(), QStringList{"1. Right. Score 300."});

    QTest::keyClick(&h.window, Qt::Key_F4);
    QCOMPARE(heard(), QStringList{"Paused."});
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
