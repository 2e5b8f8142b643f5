// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "GameController.h"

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
    m_tmrTime.setInterval(tickMilliseconds);
    m_tmrTime.setTimerType(Qt::PreciseTimer);
    connect(&m_tmrTime, &QTimer::timeout, this, &GameController::CountdownTick);

    // The keys are polled once after each change of their state instead of
    // every millisecond: the same answers, and no wake-ups while nobody types.
    m_tmrGetKey.setSingleShot(true);
    m_tmrGetKey.setInterval(0);
    connect(&m_tmrGetKey, &QTimer::timeout, this, &GameController::PollKeys);
}

void GameController::Load()
{
    for (Control c : {Control::cmdHigher, Control::cmdLower, Control::cmdBank, Control::cmdStop, Control::cmdPause,
                      Control::mnuStop, Control::mnuPause})
        m_view.setEnabled(c, false);
    m_rules.InitialiseGame();
}

void GameController::StartGame()
{
    m_view.setEnabled(Control::cmdStart, false);
    m_view.setVisible(Control::lblNumber, true);
    startCountdown();
    for (Control c : {Control::cmdHigher, Control::cmdLower, Control::cmdBank, Control::cmdStop, Control::cmdPause})
        m_view.setEnabled(c, true);
    m_view.setEnabled(Control::mnuStop, true);
    m_view.setEnabled(Control::mnuPause, true);
    m_view.setEnabled(Control::mnuStart, false);
    m_rules.DrawNumbers();
}

void GameController::StartFromMenu()
{
    m_view.setEnabled(Control::mnuStart, false);
    StartGame();
}

void GameController::TogglePause()
{
    if (isRunning()) {
        m_tmrTime.stop();
        setGuessButtonsEnabled(false);
        setPauseCaptions(resumeCaption);
        m_view.setVisible(Control::lblNumber, false);
        hideMarkers();
    } else {
        startCountdown();
        setGuessButtonsEnabled(true);
        setPauseCaptions(pauseCaption);
        m_view.setVisible(Control::lblNumber, true);
    }
}

void GameController::StopGame()
{
    m_tmrTime.stop();
    m_reports.ReportGame();
    m_rules.ResetGame();
    hideMarkers();
    m_view.setText(Control::lblScore, QStringLiteral("0"));
    m_view.setText(Control::lblMainScore, QStringLiteral("0"));
    m_view.setText(Control::lblTime, QString::number(m_state.secondsLeft));
    m_view.setEnabled(Control::cmdStop, false);
    setPauseCaptions(pauseCaption);
    m_view.setEnabled(Control::cmdPause, false);
    m_view.setText(Control::lblNumber, QString());
    m_view.setEnabled(Control::cmdStart, true);
    setGuessButtonsEnabled(false);
    m_view.setEnabled(Control::mnuStop, false);
    m_view.setEnabled(Control::mnuPause, false);
    m_view.setEnabled(Control::mnuStart, true);
    m_rules.RefreshLadder();
}

void GameController::CountdownTick()
{
    --m_state.secondsLeft;
    m_view.setText(Control::lblTime, QString::number(m_state.secondsLeft));
    if (m_state.secondsLeft < 5)
        m_beeper.beep();
    if (m_state.secondsLeft == 0) {
        m_tmrTime.stop();
        StopGame();
    }
}

bool GameController::ConfirmClose()
{
    if (!isRunning())
        return true;
    TogglePause();
    if (m_boxes.ask(exitQuestion()) == MessageAnswer::No) {
        TogglePause();
        return false;
    }
    return true;
}

void GameController::GuessHigher()
{
    m_rules.GuessHigher();
    showScores();
}

void GameController::GuessLower()
{
    m_rules.GuessLower();
    showScores();
}

void GameController::BankScore()
{
    m_rules.BankScore();
    showScores();
}

void GameController::ShowHelp()
{
    m_reports.ShowHelp();
}

void GameController::ShowLastScore()
{
    m_reports.ShowLastScore();
}

void GameController::PollKeys()
{
    if (!m_keys.programInFront() || !isRunning())
        return;
    if (m_keys.queryKey(GameKey::Up) == KeyStateSource::newlyPressed)
        GuessHigher();
    if (m_keys.queryKey(GameKey::Down) == KeyStateSource::newlyPressed)
        GuessLower();
    if (m_keys.queryKey(GameKey::Space) == KeyStateSource::newlyPressed)
        BankScore();
}

void GameController::schedulePoll()
{
    if (!m_tmrGetKey.isActive())
        m_tmrGetKey.start();
}

void GameController::ReleaseGuessFocus()
{
    m_view.setEnabled(Control::cmdStart, true);
    m_view.giveFocus(Control::cmdStart);
    m_view.setEnabled(Control::cmdStart, false);
}

void GameController::presentNumberShown(int16_t number)
{
    m_view.setText(Control::lblNumber, QString::number(number));
}

void GameController::guessMarkerShown(GuessOutcome outcome)
{
    m_view.setVisible(Control::imgRight, outcome == GuessOutcome::Right);
    m_view.setVisible(Control::imgWrong, outcome == GuessOutcome::Wrong);
}

void GameController::rungLit(int16_t ladderPoints)
{
    m_view.lightRung(ladderPoints);
}

void GameController::lastScoreItemShown(const std::string &caption)
{
    m_view.setVisible(Control::mnuLastScore, true);
    m_view.setText(Control::mnuLastScore, QString::fromStdString(caption));
}

void GameController::startCountdown()
{
    // A fresh interval on every start and resume; a key still held from the
    // pause is read at once, as it would be by a poll that never stopped.
    m_tmrTime.start();
    schedulePoll();
}

void GameController::setGuessButtonsEnabled(bool enabled)
{
    for (Control c : {Control::cmdLower, Control::cmdHigher, Control::cmdBank})
        m_view.setEnabled(c, enabled);
}

void GameController::setPauseCaptions(const QString &caption)
{
    m_view.setText(Control::cmdPause, caption);
    m_view.setText(Control::mnuPause, caption);
}

void GameController::hideMarkers()
{
    m_view.setVisible(Control::imgRight, false);
    m_view.setVisible(Control::imgWrong, false);
}

void GameController::showScores()
{
    m_view.setText(Control::lblScore, QString::number(m_state.currentScore));
    m_view.setText(Control::lblMainScore, QString::number(m_state.totalScore));
}
