// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The game controller against a stand-in window: which controls each state
// enables, the countdown and its beeps, stopping, pausing, and the question
// before closing.
#include "ControllerHarness.h"

#include <QTest>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

const QString idle = QStringLiteral(
    "start+ higher- lower- bank- stop- pause- &Pause | menu start+ stop- pause- &Pause | number empty | markers -- "
    "| countdown off");
const QString running = QStringLiteral(
    "start- higher+ lower+ bank+ stop+ pause+ &Pause | menu start- stop+ pause+ &Pause | number shown | markers -- "
    "| countdown on");
const QString paused = QStringLiteral(
    "start- higher- lower- bank- stop+ pause+ &Resume | menu start- stop+ pause+ &Resume | number hidden | markers "
    "-- | countdown off");

Message exitQuestion()
{
    return {"Are you sure you want to exit?", "Exit", MessageButtons::YesNo, MessageIcon::Question,
            MessageAnswer::Yes};
}

} // namespace

class TestController : public QObject {
    Q_OBJECT

private slots:
    void controlStates_data();
    void controlStates();
    void aTimedOutGameBeepsFiveTimesAndReportsAtZero();
    void stoppingWhilePausedReportsAndResetsThePauseControls();
    void pauseAndResumeKeepTheSecondsAndHideTheMarkers();
    void resumingStartsAFreshSecond();
    void aGuessShowsItsMarkerAndScores();
    void closing_data();
    void closing();
    void aNewGameStartsFresh();
    void aGameCanTimeOutUnderTheHelpBox();
};

// Operations: S start button, M start menu item, P pause or resume, T stop,
// X sixty ticks, N a close answered No, Q a close that must not ask.
void TestController::controlStates_data()
{
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QString>("expected");
    QTest::newRow("after load") << "" << idle;
    QTest::newRow("started by the button") << "S" << running;
    QTest::newRow("started from the menu") << "M" << running;
    QTest::newRow("paused") << "SP" << paused;
    QTest::newRow("resumed") << "SPP" << running;
    QTest::newRow("stopped while running") << "ST" << idle;
    QTest::newRow("stopped while paused") << "SPT" << idle;
    QTest::newRow("timed out") << "SX" << idle;
    QTest::newRow("second game") << "STS" << running;
    QTest::newRow("close refused") << "SN" << running;
    QTest::newRow("close while paused is not asked") << "SPQ" << paused;
}

void TestController::controlStates()
{
    QFETCH(QString, operations);
    QFETCH(QString, expected);
    ControllerHarness h(unequalNeighbours);
    for (QChar op : operations) {
        switch (op.toLatin1()) {
        case 'S': h.controller.startGame(); break;
        case 'M': h.controller.startFromMenu(); break;
        case 'P': h.controller.togglePause(); break;
        case 'T': h.controller.stopGame(); break;
        case 'X':
            for (int i = 0; i < 60; ++i)
                h.controller.countdownTick();
            break;
        case 'N':
            h.boxes.answers.push_back(MessageAnswer::No);
            QVERIFY(!h.controller.confirmClose());
            break;
        case 'Q':
            QVERIFY(h.controller.confirmClose());
            QVERIFY(h.boxes.shown.empty());
            break;
        }
    }
    QCOMPARE(h.describe(), expected);
}

void TestController::aTimedOutGameBeepsFiveTimesAndReportsAtZero()
{
    ControllerHarness h(unequalNeighbours);
    h.controller.startGame();
    QCOMPARE(h.controller.countdownTimer().interval(), 1000);

    QStringList beepedAt;
    h.beeper.onBeep = [&] { beepedAt << h.view.text[Control::lblTime]; };
    for (int tick = 1; tick < 60; ++tick)
        h.controller.countdownTick();
    QCOMPARE(h.view.text[Control::lblTime], QStringLiteral("1"));
    QVERIFY(h.boxes.shown.empty());

    QString timeDuringReport;
    bool runningDuringReport = true;
    h.boxes.whileOpen = [&](const Message &) {
        timeDuringReport = h.view.text[Control::lblTime];
        runningDuringReport = h.controller.isRunning();
    };
    h.controller.countdownTick();

    QCOMPARE(h.beeper.beeps, 5);
    QCOMPARE(beepedAt, (QStringList{"4", "3", "2", "1", "0"}));
    QCOMPARE(h.boxes.shown.size(), size_t(1));
    QCOMPARE(timeDuringReport, QStringLiteral("0"));
    QVERIFY(!runningDuringReport);
    QCOMPARE(h.view.text[Control::lblTime], QStringLiteral("60"));
    QCOMPARE(h.view.text[Control::lblScore], QStringLiteral("0"));
    QCOMPARE(h.view.text[Control::lblMainScore], QStringLiteral("0"));
    QCOMPARE(h.describe(), idle);
    QCOMPARE(h.view.litRung, 0);
}

void TestController::stoppingWhilePausedReportsAndResetsThePauseControls()
{
    ControllerHarness h(unequalNeighbours);
    h.controller.startGame();
    h.controller.guessHigher();
    h.controller.togglePause();
    QCOMPARE(h.view.text[Control::cmdPause], QStringLiteral("&Resume"));

    QString pauseCaptionDuringReport;
    h.boxes.whileOpen = [&](const Message &) { pauseCaptionDuringReport = h.view.text[Control::cmdPause]; };
    h.boxes.answers = {MessageAnswer::Ok};
    h.controller.stopGame();

    QCOMPARE(h.boxes.shown.size(), size_t(1));
    QCOMPARE(pauseCaptionDuringReport, QStringLiteral("&Resume")); // the game as it was left
    QCOMPARE(h.describe(), idle);
    QCOMPARE(h.view.text[Control::mnuLastScore], QStringLiteral("          Last Sc&ore: 0"));
    QVERIFY(h.view.visible[Control::mnuLastScore]);
}

void TestController::pauseAndResumeKeepTheSecondsAndHideTheMarkers()
{
    ControllerHarness h(unequalNeighbours);
    h.controller.startGame();
    h.controller.guessLower();
    for (int i = 0; i < 3; ++i)
        h.controller.countdownTick();
    const QString number = h.view.text[Control::lblNumber];

    h.controller.togglePause();
    QCOMPARE(h.describe(), paused);

    h.controller.togglePause();
    QCOMPARE(h.view.text[Control::lblTime], QStringLiteral("57"));
    QCOMPARE(h.controller.state().secondsLeft, 57);
    QCOMPARE(h.view.text[Control::lblNumber], number);
    QCOMPARE(h.describe(), running); // markers stay hidden until the next guess
}

void TestController::resumingStartsAFreshSecond()
{
    ControllerHarness h(unequalNeighbours);
    h.controller.startGame();
    const QTimer &countdown = h.controller.countdownTimer();
    // Pause late in a second, when less than half of it is left.
    QTRY_VERIFY(countdown.remainingTime() >= 0 && countdown.remainingTime() < 400);
    h.controller.togglePause();
    h.controller.togglePause();
    // The part of the second run before the pause is dropped: the next tick
    // is a whole second away, not what was left of the old one.
    QVERIFY2(countdown.remainingTime() > 600, qPrintable(QString::number(countdown.remainingTime())));
    QCOMPARE(countdown.interval(), 1000);
}

void TestController::aGuessShowsItsMarkerAndScores()
{
    ControllerHarness h({2, 6, 1, 8, 4});
    h.controller.startGame(); // 2, hidden 6
    h.controller.guessHigher(); // right: 6, hidden 1
    QVERIFY(h.view.visible[Control::imgRight] && !h.view.visible[Control::imgWrong]);
    QCOMPARE(h.view.text[Control::lblScore], QStringLiteral("100"));
    QCOMPARE(h.view.litRung, 100);
    h.controller.bankScore();
    QCOMPARE(h.view.text[Control::lblScore], QStringLiteral("0"));
    QCOMPARE(h.view.text[Control::lblMainScore], QStringLiteral("100"));
    h.controller.guessHigher(); // wrong: 1, hidden 8
    QVERIFY(!h.view.visible[Control::imgRight] && h.view.visible[Control::imgWrong]);
    QCOMPARE(h.view.text[Control::lblNumber], QStringLiteral("1"));
}

void TestController::closing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("after");
    QTest::newRow("idle closes without asking") << "" << QList<MessageAnswer>{} << true << false << idle;
    QTest::newRow("paused closes without asking") << "SP" << QList<MessageAnswer>{} << true << false << paused;
    QTest::newRow("running, No resumes") << "S" << QList<MessageAnswer>{MessageAnswer::No} << false << true
                                         << running;
    QTest::newRow("running, Yes closes") << "S" << QList<MessageAnswer>{MessageAnswer::Yes} << true << true
                                         << paused;
    // An empty script presses the default button, as Enter does.
    QTest::newRow("running, Enter closes") << "S" << QList<MessageAnswer>{} << true << true << paused;
}

void TestController::closing()
{
    QFETCH(QString, before);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(bool, closes);
    QFETCH(bool, asked);
    QFETCH(QString, after);

    ControllerHarness h(unequalNeighbours);
    for (QChar op : before) {
        if (op == QLatin1Char('S')) {
            h.controller.startGame();
            h.controller.countdownTick(); // a second runs before anything else happens
        } else {
            h.controller.togglePause();
        }
    }
    h.boxes.answers.assign(answers.begin(), answers.end());
    bool pausedWhileAsked = false;
    h.boxes.whileOpen = [&](const Message &) { pausedWhileAsked = !h.controller.isRunning(); };

    QCOMPARE(h.controller.confirmClose(), closes);

    QCOMPARE(h.boxes.shown.size(), size_t(asked ? 1 : 0));
    if (asked) {
        QVERIFY(h.boxes.shown[0] == exitQuestion());
        QVERIFY(pausedWhileAsked);
    }
    QCOMPARE(h.describe(), after);
    const int seconds = before.isEmpty() ? 60 : 59;
    QCOMPARE(int(h.controller.state().secondsLeft), seconds);
}

void TestController::aNewGameStartsFresh()
{
    ControllerHarness h({3, 8, 5, 1, 9});
    h.controller.startGame(); // shows 3, hides 8
    h.controller.guessHigher(); // right: shows 8, hides 5
    h.controller.bankScore();
    h.controller.countdownTick();
    h.boxes.answers = {MessageAnswer::Ok};
    h.controller.stopGame();

    h.controller.startGame();
    QCOMPARE(h.view.text[Control::lblNumber], QStringLiteral("5"));
    QCOMPARE(h.controller.state().secondsLeft, 60);
    QCOMPARE(h.controller.state().totalScore, 0);
    QCOMPARE(h.view.text[Control::lblMainScore], QStringLiteral("0"));
    QCOMPARE(h.controller.lastGame().lastScore, 100);
}

void TestController::aGameCanTimeOutUnderTheHelpBox()
{
    ControllerHarness h(unequalNeighbours);
    h.controller.startGame();
    for (int i = 0; i < 59; ++i)
        h.controller.countdownTick();
    // The help box waits while the last tick arrives and its report stacks above.
    h.boxes.whileOpen = [&](const Message &shown) {
        if (shown.title == "Help")
            h.controller.countdownTick();
    };
    h.controller.showHelp();
    QCOMPARE(h.boxes.shown.size(), size_t(2));
    QCOMPARE(h.boxes.shown[1].title, std::string("Score"));
    QCOMPARE(h.describe(), idle);
}

QTEST_GUILESS_MAIN(TestController)
#include "tst_controller.moc"
