// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// A small borderless black panel naming the game and its makers. It closes
// on a click on its background or on its "X", and on Escape; however it
// closes, it says so, so the main window behind it is never left disabled.
class AboutWindow final : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);

    void showCentred();
    void closeAbout();

signals:
    void closed();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void holdKeyboard();

    QLabel *m_exit = nullptr;
    bool m_closedSaid = false;
};
