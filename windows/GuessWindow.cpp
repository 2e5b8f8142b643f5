// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "GuessWindow.h"

#include "AboutWindow.h"
#include "AccessibleGroup.h"
#include "Centring.h"
#include "FocusReturn.h"
#include "FormHelpers.h"
#include "GameController.h"
#include "GameFonts.h"
#include "GameRules.h"
#include "GameState.h"
#include "LadderRungAccessibility.h"
#include "MenuItemAccessibility.h"
#include "PictureBox.h"
#include "Pictures.h"
#include "QtKeyState.h"
#include "SpokenStatus.h"
#include "StatusLabel.h"
#include "StatusReport.h"
#include "Transient.h"
#include "Twips.h"
#include "WrappingButton.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

using FormHelpers::autoSize;
using FormHelpers::makeLabel;
using FormHelpers::setTextColour;
using GameFonts::Weight;

namespace {

QFont scoreFont()
{
    return GameFonts::sansSerif(9.75, Weight::Bold);
}

QFont bigBoldFont()
{
    return GameFonts::sansSerif(12, Weight::Bold);
}

QFont controlFont()
{
    return GameFonts::sansSerif(9.75);
}

const QColor litRungColour(255, 0, 0);
const QColor unlitRungColour(0, 0, 0);
const QColor timeColour(0, 192, 0);

// A label's text is what a screen reader reads as its name; its description
// says what the figure means. A rung's name says too whether it is lit.
const QString rungDescription = QStringLiteral("Points ladder rung");

QFrame *makeFrame(const char *name, QRect geometry, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(geometry);
    return frame;
}

WrappingButton *makeButton(const char *name, const QString &caption, QRect geometry, QWidget *parent)
{
    auto *button = new WrappingButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // A focused button takes Enter as well as Space, as buttons on a desktop do.
    button->setAutoDefault(true);
    return button;
}

// Where a screen reader finds the keys: the window's description, read
// after its title each time the window comes to the front, so it is short.
const QString keysDescription = QStringLiteral(
    "Keys: F2 start, Up higher, Down lower, Space bank, F4 pause, F3 stop, F6 time and scores, "
    "F1 help, F5 about, Ctrl+Q exit.");

} // namespace

GuessWindow::GuessWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGuess"));
    setWindowTitle(QStringLiteral("Klimbo!"));
    setFont(GameFonts::windowDefault());
    setAccessibleDescription(keysDescription);
    createControls();
    createMenus();
    // The client area is fixed; the menu bar comes on top of it.
    setFixedSize(sizeHint());
}

void GuessWindow::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twipsToPixels(4770), twipsToPixels(3480));
    setCentralWidget(client);
    m_focusRest = client;

    // In this order: it is the order of the tab chain.
    createScoresFrame(client);
    createButtonsFrame(client);
    createControlFrame(client);
    createPointsFrame(client);
    createShortcutsLine(client);
    arrangeForScreenReaders(client);
}

void GuessWindow::createScoresFrame(QWidget *client)
{
    QFrame *scores = makeFrame("frmScores", twipsRect(1320, 2475, 3375, 705), client);
    makeLabel("lblScr", QStringLiteral("Current Score : "), twipsRect(120, 120, 1575, 255), scoreFont(), scores);
    QLabel *lblScore = makeLabel("lblScore", QStringLiteral("0"), twipsRect(1800, 120, 975, 240), scoreFont(), scores);
    autoSize(lblScore);
    lblScore->setAccessibleDescription(QStringLiteral("Current score"));
    makeLabel("lblScrMain", QStringLiteral("Total Score : "), twipsRect(315, 405, 1455, 255), scoreFont(), scores);
    QLabel *lblMainScore =
        makeLabel("lblMainScore", QStringLiteral("0"), twipsRect(1800, 420, 975, 240), scoreFont(), scores);
    lblMainScore->setAccessibleDescription(QStringLiteral("Total score"));

    m_widgets[Control::lblScore] = lblScore;
    m_widgets[Control::lblMainScore] = lblMainScore;
}

void GuessWindow::createButtonsFrame(QWidget *client)
{
    QFrame *buttons = makeFrame("frmButtons", twipsRect(1320, 1080, 3375, 1215), client);
    auto *cmdHigher = makeButton("cmdHigher", QStringLiteral("&Higher"), twipsRect(120, 180, 1215, 460), buttons);
    auto *cmdLower = makeButton("cmdLower", QStringLiteral("&Lower"), twipsRect(120, 690, 1215, 460), buttons);
    auto *cmdBank = makeButton("cmdBank", QStringLiteral("&Bank Score!"), twipsRect(2190, 180, 1095, 990), buttons);
    cmdBank->setFont(bigBoldFont());
    QLabel *lblNumber = makeLabel("lblNumber", QString(), twipsRect(1560, 180, 195, 375), bigBoldFont(), buttons);
    lblNumber->setAccessibleDescription(QStringLiteral("Present number"));

    PictureBox::registerAccessibility();
    auto *imgRight = new PictureBox(Pictures::paintRightMarker, buttons);
    imgRight->setObjectName(QStringLiteral("imgRight"));
    imgRight->setAccessibleName(QStringLiteral("Right guess"));
    imgRight->setGeometry(twipsRect(1455, 840, 510, 270));
    imgRight->setPictureShown(false);
    auto *imgWrong = new PictureBox(Pictures::paintWrongMarker, buttons);
    imgWrong->setObjectName(QStringLiteral("imgWrong"));
    imgWrong->setAccessibleName(QStringLiteral("Wrong guess"));
    imgWrong->setGeometry(twipsRect(1575, 840, 270, 270));
    imgWrong->setPictureShown(false);

    m_widgets[Control::cmdHigher] = cmdHigher;
    m_widgets[Control::cmdLower] = cmdLower;
    m_widgets[Control::cmdBank] = cmdBank;
    m_widgets[Control::lblNumber] = lblNumber;
    m_widgets[Control::imgRight] = imgRight;
    m_widgets[Control::imgWrong] = imgWrong;

    // A guess button lets go of the focus whenever a mouse button is released
    // on it, once its click has run.
    for (WrappingButton *guess : {cmdHigher, cmdLower, cmdBank})
        connect(guess, &WrappingButton::mouseUp, this, [this] {
            if (m_controller)
                m_controller->releaseGuessFocus();
        });
}

void GuessWindow::createControlFrame(QWidget *client)
{
    QFrame *control = makeFrame("frmControl", twipsRect(1320, -90, 3375, 1095), client);
    auto *cmdStart = makeButton("cmdStart", QStringLiteral("&Start"), twipsRect(120, 240, 1000, 375), control);
    cmdStart->setFont(controlFont());
    cmdStart->setDefault(true);
    auto *cmdStop = makeButton("cmdStop", QStringLiteral("S&top"), twipsRect(1200, 240, 1000, 375), control);
    cmdStop->setFont(controlFont());
    auto *cmdPause = makeButton("cmdPause", QStringLiteral("&Pause"), twipsRect(2280, 240, 1000, 375), control);
    cmdPause->setFont(controlFont());
    QLabel *lblTime = makeLabel("lblTime", QString::number(GameState::gameSeconds), twipsRect(1470, 675, 375, 375),
                                GameFonts::sansSerif(13.5, Weight::Bold), control);
    lblTime->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(lblTime, timeColour);
    lblTime->setAccessibleDescription(QStringLiteral("Seconds left"));

    m_widgets[Control::cmdStart] = cmdStart;
    m_widgets[Control::cmdStop] = cmdStop;
    m_widgets[Control::cmdPause] = cmdPause;
    m_widgets[Control::lblTime] = lblTime;
}

void GuessWindow::createPointsFrame(QWidget *client)
{
    QFrame *points = makeFrame("frmPoints", twipsRect(0, -90, 1215, 3270), client);
    auto *picture1 = new PictureBox(Pictures::paintLadderSky, points);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setAccessibleName(QStringLiteral("Points ladder"));
    picture1->setGeometry(twipsRect(30, 120, 1145, 3120));
    // The rungs' colour before the first refresh is the label default of a
    // palette made for the light sky, not the desktop's, which may be dark.
    picture1->setPalette(Pictures::ladderSkyPalette());
    for (int index = 0; index < ladderRungs; ++index) {
        const QString caption = QStringLiteral("%1").arg(index * GameRules::rungStep, 3, 10, QLatin1Char('0'));
        const QByteArray name = "lblPoints_" + QByteArray::number(index);
        // Marked before its text is set: setting it makes the toolkit look
        // up, and keep, what the label is to assistive technology.
        auto *rung = new QLabel(picture1);
        LadderRungAccessibility::mark(*rung);
        FormHelpers::setUpLabel(rung, name.constData(), caption, twipsRect(360, 2760 - 330 * index, 465, 300),
                                bigBoldFont());
        if (index != 0)
            autoSize(rung);
        rung->setAccessibleDescription(rungDescription);
        m_rungs[index] = rung;
        m_rungShownLit[index] = -1;
    }
}

void GuessWindow::createShortcutsLine(QWidget *client)
{
    QLabel *lblShortcuts =
        makeLabel("lblShortcuts", QStringLiteral("Shortcut Keys: Higher = Up, Lower = Down, Bank Score! = Space"),
                  twipsRect(45, 3240, 4680, 195), font(), client);
    autoSize(lblShortcuts);
}

void GuessWindow::arrangeForScreenReaders(QWidget *client)
{
    // Explored with a screen reader, the window reads as it looks: the frames
    // named for what they hold, the right-hand column from the top, then the
    // ladder from its top rung down. Only the order of the accessibility tree
    // changes: none of these overlap, and the Tab chain keeps its own order.
    const auto child = [client](const char *name) { return client->findChild<QWidget *>(QLatin1String(name)); };
    QWidget *control = child("frmControl");
    QWidget *buttons = child("frmButtons");
    QWidget *scores = child("frmScores");
    QWidget *points = child("frmPoints");
    for (QWidget *group : {control, buttons, scores, points})
        AccessibleGroup::mark(*static_cast<QFrame *>(group));
    control->setAccessibleName(QStringLiteral("Game"));
    buttons->setAccessibleName(QStringLiteral("Number and guesses"));
    scores->setAccessibleName(QStringLiteral("Scores"));
    points->setAccessibleName(QStringLiteral("Points"));
    for (QWidget *widget : {control, buttons, scores, points, child("lblShortcuts")})
        widget->raise();
    // The present number first among the guess controls.
    for (Control c : {Control::cmdHigher, Control::cmdLower, Control::cmdBank, Control::imgRight, Control::imgWrong})
        widgetFor(c)->raise();
    for (int index = ladderRungs - 1; index >= 0; --index)
        m_rungs[index]->raise();
    widgetFor(Control::imgRight)->setAccessibleDescription(QStringLiteral("The last guess was right"));
    widgetFor(Control::imgWrong)->setAccessibleDescription(QStringLiteral("The last guess was wrong"));

    // Last, after everything the window shows.
    m_spoken = new SpokenStatus(client);

    // The label of the place where the focus rests during a game, so that
    // where-am-I there says the state of the game. It is the buddy of that
    // place, which makes it its label for assistive technology; hidden, it
    // is not seen, and not being the focus, a screen reader does not speak
    // it each time it changes. Its words are the state of the game at the
    // moment they are read.
    m_statusLabel = new StatusLabel([this] { return statusText(); }, this);
    m_statusLabel->setObjectName(QStringLiteral("lblStatus"));
    m_statusLabel->setBuddy(client);
    m_statusLabel->hide();
    // The same words in the window's status bar, for the screen reader's
    // status-bar command and the end of a review of the window.
    m_spoken->showState([this] { return statusText(); });
}

void GuessWindow::createMenus()
{
    MenuItemAccessibility::registerAccessibility();
    auto addMenuItem = [this](QMenu *menu, Control control, const char *name, const QString &caption,
                            const QKeySequence &shortcut) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        m_actions[control] = action;
        return action;
    };

    m_guessMenu = menuBar()->addMenu(QStringLiteral("&Guess"));
    m_guessMenu->setObjectName(QStringLiteral("mnuGuess"));
    addMenuItem(m_guessMenu, Control::mnuStart, "mnuStart", QStringLiteral("&Start"), Qt::Key_F2);
    addMenuItem(m_guessMenu, Control::mnuStop, "mnuStop", QStringLiteral("S&top"), Qt::Key_F3);
    addMenuItem(m_guessMenu, Control::mnuPause, "mnuPause", QStringLiteral("&Pause"), Qt::Key_F4);
    QAction *exit = m_guessMenu->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    // Some desktops keep Ctrl+F4 for themselves (a workspace switch), so the
    // desktop's own quit key closes the game too: Ctrl+Q on Linux desktops,
    // whether or not the platform theme lists it. The menu shows the first
    // key of the list only.
    QList<QKeySequence> exitKeys{QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_Q)};
    for (const QKeySequence &quit : QKeySequence::keyBindings(QKeySequence::Quit))
        if (!exitKeys.contains(quit))
            exitKeys.append(quit);
    exit->setShortcuts(exitKeys);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    m_helpMenu = menuBar()->addMenu(QStringLiteral("H&elp"));
    m_helpMenu->setObjectName(QStringLiteral("mnuHelp"));
    QAction *help = m_helpMenu->addAction(QStringLiteral("He&lp"));
    help->setObjectName(QStringLiteral("mnuSubHelp"));
    help->setShortcut(Qt::Key_F1);
    m_helpMenu->addSeparator()->setObjectName(QStringLiteral("mnuBreak"));
    QAction *about = m_helpMenu->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    about->setShortcut(Qt::Key_F5);
    connect(about, &QAction::triggered, this, &GuessWindow::openAbout);

    // A menu bar item of its own, with no menu under it.
    QAction *lastScore = menuBar()->addAction(QString());
    lastScore->setObjectName(QStringLiteral("mnuLastScore"));
    lastScore->setVisible(false);
    m_actions[Control::mnuLastScore] = lastScore;
}

void GuessWindow::attach(GameController &controller)
{
    m_controller = &controller;
    auto button = [this](Control control) { return static_cast<QPushButton *>(widgetFor(control)); };
    connect(button(Control::cmdStart), &QPushButton::clicked, &controller, &GameController::startGame);
    connect(button(Control::cmdStop), &QPushButton::clicked, &controller, &GameController::stopGame);
    connect(button(Control::cmdPause), &QPushButton::clicked, &controller, &GameController::togglePause);
    connect(button(Control::cmdHigher), &QPushButton::clicked, &controller, &GameController::guessHigher);
    connect(button(Control::cmdLower), &QPushButton::clicked, &controller, &GameController::guessLower);
    connect(button(Control::cmdBank), &QPushButton::clicked, &controller, &GameController::bankScore);

    connect(actionFor(Control::mnuStart), &QAction::triggered, &controller, &GameController::startFromMenu);
    connect(actionFor(Control::mnuStop), &QAction::triggered, &controller, &GameController::stopGame);
    connect(actionFor(Control::mnuPause), &QAction::triggered, &controller, &GameController::togglePause);
    connect(actionFor(Control::mnuLastScore), &QAction::triggered, &controller, &GameController::showLastScore);
    connect(findChild<QAction *>(QStringLiteral("mnuSubHelp")), &QAction::triggered, &controller,
            &GameController::showHelp);

    controller.load();
    guardGameKeys();
}

void GuessWindow::guardGameKeys()
{
    // The menu bar and its menus keep their keys: a player who went there
    // with Alt or F10 opens and walks the menus with the arrows.
    installEventFilter(this);
    for (QWidget *widget : findChildren<QWidget *>())
        if (widget->window() == this && widget != menuBar())
            widget->installEventFilter(this);
}

bool GuessWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The key state has heard the key already (it filters the whole
    // application, before any widget): while a game runs, Space, Up and
    // Down are a bank and two guesses, not also a press of the focused
    // button or a step of the focus to the next one.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (keyEvent && m_controller && m_controller->isRunning()
        && QtKeyState::isGameKey(static_cast<QKeyEvent *>(event)->key())) {
        event->accept();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QString GuessWindow::statusText() const
{
    using StatusReport::Moment;
    if (!m_controller)
        return {};
    Moment moment = Moment::idle;
    switch (m_controller->phase()) {
    case GamePhase::idle: moment = Moment::idle; break;
    case GamePhase::running: moment = Moment::running; break;
    case GamePhase::paused: moment = Moment::paused; break;
    case GamePhase::reporting: moment = Moment::reporting; break;
    }
    return QString::fromStdString(StatusReport::describe(m_controller->state(), moment));
}

void GuessWindow::speakStatus()
{
    announce(News::game, statusText());
}

void GuessWindow::beforeBox()
{
    m_spoken->flush();
}

void GuessWindow::showCentred()
{
    centreOnScreen(*this);
    show();
}

void GuessWindow::openAbout()
{
    // The main window stays disabled for as long as the About window is up;
    // a running game goes on behind it. Disabling the window takes the focus
    // from its controls, and Qt would hand it back to the first button in the
    // tab chain, a guess button or Stop: the focus returns where it was.
    QPointer<QWidget> focused = focusWidget();
    setEnabled(false);
    auto *about = new AboutWindow;
    makeTransientFor(*about, this);
    connect(about, &AboutWindow::closed, this, [this, focused] {
        setEnabled(true);
        if (focused && focused->isEnabled())
            focused->setFocus(Qt::OtherFocusReason);
        else
            restFocus();
        // Back in front, so the game's keys act again without a click.
        giveBackFocus(this);
    });
    about->showCentred();
}

void GuessWindow::setControlEnabled(Control control, bool enabled)
{
    if (QAction *action = actionFor(control)) {
        action->setEnabled(enabled);
        return;
    }
    QWidget *widget = widgetFor(control);
    if (!enabled && focusWidget() == widget)
        restFocus();
    widget->setEnabled(enabled);
}

void GuessWindow::showControl(Control control, bool shown)
{
    if (QAction *action = actionFor(control))
        action->setVisible(shown);
    else if (auto *picture = qobject_cast<PictureBox *>(widgetFor(control)))
        picture->setPictureShown(shown);
    else
        widgetFor(control)->setVisible(shown);
}

void GuessWindow::setCaption(Control control, const QString &text)
{
    if (QAction *action = actionFor(control)) {
        action->setText(text);
        return;
    }
    QWidget *widget = widgetFor(control);
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        button->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(text);
        if (control == Control::lblScore)
            autoSize(label);
    }
}

void GuessWindow::lightRung(int ladderPoints)
{
    for (int index = 0; index < ladderRungs; ++index) {
        const bool lit = index * GameRules::rungStep == ladderPoints;
        if (m_rungShownLit[index] == int(lit))
            continue;
        m_rungShownLit[index] = lit;
        setTextColour(m_rungs[index], lit ? litRungColour : unlitRungColour);
        LadderRungAccessibility::setLit(*m_rungs[index], lit);
    }
}

void GuessWindow::announce(News news, const QString &text)
{
    // Not while the player is in another program: the game's keys do not
    // act there either, and the status key tells the state on return.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    m_spoken->say(news, text);
}

void GuessWindow::giveFocus(Control control)
{
    widgetFor(control)->setFocus(Qt::OtherFocusReason);
}

void GuessWindow::closeEvent(QCloseEvent *event)
{
    // Disabled behind the About window, the main window takes nothing from
    // the desktop either, its close button included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    if (m_controller && !m_controller->confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void GuessWindow::keyPressEvent(QKeyEvent *event)
{
    // cmdStart is the window's default button: Enter anywhere that is not a
    // button presses it, while it is enabled.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto *start = static_cast<QPushButton *>(widgetFor(Control::cmdStart));
        if (start->isEnabled())
            start->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QWidget *GuessWindow::widgetFor(Control control) const
{
    const auto found = m_widgets.find(control);
    return found == m_widgets.end() ? nullptr : found->second;
}

QAction *GuessWindow::actionFor(Control control) const
{
    const auto found = m_actions.find(control);
    return found == m_actions.end() ? nullptr : found->second;
}

void GuessWindow::restFocus()
{
    m_focusRest->setFocus(Qt::OtherFocusReason);
}
