// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QPushButton>

// A push button whose caption wraps onto more lines when it is wider than
// the button, as "Bank Score!" must on its tall, narrow button.
class WrappingButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
