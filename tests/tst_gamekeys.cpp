// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// One key press is one game action: with the focus on any button, Space, Up
// and Down only bank and guess while a game runs, never also press that
// button or move the focus; Enter still presses it, and Space does while no
// game runs. The status key says the state of the game wherever the focus
// is, a report box included, and where-am-I and the status bar hold the
// same words.
#include "BoxAnswerer.h"
#include "QtKeyState.h"
#include "SpokenStatus.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

void press(Qt::Key key, QWidget *target = nullptr)
{
    if (!target)
        target = QApplication::focusWidget();
    QTest::keyPress(target, key);
    QTest::qWait(10);
    QTest::keyRelease(target, key);
    QTest::qWait(10);
}

// The words of the news the window told last, once settled. Offscreen no
// screen reader listens, so the window is asked to tell its news regardless.
QString lastNews(const GuessWindow &window)
{
    QTest::qWait(2 * SpokenStatus::settleMilliseconds);
    auto *spoken = window.findChild<SpokenStatus *>();
    return spoken ? spoken->lastTold() : QString();
}

void tellNewsRegardless(GuessWindow &window)
{
    window.findChild<SpokenStatus *>()->tellWithoutListener();
}

// What a screen reader's where-am-I reads where the focus rests: the label
// assistive technology is given for that place.
QString whereAmI(const GuessWindow &window)
{
    QAccessibleInterface *rest = QAccessible::queryAccessibleInterface(window.centralWidget());
    const auto labels = rest->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// What a screen reader's status-bar command reads: what is on the screen in
// the window's status bar.
QString statusBar(const GuessWindow &window)
{
    std::function<QAccessibleInterface *(QAccessibleInterface *)> find = [&find](QAccessibleInterface *in) {
        for (int i = 0; i < in->childCount(); ++i) {
            QAccessibleInterface *child = in->child(i);
            if (child->state().invisible)
                continue;
            if (child->role() == QAccessible::StatusBar)
                return child;
            if (QAccessibleInterface *bar = find(child))
                return bar;
        }
        return static_cast<QAccessibleInterface *>(nullptr);
    };
    QAccessibleInterface *bar = find(QAccessible::queryAccessibleInterface(const_cast<GuessWindow *>(&window)));
    if (!bar)
        return QStringLiteral("(no status bar on the screen)");
    QStringList words;
    for (int i = 0; i < bar->childCount(); ++i)
        if (!bar->child(i)->state().invisible)
            words << bar->child(i)->text(QAccessible::Name);
    return words.join(QLatin1Char('|'));
}

} // namespace

class TestGameKeys : public QObject {
    Q_OBJECT

private slots:
    void aGameKeyOnAFocusedButtonIsOneAction_data();
    void aGameKeyOnAFocusedButtonIsOneAction();
    void enterAndIdleSpaceStillPressTheFocusedButton();
    void theStatusKeyAndWhereAmISayTheStateNow();
    void theStatusKeySaysTheReportsScoreWhileItIsUp();
    void theWindowDescribesItsKeys();
    void menuItemsGiveTheirShortcutsAsAccelerators_data();
    void menuItemsGiveTheirShortcutsAsAccelerators();
};

void TestGameKeys::aGameKeyOnAFocusedButtonIsOneAction_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("guesses");
    QTest::addColumn<int>("total");
    // A right guess first puts 100 on the current score, then the key: from
    // 7 the next is 4, so Down is right, Up wrong.
    QTest::newRow("Space on Higher banks") << "cmdHigher" << int(Qt::Key_Space) << 1 << 100;
    QTest::newRow("Space on Lower banks") << "cmdLower" << int(Qt::Key_Space) << 1 << 100;
    QTest::newRow("Space on Stop banks") << "cmdStop" << int(Qt::Key_Space) << 1 << 100;
    QTest::newRow("Space on Pause banks") << "cmdPause" << int(Qt::Key_Space) << 1 << 100;
    QTest::newRow("Down on Higher guesses lower") << "cmdHigher" << int(Qt::Key_Down) << 2 << 0;
    QTest::newRow("Down on Stop guesses lower") << "cmdStop" << int(Qt::Key_Down) << 2 << 0;
    QTest::newRow("Up on Bank guesses higher") << "cmdBank" << int(Qt::Key_Up) << 2 << 0;
    QTest::newRow("Up on Pause guesses higher") << "cmdPause" << int(Qt::Key_Up) << 2 << 0;
}

void TestGameKeys::aGameKeyOnAFocusedButtonIsOneAction()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, guesses);
    QFETCH(int, total);
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    QTest::keyClick(&h.window, Qt::Key_F2); // 0, hidden 7
    press(Qt::Key_Up);                      // right: 7, hidden 4
    auto *button = h.find<QPushButton>(qPrintable(focused));
    button->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), button);

    press(Qt::Key(key));
    const GameState &s = h.controller->state();
    QCOMPARE(s.guessCount, guesses);
    QCOMPARE(s.totalScore, total);
    QVERIFY2(h.controller->isRunning(), "the focused button was not pressed");
    QCOMPARE(h.find<QPushButton>("cmdPause")->text(), QStringLiteral("&Pause"));
    QCOMPARE(QApplication::focusWidget(), button);
}

void TestGameKeys::enterAndIdleSpaceStillPressTheFocusedButton()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    auto *start = h.find<QPushButton>("cmdStart");
    start->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QVERIFY2(h.controller->isRunning(), "Space on Start starts a game");

    auto *pause = h.find<QPushButton>("cmdPause");
    pause->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pause, Qt::Key_Return);
    QVERIFY2(!h.controller->isRunning(), "Enter on Pause pauses");
    // Paused, no game runs: Space presses the focused button again.
    press(Qt::Key_Space, pause);
    QVERIFY(h.controller->isRunning());
}

void TestGameKeys::theStatusKeyAndWhereAmISayTheStateNow()
{
    WindowHarness h(unequalNeighbours);
    QVERIFY(h.active);
    tellNewsRegardless(h.window);
    QCOMPARE(QtKeyState::statusKey, int(Qt::Key_F6));
    press(Qt::Key_F6, &h.window);
    const QString idle = "No game running. 60 seconds left. Score 0. Total 0. Rung 0.";
    QCOMPARE(lastNews(h.window), idle);
    QCOMPARE(whereAmI(h.window), idle);
    QCOMPARE(statusBar(h.window), idle);

    QTest::keyClick(&h.window, Qt::Key_F2); // 0, hidden 7
    press(Qt::Key_Up);                      // right: 7, hidden 4
    press(Qt::Key_Down);                    // right: 4, hidden 1
    h.controller->countdownTick();
    const QString running = "59 seconds left. Score 300. Total 0. Rung 200.";
    QTRY_COMPARE(whereAmI(h.window), running);
    QCOMPARE(statusBar(h.window), running);
    // The focus stays where it was, and the menu's or a button's keys are
    // not needed: the key works from the focused button too.
    auto *bank = h.find<QPushButton>("cmdBank");
    bank->setFocus(Qt::TabFocusReason);
    press(Qt::Key_F6);
    QCOMPARE(lastNews(h.window), running);
    QCOMPARE(QApplication::focusWidget(), bank);

    QTest::keyClick(&h.window, Qt::Key_F4);
    const QString paused = "Paused. " + running;
    QTRY_COMPARE(whereAmI(h.window), paused);
    QCOMPARE(statusBar(h.window), paused);
    press(Qt::Key_F6, &h.window);
    QCOMPARE(lastNews(h.window), paused);
}

void TestGameKeys::theStatusKeySaysTheReportsScoreWhileItIsUp()
{
    WindowHarness h(unequalNeighbours, WindowHarness::Boxes::Real);
    QVERIFY(h.active);
    tellNewsRegardless(h.window);
    QTest::keyClick(&h.window, Qt::Key_F2); // 0, hidden 7
    press(Qt::Key_Up);                      // right: 7, hidden 4
    press(Qt::Key_Space);                   // total 100
    QString heardInBox;
    QString whereInBox;
    QString statusBarInBox;
    BoxAnswerer answerer;
    answerer.then([&](QMessageBox &box) {
        press(Qt::Key_F6, &box);
        heardInBox = lastNews(h.window);
        whereInBox = whereAmI(h.window);
        statusBarInBox = statusBar(h.window);
        box.button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(&h.window, Qt::Key_F3);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(heardInBox, QStringLiteral("Game over. Your score is 100."));
    QCOMPARE(whereInBox, QStringLiteral("Game over. Your score is 100."));
    QCOMPARE(statusBarInBox, QStringLiteral("Game over. Your score is 100."));
    QTRY_COMPARE(whereAmI(h.window), QStringLiteral("No game running. 60 seconds left. Score 0. Total 0. Rung 0."));
}

void TestGameKeys::theWindowDescribesItsKeys()
{
    WindowHarness h(unequalNeighbours);
    const QString keys = QAccessible::queryAccessibleInterface(&h.window)->text(QAccessible::Description);
    for (const char *key : {"F2", "Up", "Down", "Space", "F4", "F3", "F6", "F1", "F5", "Ctrl+Q"})
        QVERIFY2(keys.contains(QLatin1String(key)), key);
}

void TestGameKeys::menuItemsGiveTheirShortcutsAsAccelerators_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("binding");
    QTest::newRow("Start") << "mnuStart" << "Start" << ";;F2";
    QTest::newRow("Stop") << "mnuStop" << "Stop" << ";;F3";
    QTest::newRow("Pause") << "mnuPause" << "Pause" << ";;F4";
    QTest::newRow("Exit, by the first of its keys") << "mnuExit" << "Exit" << ";;Ctrl+F4";
    QTest::newRow("Help") << "mnuSubHelp" << "Help" << ";;F1";
    QTest::newRow("About") << "mnuAbout" << "About" << ";;F5";
}

void TestGameKeys::menuItemsGiveTheirShortcutsAsAccelerators()
{
    // A screen reader speaks the third part of a binding, the accelerator;
    // the toolkit's own menu items give the shortcut as the first.
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QString, binding);
    WindowHarness h(unequalNeighbours);
    auto *action = h.window.findChild<QAction *>(item);
    QVERIFY(action);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(action);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::MenuItem);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{binding});
}

QTEST_MAIN(TestGameKeys)
#include "tst_gamekeys.moc"
