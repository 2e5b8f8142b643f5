// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameController.h"
#include "GuessWindow.h"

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

// Finds the window's controls once, then takes snapshots cheaply.
class WindowReader {
public:
    WindowReader(const GuessWindow &window, const GameController &controller)
        : m_window(window)
        , m_controller(controller)
    {
        auto button = [&](const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); };
        auto action = [&](const char *name) { return window.findChild<QAction *>(QLatin1String(name)); };
        auto label = [&](const char *name) { return window.findChild<QLabel *>(QLatin1String(name)); };
        m_buttons = {{{"start", button("cmdStart")}, {"stop", button("cmdStop")}, {"pause", button("cmdPause")},
                      {"higher", button("cmdHigher")}, {"lower", button("cmdLower")}, {"bank", button("cmdBank")}}};
        m_actions = {{{"Start", action("mnuStart")}, {"Stop", action("mnuStop")}, {"Pause", action("mnuPause")},
                      {"Exit", action("mnuExit")}, {"Help", action("mnuSubHelp")}, {"About", action("mnuAbout")},
                      {"LastScore", action("mnuLastScore")}}};
        for (auto &[name, b] : m_buttons)
            m_designCaptions << (b ? b->text() : QString());
        for (auto &[name, a] : m_actions)
            m_designCaptions << (a ? a->text() : QString());
        m_number = label("lblNumber");
        m_score = label("lblScore");
        m_total = label("lblMainScore");
        m_time = label("lblTime");
        m_right = window.findChild<QWidget *>(QStringLiteral("imgRight"));
        m_wrong = window.findChild<QWidget *>(QStringLiteral("imgWrong"));
        for (int i = 0; i < GuessWindow::ladderRungs; ++i)
            m_rungs[i] = label(qPrintable(QStringLiteral("lblPoints_%1").arg(i)));
        m_defaultRungColour = QLabel().palette().color(QPalette::WindowText);
    }

    bool complete() const
    {
        for (auto &[name, b] : m_buttons)
            if (!b)
                return false;
        for (auto &[name, a] : m_actions)
            if (!a)
                return false;
        for (QLabel *rung : m_rungs)
            if (!rung)
                return false;
        return m_number && m_score && m_total && m_time && m_right && m_wrong;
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

        QString number = m_number->text();
        if (number.isEmpty())
            number = QStringLiteral("empty");
        else if (!m_number->isVisibleTo(&m_window))
            number = QStringLiteral("hidden ") + number;
        s.figures = QStringLiteral("number %1 | score %2 total %3").arg(number, m_score->text(), m_total->text());
        s.time = m_time->text();

        QStringList lit;
        QStringList colours;
        bool allDefault = true;
        bool othersBlack = true;
        for (QLabel *rung : m_rungs) {
            const QColor colour = rung->palette().color(QPalette::WindowText);
            colours << rung->text() + QLatin1Char(':') + colour.name();
            allDefault = allDefault && colour == m_defaultRungColour;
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

        const bool right = m_right->isVisibleTo(&m_window);
        const bool wrong = m_wrong->isVisibleTo(&m_window);
        s.markers = right && wrong ? QStringLiteral("both")
            : right                ? QStringLiteral("right")
            : wrong                ? QStringLiteral("wrong")
                                   : QStringLiteral("-");
        s.countdown = m_controller.isRunning() ? QStringLiteral("on") : QStringLiteral("off");
        return s;
    }

private:
    const GuessWindow &m_window;
    const GameController &m_controller;
    std::array<std::pair<const char *, QPushButton *>, 6> m_buttons{};
    std::array<std::pair<const char *, QAction *>, 7> m_actions{};
    QStringList m_designCaptions;
    QLabel *m_number = nullptr;
    QLabel *m_score = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_time = nullptr;
    QWidget *m_right = nullptr;
    QWidget *m_wrong = nullptr;
    std::array<QLabel *, GuessWindow::ladderRungs> m_rungs{};
    QColor m_defaultRungColour;
};
