// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include "GameRules.h"
#include "GameView.h"

#include <QMainWindow>

#include <array>
#include <map>

class GameController;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class SpokenStatus;

// The main window: the present number, the scores, the seconds left, the
// points ladder and the guess markers, with the game's buttons and menus.
// It shows what the controller tells it and hands every click to it.
class GuessWindow final : public QMainWindow, public GameView {
    Q_OBJECT

public:
    // From the bottom rung, worth nothing, to the top one.
    static constexpr int ladderRungs = GameRules::topRung / GameRules::rungStep + 1;

    explicit GuessWindow(QWidget *parent = nullptr);

    // Wires the buttons and menus to the controller and runs its load step.
    void attach(GameController &controller);
    void showCentred();

    void setControlEnabled(Control control, bool enabled) override;
    void showControl(Control control, bool shown) override;
    void setCaption(Control control, const QString &text) override;
    void lightRung(int ladderPoints) override;
    void giveFocus(Control control) override;
    void announce(News news, const QString &text) override;

    // Disables this window and opens the About window in front of it.
    void openAbout();

    // The state of the game in words, as the status key says it: the seconds
    // left, the scores and the lit rung, or the report's score while it is up.
    QString statusText() const;
    // Says statusText() to a screen reader, without moving the focus.
    void speakStatus();
    // A box is about to open over the game: the news it follows goes out
    // first.
    void beforeBox();

signals:
    // The window has agreed to close: the program ends with it.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createScoresFrame(QWidget *client);
    void createButtonsFrame(QWidget *client);
    void createControlFrame(QWidget *client);
    void createPointsFrame(QWidget *client);
    void createShortcutsLine(QWidget *client);
    void createMenus();
    void arrangeForScreenReaders(QWidget *client);
    QWidget *widgetFor(Control control) const;
    QAction *actionFor(Control control) const;
    // Where the keyboard focus goes when the button holding it is disabled,
    // so it never lands on a button that Space or Enter would press.
    void restFocus();
    // Keeps the game keys from the window's own widgets while a game runs.
    void guardGameKeys();

    GameController *m_controller = nullptr;
    QWidget *m_focusRest = nullptr;
    // The label of where the focus rests: what a screen reader's where-am-I
    // reads there.
    QLabel *m_statusLabel = nullptr;
    SpokenStatus *m_spoken = nullptr;
    std::map<Control, QWidget *> m_widgets;
    std::map<Control, QAction *> m_actions;
    std::array<QLabel *, ladderRungs> m_rungs{};
    // How each rung was last coloured: 1 lit, 0 unlit, -1 not yet. A guess
    // recolours only the rungs whose light changes, not the whole ladder.
    std::array<signed char, ladderRungs> m_rungShownLit{};
    QMenu *m_guessMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
};
