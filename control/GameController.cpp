// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "GameController.h"

#include "SpokenNews.h"

namespace {

// Turns the player's buttons, menu items, keys and the clock's ticks into calls on the rules and
// reports, and shows the results through the view. An operation changes m_state by way of m_rules,
// then puts the new figures on the labels and hands a sentence to the screen reader. The rules
// answer through the private listener overrides while their call is still running. load has to
// come before the first startGame, and stopGame leaves the state ready for the next one.
const QString pauseCaption = QStringLiteral("&Pause");
const QString resumeCaption = QStringLiteral("&Resume");

Message exitQuestion()
{
    return {"Are you sure you want to exit?", "Exit", MessageButtons::YesNo, MessageIcon::Question,
            MessageAnswer::Yes};
}

} // namespace

// m_rules and m_reports keep references to m_state and m_lastGame, so the class has to declare
// those two first. Both also get this object as their listener while it is still being built,
// which works because their constructors only store it.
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
    // Sixty ticks make a game. Qt's default coarse timer may be off by 5 percent of the interval,
    // which could add up to 3 seconds.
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
    for (Control c : {Control::cmdHigher, Control::cmdLower, Control::cmdBank, Control::cmdStop, Control::cmdPause,
                      Control::mnuStop, Control::mnuPause})
        m_view.setControlEnabled(c, false);
    // Draws the opening number without showing it; the first drawNumbers presents it.
    m_rules.initialiseGame();
}

// Clears no scores itself: it relies on the fresh state at load or on the reset in stopGame.
void GameController::startGame()
{
    m_view.setControlEnabled(Control::cmdStart, false);
    m_view.showControl(Control::lblNumber, true);
    startCountdown();
    for (Control c : {Control::cmdHigher, Control::cmdLower, Control::cmdBank, Control::cmdStop, Control::cmdPause})
        m_view.setControlEnabled(c, true);
    m_view.setControlEnabled(Control::mnuStop, true);
    m_view.setControlEnabled(Control::mnuPause, true);
    m_view.setControlEnabled(Control::mnuStart, false);
    // Has to precede the spoken start, which is made from the state this draw leaves.
    m_rules.drawNumbers();
    say(News::game, SpokenNews::started(m_state));
}

void GameController::startFromMenu()
{
    m_view.setControlEnabled(Control::mnuStart, false);
    startGame();
}

void GameController::togglePause()
{
    if (isRunning()) {
        m_countdown.stop();
        setGuessButtonsEnabled(false);
        setPauseCaptions(resumeCaption);
        // With the number hidden, a pause gives no extra time to study it.
        m_view.showControl(Control::lblNumber, false);
        hideMarkers();
        say(News::game, SpokenNews::paused());
    } else {
        // secondsLeft is kept, but the part of a second before the pause is not: paused 900 ms
        // after a tick, the next tick still comes 1000 ms after resuming.
        startCountdown();
        setGuessButtonsEnabled(true);
        setPauseCaptions(pauseCaption);
        m_view.showControl(Control::lblNumber, true);
        say(News::game, SpokenNews::resumed(m_state));
    }
}

void GameController::stopGame()
{
    // Comes before the report waits for its answer; a tick arriving meanwhile would take seconds
    // off a finished game.
    m_countdown.stop();
    m_reporting = true;
    // Must run before resetGame, which clears the figures that the report and the last game are
    // made from.
    m_reports.reportGame();
    m_reporting = false;
    m_rules.resetGame();
    hideMarkers();
    m_view.setCaption(Control::lblScore, QStringLiteral("0"));
    m_view.setCaption(Control::lblMainScore, QStringLiteral("0"));
    // Read after the reset, so the label shows the full 60 seconds again.
    m_view.setCaption(Control::lblTime, QString::number(m_state.secondsLeft));
    m_view.setControlEnabled(Control::cmdStop, false);
    setPauseCaptions(pauseCaption);
    m_view.setControlEnabled(Control::cmdPause, false);
    m_view.setCaption(Control::lblNumber, QString());
    m_view.setControlEnabled(Control::cmdStart, true);
    setGuessButtonsEnabled(false);
    m_view.setControlEnabled(Control::mnuStop, false);
    m_view.setControlEnabled(Control::mnuPause, false);
    m_view.setControlEnabled(Control::mnuStart, true);
    // ladderPoints is 0 after the reset, so the ladder leaves whatever rung the game ended on.
    m_rules.refreshLadder();
}

void GameController::countdownTick()
{
    --m_state.secondsLeft;
    m_view.setCaption(Control::lblTime, QString::number(m_state.secondsLeft));
    // The count is already lowered here: the tick from 5 to 4 is the first to beep and the tick
    // from 1 to 0 the last, five in all.
    if (m_state.secondsLeft < 5)
        m_beeper.beep();
    say(News::clock, SpokenNews::secondsLeft(m_state));
    // stopGame sets secondsLeft back to 60, so the label, beep and speech for 0 have to be done by
    // now.
    if (m_state.secondsLeft == 0) {
        m_countdown.stop();
        stopGame();
    }
}

bool GameController::confirmClose()
{
    if (!isRunning())
        return true;
    togglePause();
    // Only No keeps the window open; any other answer lets it close.
    if (m_boxes.ask(exitQuestion()) == MessageAnswer::No) {
        togglePause();
        return false;
    }
    return true;
}

void GameController::guessHigher()
{
    // A copy, because the rules change the state in place. guessed compares the two to learn
    // whether the guess was played and whether it banked.
    const GameState before = m_state;
    const bool right = m_rules.guessHigher();
    showScores();
    guessed(before, right);
}

void GameController::guessLower()
{
    const GameState before = m_state;
    const bool right = m_rules.guessLower();
    showScores();
    guessed(before, right);
}

void GameController::bankScore()
{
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
    // Leaving here makes no query, so a press stays recorded for a later poll.
    if (!m_keys.programInFront() || !isRunning())
        return;
    // One query per key, in this order, each acted on before the next.
    if (m_keys.queryKey(GameKey::Up).newlyPressed())
        guessHigher();
    // If Up and Down are both newly pressed, this guess is judged on the new pair that guessHigher
    // has just drawn.
    if (m_keys.queryKey(GameKey::Down).newlyPressed())
        guessLower();
    if (m_keys.queryKey(GameKey::Space).newlyPressed())
        bankScore();
}

void GameController::schedulePoll()
{
    // A poll already waiting is left alone, so several key changes in one turn of the event loop
    // share it.
    if (!m_keyPoll.isActive())
        m_keyPoll.start();
}

// A disabled Qt widget cannot take the focus, so Start is enabled just long enough to receive it.
// It ends disabled whatever it was before, so call this only while a game is on.
void GameController::releaseGuessFocus()
{
    m_view.setControlEnabled(Control::cmdStart, true);
    m_view.giveFocus(Control::cmdStart);
    m_view.setControlEnabled(Control::cmdStart, false);
}

void GameController::presentNumberShown(int16_t number)
{
    m_view.setCaption(Control::lblNumber, QString::number(number));
}

void GameController::guessMarkerShown(GuessOutcome outcome)
{
    // Both are set each time, so the marker of an earlier guess goes when the outcome changes.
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

void GameController::setGuessButtonsEnabled(bool enabled)
{
    for (Control c : {Control::cmdLower, Control::cmdHigher, Control::cmdBank})
        m_view.setControlEnabled(c, enabled);
}

void GameController::setPauseCaptions(const QString &caption)
{
    m_view.setCaption(Control::cmdPause, caption);
    m_view.setCaption(Control::mnuPause, caption);
}

void GameController::hideMarkers()
{
    m_view.showControl(Control::imgRight, false);
    m_view.showControl(Control::imgWrong, false);
}

// GameListener has no call for scores, so guessing and banking have to call this once the rules
// are done.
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
    // A guess banks by itself on reaching the top rung: the eighth right one since the ladder was
    // at 0 takes currentScore from 2800 to 3600, and all of it moves to totalScore.
    const bool banked = m_state.totalScore != before.totalScore;
    say(News::game, SpokenNews::guessed(m_state, right ? GuessOutcome::Right : GuessOutcome::Wrong, banked));
}

void GameController::say(News news, const std::string &text)
{
    // An empty text means there is nothing to say, so callers need not test for it.
    if (!text.empty())
        m_view.announce(news, QString::fromStdString(text));
}
