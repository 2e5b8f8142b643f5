// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "BareWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace {

// The game's client area, without the menu bar.
constexpr QSize clientSize(318, 232);

} // namespace

BareWindow::BareWindow(Mode mode, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Bare window"));

    auto *client = new QWidget(this);
    client->setFixedSize(clientSize);
    setCentralWidget(client);

    // Six buttons and a dozen labels, roughly where the game has its own.
    const char *captions[] = {"Start", "Stop", "Pause", "Higher", "Lower", "Bank"};
    for (int index = 0; index < 6; ++index) {
        auto *button = new QPushButton(QLatin1String(captions[index]), client);
        button->setGeometry(96 + 72 * (index % 3), 10 + 70 * (index / 3), 66, 28);
    }
    for (int index = 0; index < 12; ++index) {
        auto *label = new QLabel(QString::number(index * 100), client);
        label->setGeometry(index < 9 ? 24 : 100 + 70 * (index - 9), index < 9 ? 190 - 20 * index : 160, 60, 18);
        if (index == 11)
            m_changing = label;
    }
    m_changing->setText(QStringLiteral("0"));

    // Menu items with the game's shortcuts. Only F2 and F4 do anything, and
    // only to the clock of Tick mode.
    auto addItem = [](QMenu *menu, const QString &caption, const QKeySequence &shortcut) {
        QAction *action = menu->addAction(caption);
        action->setShortcut(shortcut);
        return action;
    };
    QMenu *first = menuBar()->addMenu(QStringLiteral("&First"));
    QAction *start = addItem(first, QStringLiteral("&One"), Qt::Key_F2);
    addItem(first, QStringLiteral("&Two"), Qt::Key_F3);
    QAction *pause = addItem(first, QStringLiteral("T&hree"), Qt::Key_F4);
    QAction *exit = addItem(first, QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    QMenu *second = menuBar()->addMenu(QStringLiteral("&Second"));
    addItem(second, QStringLiteral("&Four"), Qt::Key_F1);
    addItem(second, QStringLiteral("Fi&ve"), Qt::Key_F5);

    setFixedSize(sizeHint());

    // Every second on the second, as a game clock must: a coarse timer may
    // stretch each second by a few hundredths and tick fewer times.
    m_tick.setInterval(1000);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &BareWindow::bump);
    if (mode == Mode::Tick) {
        connect(start, &QAction::triggered, this, [this] {
            if (!m_tick.isActive())
                m_tick.start();
        });
        connect(pause, &QAction::triggered, this, [this] {
            if (m_tick.isActive())
                m_tick.stop();
            else
                m_tick.start();
        });
    }
    if (mode == Mode::Keys)
        qApp->installEventFilter(this);
}

void BareWindow::showCentred()
{
    // Where the game puts itself, so both sit under the same pointer.
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
}

bool BareWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            bump();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void BareWindow::bump()
{
    m_changing->setNum(++m_count);
}
