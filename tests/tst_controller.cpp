// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
//
// The game controller against a stand-in window: which controls each state
// enables, the countdown and its beeps, stopping, pausing, and the question
// before closing.
#include "ControllerHarness.h"

#include <QTest>

#include <limits>

namespace {

// No digit equals its neighbour, so no guess is a draw unless a test scripts
// one: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, and again.
const std::deque<int> unequalNeighbours = ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3});

const QString idle = QStringLiteral(
    "start+ higher- lower- bank- stop- pause- &Pause | menu start+ stop- pause- &Pause | number empty | markers -- "
    "| countdown off | idle");
const QString running = QStringLiteral(
    "start- higher+ lower+ bank+ stop+ pause+ &Pause | menu start- stop+ pause+ &Pause | number shown | markers -- "
    "| countdown on | running");
const QString paused = QStringLiteral(
    "start- higher- lower- bank- stop+ pause+ &Resume | menu start- stop+ pause+ &Resume | number hidden | markers "
    "-- | countdown off | paused");

// The operations every table below shares, by letter: S start button,
// M start menu item, P pause or resume, T stop, H higher, L lower, B bank,
// t one tick. Returns false for a letter that is not one of them.
bool operate(ControllerHarness &h, QChar op)
{
    switch (op.toLatin1()) {
    case 'S': h.controller.startGame(); return true;
    case 'M': h.controller.startFromMenu(); return true;
    case 'P': h.controller.togglePause(); return true;
    case 'T': h.controller.stopGame(); return true;
    case 'H': h.controller.guessHigher(); return true;
    case 'L': h.controller.guessLower(); return true;
    case 'B': h.controller.bankScore(); return true;
    case 't': h.controller.countdownTick(); return true;
    }
    return false;
}

// Everything an operation could change, on one line: the controls, the
// game's figures, and what was said, asked, drawn and beeped.
QString everything(const ControllerHarness &h)
{
    const GameState &s = h.controller.state();
    return h.describe()
        + QStringLiteral(" | number %1 next %2 | guesses %3 right %4 | score %5 total %6 ladder %7 | seconds %8 | "
                         "said %9 asked %10 digits %11 beeps %12")
              .arg(s.presentNumber)
              .arg(s.nextNumber)
              .arg(s.guessCount)
              .arg(s.rightCount)
              .arg(s.currentScore)
              .arg(s.totalScore)
              .arg(s.ladderPoints)
              .arg(s.secondsLeft)
              .arg(h.view.said.size())
              .arg(h.boxes.shown.size())
              .arg(h.random.digits.size())
              .arg(h.beeper.beeps);
}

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
    void aScreenReaderHearsTheNews_data();
    void aScreenReaderHearsTheNews();
    void whatAPhaseDoesNotAllowChangesNothing_data();
    void whatAPhaseDoesNotAllowChangesNothing();
};

// Operations: S start button, M start menu item, P pause or resume, T stop,
// X a whole game's ticks, N a close answered No, Q a close that must not ask.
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
        if (operate(h, op))
            continue;
        switch (op.toLatin1()) {
        case 'X':
            for (int i = 0; i < GameState::gameSeconds; ++i)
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
    for (int tick = 1; tick < GameState::gameSeconds; ++tick)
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

    QStringList lastSeconds;
    for (int seconds = GameState::warnedSeconds - 1; seconds >= 0; --seconds)
        lastSeconds << QString::number(seconds);
    QCOMPARE(h.beeper.beeps, int(GameState::warnedSeconds));
    QCOMPARE(beepedAt, lastSeconds); // 4, 3, 2, 1, 0
    QCOMPARE(h.boxes.shown.size(), size_t(1));
    QCOMPARE(timeDuringReport, QStringLiteral("0"));
    QVERIFY(!runningDuringReport);
    QCOMPARE(h.view.text[Control::lblTime], QString::number(GameState::gameSeconds));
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
    QCOMPARE(h.view.text[Control::lblTime], QString::number(GameState::gameSeconds - 3));
    QCOMPARE(h.controller.state().secondsLeft, GameState::gameSeconds - 3);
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
    const int seconds = before.isEmpty() ? GameState::gameSeconds : GameState::gameSeconds - 1;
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
    QCOMPARE(h.controller.state().secondsLeft, GameState::gameSeconds);
    QCOMPARE(h.controller.state().totalScore, 0);
    QCOMPARE(h.view.text[Control::lblMainScore], QStringLiteral("0"));
    QCOMPARE(h.controller.lastGame().lastScore, 100);
}

void TestController::aGameCanTimeOutUnderTheHelpBox()
{
    ControllerHarness h(unequalNeighbours);
    h.controller.startGame();
    for (int i = 1; i < GameState::gameSeconds; ++i)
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

// Operations as in controlStates, and H higher, L lower, B bank, t one tick,
// x the ticks down to one second before the warned ones, F guesses until the
// counters are full.
// Each utterance is heard as "operation words", the clock's marked "clock:".
void TestController::aScreenReaderHearsTheNews_data()
{
    QTest::addColumn<QList<int>>("digits");
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("loaded, nothing") << QList<int>{3, 8} << "" << QStringList{};
    QTest::newRow("started by the button") << QList<int>{3, 8} << "S" << QStringList{"S Go. 3."};
    QTest::newRow("started from the menu") << QList<int>{3, 8} << "M" << QStringList{"M Go. 3."};
    QTest::newRow("right, right, wrong")
        << QList<int>{2, 6, 1, 0, 5} << "SHLH"
        << QStringList{"S Go. 2.", "H 6. Right. Score 100.", "L 1. Right. Score 300.", "H 0. Wrong. Score 0."};
    QTest::newRow("the eighth right guess in a row is banked with it")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << "SHHHHHHHH"
        << QStringList{"S Go. 0.",
                       "H 1. Right. Score 100.",
                       "H 2. Right. Score 300.",
                       "H 3. Right. Score 600.",
                       "H 4. Right. Score 1000.",
                       "H 5. Right. Score 1500.",
                       "H 6. Right. Score 2100.",
                       "H 7. Right. Score 2800.",
                       "H 8. Right. Banked. Total 3600."};
    QTest::newRow("a bank") << QList<int>{2, 6, 1} << "SHB"
                            << QStringList{"S Go. 2.", "H 6. Right. Score 100.", "B Banked. Total 100."};
    QTest::newRow("banking nothing changes nothing to hear")
        << QList<int>{2, 1, 5} << "SHB" << QStringList{"S Go. 2.", "H 1. Wrong. Score 0."};
    QTest::newRow("pause and resume") << QList<int>{3, 8} << "SPP"
                                      << QStringList{"S Go. 3.", "P Paused.", "P Resumed. 3."};
    QTest::newRow("a close answered No") << QList<int>{3, 8} << "SN"
                                         << QStringList{"S Go. 3.", "N Paused.", "N Resumed. 3."};
    QTest::newRow("the last five seconds, then the report speaks for itself")
        << QList<int>{3, 8} << "Sxtttttt"
        << QStringList{"S Go. 3.",           "t clock: 5 seconds.", "t clock: 4 seconds.", "t clock: 3 seconds.",
                       "t clock: 2 seconds.", "t clock: 1 second."};
    QTest::newRow("a stop, and the next game's number")
        << QList<int>{3, 8, 1, 6} << "SHTS" << QStringList{"S Go. 3.", "H 8. Right. Score 100.", "S Go. 1."};
    QTest::newRow("a guess past the counters' limit is not played") << QList<int>{} << "SFHL"
                                                                   << QStringList{"S Go. 0."};
}

void TestController::aScreenReaderHearsTheNews()
{
    QFETCH(QList<int>, digits);
    QFETCH(QString, operations);
    QFETCH(QStringList, heard);
    // Filling the counters takes a digit or two a guess.
    ControllerHarness h(digits.isEmpty() ? ScriptedRandom::repeat({0, 7, 4, 1, 8, 5, 2, 9, 6, 3}, 70000)
                                         : std::deque<int>(digits.begin(), digits.end()));
    h.boxes.answers.assign(10, MessageAnswer::Ok); // any report is answered at once
    QStringList said;
    for (QChar op : QStringLiteral("-") + operations) {
        switch (operate(h, op) ? '-' : op.toLatin1()) {
        case 'N':
            h.boxes.answers.push_front(MessageAnswer::No);
            QVERIFY(!h.controller.confirmClose());
            break;
        case 'x':
            while (h.controller.state().secondsLeft > GameState::warnedSeconds + 1)
                h.controller.countdownTick();
            break;
        case 'F':
            while (h.controller.state().guessCount < std::numeric_limits<int16_t>::max())
                h.controller.guessHigher();
            h.view.said.clear(); // every one of those guesses was played and told
            break;
        }
        for (const auto &[news, words] : h.view.said)
            said << QStringLiteral("%1 %2%3").arg(op, news == News::clock ? QStringLiteral("clock: ") : QString(), words);
        h.view.said.clear();
    }
    QCOMPARE(said, heard);
}

// An operation its phase does not allow is ignored, whoever calls it: the
// controls only mirror the phase, a key or a late call may still arrive.
// The report's phase is reached from inside its box.
void TestController::whatAPhaseDoesNotAllowChangesNothing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("underTheReport");
    QTest::addColumn<QString>("refused");
    QTest::newRow("idle") << "" << false << "PTHLBt";
    QTest::newRow("running") << "SH" << false << "SM";
    QTest::newRow("paused") << "SHP" << false << "SMHLBt";
    QTest::newRow("the report of a running game") << "SH" << true << "SMPTHLBt";
    QTest::newRow("the report of a paused game") << "SHP" << true << "SMPTHLBt";
}

void TestController::whatAPhaseDoesNotAllowChangesNothing()
{
    QFETCH(QString, before);
    QFETCH(bool, underTheReport);
    QFETCH(QString, refused);
    ControllerHarness h(unequalNeighbours);
    for (QChar op : before)
        operate(h, op);

    QStringList changed;
    auto tryEach = [&] {
        for (QChar op : refused) {
            const QString was = everything(h);
            operate(h, op);
            if (everything(h) != was)
                changed << QStringLiteral("%1: %2 -> %3").arg(op).arg(was, everything(h));
        }
    };
    if (underTheReport) {
        GamePhase whileOpen = GamePhase::idle;
        h.boxes.whileOpen = [&](const Message &) {
            whileOpen = h.controller.phase();
            tryEach();
        };
        h.boxes.answers = {MessageAnswer::Ok};
        h.controller.stopGame();
        QCOMPARE(whileOpen, GamePhase::reporting);
        QCOMPARE(h.boxes.shown.size(), size_t(1));
        QCOMPARE(h.controller.phase(), GamePhase::idle);
    } else {
        tryEach();
    }
    QCOMPARE(changed, QStringList());
}

QTEST_GUILESS_MAIN(TestController)
#include "tst_controller.moc"
