// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameController.h"
#include "GuessWindow.h"
#include "PictureBox.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <array>
#include <utility>

// The whole main window as a player sees it at one moment, in words, to
// compare with what must hold then.
struct WindowSnapshot {
    // Buttons and menu items: a name with + for enabled and - for disabled,
    // "(hidden)" when hidden, and the caption in quotes when it is not the
    // one the window is designed with. Then the main window itself.
    QString controls;
    // The present number ("7", "hidden 7" or "empty"), the two scores.
    QString figures;
    QString time;
    // The lit rung's caption, "-" when all nine keep the default colour, or
    // every rung's colour when neither holds.
    QString ladder;
    // "right", "wrong", "-" or "both".
    QString markers;
    QString countdown;

    QString toString() const
    {
        return QStringList{controls, figures, QStringLiteral("time ") + time, QStringLiteral("rung ") + ladder,
                           QStringLiteral("marker ") + markers, QStringLiteral("countdown ") + countdown}
            .join(QLatin1String(" | "));
    }

    // The same window, but for the seconds left: what a box may not change.
    bool sameButTime(const WindowSnapshot &other) const
    {
        return controls == other.controls && figures == other.figures && ladder == other.ladder
            && markers == other.markers;
    }
};

// The main window's figures, markers and ladder, found once by their names.
struct WindowFigureControls {
    explicit WindowFigureControls(const QWidget &window)
    {
        auto label = [&](const QString &name) { return window.findChild<QLabel *>(name); };
        number = label(QStringLiteral("lblNumber"));
        score = label(QStringLiteral("lblScore"));
        total = label(QStringLiteral("lblMainScore"));
        time = label(QStringLiteral("lblTime"));
        right = window.findChild<PictureBox *>(QStringLiteral("imgRight"));
        wrong = window.findChild<PictureBox *>(QStringLiteral("imgWrong"));
        for (int i = 0; i < GuessWindow::ladderRungs; ++i)
            rungs[i] = label(QStringLiteral("lblPoints_%1").arg(i));
    }

    bool complete() const
    {
        for (QLabel *rung : rungs)
            if (!rung)
                return false;
        return number && score && total && time && right && wrong;
    }

    QLabel *number = nullptr;
    QLabel *score = nullptr;
    QLabel *total = nullptr;
    QLabel *time = nullptr;
    PictureBox *right = nullptr;
    PictureBox *wrong = nullptr;
    std::array<QLabel *, GuessWindow::ladderRungs> rungs{};
    // What a rung shows before the ladder is first refreshed.
    QColor defaultRungColour = QLabel().palette().color(QPalette::Active, QPalette::WindowText);
};

// Finds the window's controls once, then takes snapshots cheaply.
class WindowReader {
public:
    WindowReader(const GuessWindow &window, const GameController &controller)
        : m_window(window)
        , m_controller(controller)
        , m_figures(window)
    {
        auto button = [&](const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); };
        auto action = [&](const char *name) { return window.findChild<QAction *>(QLatin1String(name)); };
        m_buttons = {{{"start", button("cmdStart")}, {"stop", button("cmdStop")}, {"pause", button("cmdPause")},
                      {"higher", button("cmdHigher")}, {"lower", button("cmdLower")}, {"bank", button("cmdBank")}}};
        m_actions = {{{"Start", action("mnuStart")}, {"Stop", action("mnuStop")}, {"Pause", action("mnuPause")},
                      {"Exit", action("mnuExit")}, {"Help", action("mnuSubHelp")}, {"About", action("mnuAbout")},
                      {"LastScore", action("mnuLastScore")}}};
        for (auto &[name, b] : m_buttons)
            m_designCaptions << (b ? b->text() : QString());
        for (auto &[name, a] : m_actions)
            m_designCaptions << (a ? a->text() : QString());
    }

    bool complete() const
    {
        for (auto &[name, b] : m_buttons)
            if (!b)
                return false;
        for (auto &[name, a] : m_actions)
            if (!a)
                return false;
        return m_figures.complete();
    }

    WindowSnapshot take() const
    {
        WindowSnapshot s;
        QStringList controls;
        int index = 0;
        auto describe = [&](const char *name, bool enabled, bool visible, const QString &caption) {
            QString word = QLatin1String(name) + (enabled ? QLatin1Char('+') : QLatin1Char('-'));
            if (!visible)
                word += QLatin1String("(hidden)");
            if (caption != m_designCaptions[index])
                word += QLatin1Char('"') + caption + QLatin1Char('"');
            ++index;
            return word;
        };
        for (auto &[name, b] : m_buttons)
            controls << describe(name, b->isEnabledTo(&m_window), b->isVisibleTo(&m_window), b->text());
        controls << QStringLiteral("|");
        for (auto &[name, a] : m_actions)
            controls << describe(name, a->isEnabled(), a->isVisible(), a->text());
        if (!m_window.isEnabled())
            controls << QStringLiteral("| window disabled");
        s.controls = controls.join(QLatin1Char(' '));

        QString number = m_figures.number->text();
        if (number.isEmpty())
            number = QStringLiteral("empty");
        else if (!m_figures.number->isVisibleTo(&m_window))
            number = QStringLiteral("hidden ") + number;
        s.figures = QStringLiteral("number %1 | score %2 total %3").arg(number, m_figures.score->text(), m_figures.total->text());
        s.time = m_figures.time->text();

        QStringList lit;
        QStringList colours;
        bool allDefault = true;
        bool othersBlack = true;
        for (QLabel *rung : m_figures.rungs) {
            const QColor colour = rung->palette().color(QPalette::WindowText);
            colours << rung->text() + QLatin1Char(':') + colour.name();
            allDefault = allDefault && colour == m_figures.defaultRungColour;
            if (colour == QColor(255, 0, 0))
                lit << rung->text();
            else
                othersBlack = othersBlack && colour == QColor(0, 0, 0);
        }
        if (allDefault)
            s.ladder = QStringLiteral("-");
        else if (lit.size() == 1 && othersBlack)
            s.ladder = lit.front();
        else
            s.ladder = colours.join(QLatin1Char(' '));

        const bool right = m_figures.right->isVisibleTo(&m_window) && m_figures.right->pictureShown();
        const bool wrong = m_figures.wrong->isVisibleTo(&m_window) && m_figures.wrong->pictureShown();
        s.markers = right && wrong ? QStringLiteral("both")
            : right                ? QStringLiteral("right")
            : wrong                ? QStringLiteral("wrong")
                                   : QStringLiteral("-");
        s.countdown = m_controller.countdownTimer().isActive() ? QStringLiteral("on") : QStringLiteral("off");
        return s;
    }

private:
    const GuessWindow &m_window;
    const GameController &m_controller;
    std::array<std::pair<const char *, QPushButton *>, 6> m_buttons{};
    std::array<std::pair<const char *, QAction *>, 7> m_actions{};
    QStringList m_designCaptions;
    WindowFigureControls m_figures;
};
