// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "FairWindow.h"

#include "FormHelpers.h"
#include "GameFonts.h"
#include "GameView.h"
#include "PictureBox.h"
#include "Pictures.h"
#include "SpokenStatus.h"
#include "Twips.h"
#include "WrappingButton.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

using FormHelpers::makeLabel;
using FormHelpers::setTextColour;

namespace {

QFrame *frame(QRect geometry, QWidget *parent)
{
    auto *made = new QFrame(parent);
    made->setFrameShape(QFrame::Box);
    made->setFrameShadow(QFrame::Sunken);
    made->setGeometry(geometry);
    return made;
}

// Without a focus policy a click or Tab leaves the focus where it was. The buttons are connected
// to nothing; they are here to be loaded and painted.
WrappingButton *button(const char *caption, QRect geometry, QWidget *parent)
{
    auto *made = new WrappingButton(QLatin1String(caption), parent);
    made->setGeometry(geometry);
    made->setFocusPolicy(Qt::NoFocus);
    return made;
}

QFont bold(double points)
{
    return GameFonts::sansSerif(points, GameFonts::Weight::Bold);
}

QFont regular(double points)
{
    return GameFonts::sansSerif(points);
}

} // namespace

// Builds the whole window once; after that only guess() and tick() change it, through the labels
// and pictures kept as members. Geometry is in twips, relative to the parent frame.
FairWindow::FairWindow(bool news, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Fair window"));
    setFont(GameFonts::windowDefault());
    auto *client = new QWidget(this);
    // At 15 twips to the pixel this is 318 by 232, the client size of BareWindow.
    client->setFixedSize(twipsToPixels(4770), twipsToPixels(3480));
    setCentralWidget(client);

    QFrame *scores = frame(twipsRect(1320, 2475, 3375, 705), client);
    makeLabel("a", QStringLiteral("Score : "), twipsRect(120, 120, 1575, 255), bold(9.75), scores);
    m_score = makeLabel("b", QStringLiteral("0"), twipsRect(1800, 120, 975, 240), bold(9.75), scores);
    makeLabel("c", QStringLiteral("Total : "), twipsRect(315, 405, 1455, 255), bold(9.75), scores);
    m_total = makeLabel("d", QStringLiteral("0"), twipsRect(1800, 420, 975, 240), bold(9.75), scores);

    QFrame *buttons = frame(twipsRect(1320, 1080, 3375, 1215), client);
    button("Up", twipsRect(120, 180, 1215, 460), buttons);
    button("Down", twipsRect(120, 690, 1215, 460), buttons);
    // Each button in the face of the game's button in its place: every face
    // is one more the program loads before its first frame.
    button("Keep", twipsRect(2190, 180, 1095, 990), buttons)->setFont(bold(12));
    m_number = makeLabel("e", QStringLiteral("5"), twipsRect(1560, 180, 195, 375), bold(12), buttons);
    // Both markers are centred on the same spot (1455 + 510 / 2 and 1575 + 270 / 2 are both 1710),
    // so one can take the other's place. They stay hidden until the first guess.
    m_right = new PictureBox(Pictures::paintRightMarker, buttons);
    m_right->setGeometry(twipsRect(1455, 840, 510, 270));
    m_right->hide();
    m_wrong = new PictureBox(Pictures::paintWrongMarker, buttons);
    m_wrong->setGeometry(twipsRect(1575, 840, 270, 270));
    m_wrong->hide();

    // The negative top puts the frame's upper edge outside the client area, where it is clipped;
    // the ladder's frame below does the same.
    QFrame *control = frame(twipsRect(1320, -90, 3375, 1095), client);
    for (WrappingButton *made : {button("One", twipsRect(120, 240, 1000, 375), control),
                                 button("Two", twipsRect(1200, 240, 1000, 375), control),
                                 button("Three", twipsRect(2280, 240, 1000, 375), control)})
        made->setFont(regular(9.75));
    m_time = makeLabel("f", QStringLiteral("60"), twipsRect(1470, 675, 375, 375), bold(13.5), control);
    m_time->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    QFrame *points = frame(twipsRect(0, -90, 1215, 3270), client);
    auto *sky = new PictureBox(Pictures::paintLadderSky, points);
    sky->setGeometry(twipsRect(30, 120, 1145, 3120));
    sky->setPalette(Pictures::ladderSkyPalette());
    // Rung 0 is at the bottom and each next one 330 twips higher, so rung 8 is at 120. Captions
    // are padded to three digits: 000, 100, 200. guess() lights rungs up to index 8, so the array
    // must hold at least nine.
    for (int index = 0; index < int(m_rungs.size()); ++index) {
        m_rungs[index] = makeLabel("g", QStringLiteral("%1").arg(index * 100, 3, 10, QLatin1Char('0')),
                                   twipsRect(360, 2760 - 330 * index, 465, 300), bold(12), sky);
    }
    makeLabel("h", QStringLiteral("Keys: Up, Down"), twipsRect(45, 3240, 4680, 195), font(), client);

    // Made only when news is asked for; guess() and tick() test the pointer before they speak.
    if (news)
        m_spoken = new SpokenStatus(client);

    // The game's menus, with the game's shortcuts; F2 starts the clock.
    QMenu *first = menuBar()->addMenu(QStringLiteral("&First"));
    QAction *start = first->addAction(QStringLiteral("&One"));
    start->setShortcut(Qt::Key_F2);
    // Pressing F2 again while the clock runs does not restart the current second. Unlike
    // BareWindow in Tick mode, F4 has no action here, so a started clock keeps running.
    connect(start, &QAction::triggered, this, [this] {
        if (!m_clock.isActive())
            m_clock.start();
    });
    first->addAction(QStringLiteral("&Two"))->setShortcut(Qt::Key_F3);
    first->addAction(QStringLiteral("T&hree"))->setShortcut(Qt::Key_F4);
    QMenu *second = menuBar()->addMenu(QStringLiteral("&Second"));
    second->addAction(QStringLiteral("&Four"))->setShortcut(Qt::Key_F1);
    second->addAction(QStringLiteral("Fi&ve"))->setShortcut(Qt::Key_F5);
    second->addAction(QStringLiteral("&Six"));

    // Comes after the menus are filled, because the size hint has to include the menu bar.
    setFixedSize(sizeHint());

    m_clock.setInterval(1000);
    // A precise timer, as in BareWindow, so that both windows tick equally often over the same
    // stretch of time.
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, &FairWindow::tick);
    // The keys before any widget sees them, as the game takes them.
    qApp->installEventFilter(this);
}

void FairWindow::showCentred()
{
    // Moved before it is shown, so it does not appear elsewhere first. With no screen it is shown
    // where the system puts it.
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

bool FairWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Up and Down do the same thing. Returning true ends the event's delivery, so one press
        // makes one guess; auto-repeats go on to the widgets, so a held key counts once.
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            guess();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FairWindow::guess()
{
    // What a right guess changes on the screen: a new number, the tick in
    // place of the cross (or back), both scores and the lit rung.
    ++m_presses;
    // 7 and 10 share no factor, so the digits run 7, 4, 1, 8, 5, 2, 9, 6, 3, 0 before they repeat,
    // and two presses in a row always differ and need a repaint.
    const int number = m_presses * 7 % 10;
    m_number->setNum(number);
    m_right->setVisible(m_presses % 2 == 1);
    m_wrong->setVisible(m_presses % 2 == 0);
    m_score->setNum(m_presses * 100);
    m_total->setNum(m_presses * 50);
    // The old rung goes black before m_lit moves on, or it would stay red. The new index runs 2,
    // 3, up to 8, then 1, so consecutive presses light different rungs and rung 0 is not chosen.
    setTextColour(m_rungs[m_lit], Qt::black);
    m_lit = 1 + m_presses % 8;
    setTextColour(m_rungs[m_lit], Qt::red);
    if (m_spoken)
        m_spoken->say(News::game, QStringLiteral("%1. Right. Score %2.").arg(number).arg(m_presses * 100));
}

void FairWindow::tick()
{
    // Counts down to 1 and then wraps to 60, so 0 is not shown.
    m_seconds = m_seconds > 1 ? m_seconds - 1 : 60;
    m_time->setNum(m_seconds);
    // With news on, the values 5 to 1 are spoken, five announcements in each round of sixty ticks.
    if (m_spoken && m_seconds <= 5)
        m_spoken->say(News::clock, QString::number(m_seconds));
}
