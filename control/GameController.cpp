// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "GameController.h"

#include "SpokenNews.h"

namespace {

const QString pauseCaption = QStringLiteral("&Pause");
const QString resumeCaption = QStringLiteral("&Resume");

Message exitQuestion()
{
    return {"Are you sure you want to exit?", "Exit", MessageButtons::YesNo, MessageIcon::Question,
            MessageAnswer::Yes};
}

} // namespace

GameController::GameController(GameView &view, MessageBoxService &boxes, Beeper &beeper, KeyStateSource &keys,
                               RandomSource &random, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_boxes(boxes)
    , m_beeper(beeper)
    , m_keys(keys)
    , m_rules(m_state, random, *this)
    , m_reports(m_state, m_lastGame, boxes, *this)
{
    // The two timers keep the names the game's design gives them.
    m_countdown.setObjectName(QStringLiteral("tmrTime"));
    m_countdown.setInterval(tickMilliseconds);
    m_countdown.setTimerType(Qt::PreciseTimer);
    connect(&m_countdown, &QTimer::timeout, this, &GameController::countdownTick);

    // The keys are polled once after each change of their state instead of
    // every millisecond: the same answers, and no wake-ups while nobody types.
    m_keyPoll.setObjectName(QStringLiteral("tmrGetKey"));
    m_keyPoll.setSingleShot(true);
    m_keyPoll.setInterval(0);
    connect(&m_keyPoll, &QTimer::timeout, this, &GameController::pollKeys);
}

void GameController::load()
{
    enter(GamePhase::idle);
    m_rules.initialiseGame();
}

void GameController::startGame()
{
    if (!allows(&PhaseAllows::start))
        return;
    enter(GamePhase::running);
    startCountdown();
    m_rules.drawNumbers();
    say(News::game, SpokenNews::started(m_state));
}

void GameController::startFromMenu()
{
    startGame();
}

void GameController::togglePause()
{
    if (!allows(&PhaseAllows::stopOrPause))
        return;
    if (m_phase == GamePhase::running) {
        m_countdown.stop();
        enter(GamePhase::paused);
        say(News::game, SpokenNews::paused());
    } else {
        startCountdown();
        enter(GamePhase::running);
        say(News::game, SpokenNews::resumed(m_state));
    }
}

void GameController::stopGame()
{
    if (!allows(&PhaseAllows::stopOrPause))
        return;
    m_countdown.stop();
    enter(GamePhase::reporting);
    m_reports.reportGame();
    m_rules.resetGame();
    enter(GamePhase::idle);
    showScores();
    m_view.setCaption(Control::lblTime, QString::number(m_state.secondsLeft));
    m_rules.refreshLadder();
}

void GameController::countdownTick()
{
    if (!allows(&PhaseAllows::clockTicks))
        return;
    --m_state.secondsLeft;
    m_view.setCaption(Control::lblTime, QString::number(m_state.secondsLeft));
    if (m_state.secondsLeft < GameState::warnedSeconds)
        m_beeper.beep();
    say(News::clock, SpokenNews::secondsLeft(m_state));
    if (m_state.secondsLeft == 0)
        stopGame();
}

bool GameController::confirmClose()
{
    if (!allows(&PhaseAllows::askBeforeClosing))
        return true;
    togglePause();
    if (m_boxes.ask(exitQuestion()) == MessageAnswer::No) {
        togglePause();
        return false;
    }
    return true;
}

void GameController::guessHigher()
{
    if (!allows(&PhaseAllows::guess))
        return;
    const GameState before = m_state;
    const bool right = m_rules.guessHigher();
    showScores();
    guessed(before, right);
}

void GameController::guessLower()
{
    if (!allows(&PhaseAllows::guess))
        return;
    const GameState before = m_state;
    const bool right = m_rules.guessLower();
    showScores();
    guessed(before, right);
}

void GameController::bankScore()
{
    if (!allows(&PhaseAllows::guess))
        return;
    const int32_t totalBefore = m_state.totalScore;
    m_rules.bankScore();
    showScores();
    // Banking nothing changes nothing a player could hear about.
    if (m_state.totalScore != totalBefore)
        say(News::game, SpokenNews::banked(m_state));
}

void GameController::showHelp()
{
    m_reports.showHelp();
}

void GameController::showLastScore()
{
    m_reports.showLastScore();
}

void GameController::pollKeys()
{
    if (!m_keys.programInFront() || !allows(&PhaseAllows::guess))
        return;
    // One query per key, in this order, each acted on before the next.
    if (m_keys.queryKey(GameKey::Up).newlyPressed())
        guessHigher();
    if (m_keys.queryKey(GameKey::Down).newlyPressed())
        guessLower();
    if (m_keys.queryKey(GameKey::Space).newlyPressed())
        bankScore();
}

void GameController::schedulePoll()
{
    if (!m_keyPoll.isActive())
        m_keyPoll.start();
}

void GameController::releaseGuessFocus()
{
    m_view.setControlEnabled(Control::cmdStart, true);
    m_view.giveFocus(Control::cmdStart);
    m_view.setControlEnabled(Control::cmdStart, allows(&PhaseAllows::start));
}

void GameController::presentNumberShown(int16_t number)
{
    m_view.setCaption(Control::lblNumber, QString::number(number));
}

void GameController::guessMarkerShown(GuessOutcome outcome)
{
    m_view.showControl(Control::imgRight, outcome == GuessOutcome::Right);
    m_view.showControl(Control::imgWrong, outcome == GuessOutcome::Wrong);
}

void GameController::rungLit(int16_t ladderPoints)
{
    m_view.lightRung(ladderPoints);
}

void GameController::lastScoreItemShown(const std::string &caption)
{
    m_view.showControl(Control::mnuLastScore, true);
    m_view.setCaption(Control::mnuLastScore, QString::fromStdString(caption));
}

void GameController::startCountdown()
{
    // A fresh interval on every start and resume; a key still held from the
    // pause is read at once, as it would be by a poll that never stopped.
    m_countdown.start();
    schedulePoll();
}

void GameController::enter(GamePhase phase)
{
    m_phase = phase;
    // The report is about the game as it ended: the window stays as it was.
    if (phase == GamePhase::reporting)
        return;
    const PhaseAllows allowed = allowedIn(phase);
    for (Control c : {Control::cmdStart, Control::mnuStart})
        m_view.setControlEnabled(c, allowed.start);
    for (Control c : {Control::cmdHigher, Control::cmdLower, Control::cmdBank})
        m_view.setControlEnabled(c, allowed.guess);
    for (Control c : {Control::cmdStop, Control::cmdPause, Control::mnuStop, Control::mnuPause})
        m_view.setControlEnabled(c, allowed.stopOrPause);
    const QString &caption = phase == GamePhase::paused ? resumeCaption : pauseCaption;
    m_view.setCaption(Control::cmdPause, caption);
    m_view.setCaption(Control::mnuPause, caption);
    // Between games there is no number; a paused one is hidden, not lost.
    if (phase == GamePhase::idle)
        m_view.setCaption(Control::lblNumber, QString());
    else
        m_view.showControl(Control::lblNumber, phase == GamePhase::running);
    // A marker tells of the last guess of a game that is going on.
    if (phase != GamePhase::running)
        hideMarkers();
}

void GameController::hideMarkers()
{
    m_view.showControl(Control::imgRight, false);
    m_view.showControl(Control::imgWrong, false);
}

void GameController::showScores()
{
    m_view.setCaption(Control::lblScore, QString::number(m_state.currentScore));
    m_view.setCaption(Control::lblMainScore, QString::number(m_state.totalScore));
}

void GameController::guessed(const GameState &before, bool right)
{
    // A guess past the counters' limit is not played: nothing to tell.
    if (m_state.guessCount == before.guessCount)
        return;
    const bool banked = m_state.totalScore != before.totalScore;
    say(News::game, SpokenNews::guessed(m_state, right ? GuessOutcome::Right : GuessOutcome::Wrong, banked));
}

void GameController::say(News news, const std::string &text)
{
    if (!text.empty())
        m_view.announce(news, QString::fromStdString(text));
}
