// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QPushButton>

// A push button whose caption wraps onto more lines when it is wider than
// the button, as "Bank Score!" must on its tall, narrow button.
// It also tells when a mouse button is released on it, after the button has
// handled the release, so a click is never cancelled by what follows.
class WrappingButton final : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

signals:
    void mouseUp();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
