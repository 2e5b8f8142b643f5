// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "ScreenFit.h"

#include <QEvent>
#include <QLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace {

// What the window manager's frame and title bar may take around the box.
constexpr int frameAllowance = 16;
constexpr int titleAllowance = 40;
constexpr qreal smallestPointSize = 5;

QScreen *screenOf(QWidget *owner)
{
    if (owner && owner->isVisible()) {
        if (QScreen *screen = QGuiApplication::screenAt(owner->geometry().center()))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

void fit(QMessageBox &box, QScreen *screen)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label || !screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize space(room.width() - frameAllowance, room.height() - titleAllowance);
    if (box.width() <= space.width() && box.height() <= space.height())
        return;
    box.layout()->activate();
    // All but the text: the icon, the buttons, the margins.
    const QSize around = box.size() - label->size();
    const int textWidth = qMax(label->width(), space.width() - around.width());
    // Where even the widest box is too tall, its text is set smaller, a step
    // at a time, down to a size that can still be read at such a scale.
    QFont font = label->font();
    int textHeight = label->heightForWidth(textWidth);
    while (textHeight + around.height() > space.height() && font.pointSizeF() > smallestPointSize) {
        font.setPointSizeF(qMax(smallestPointSize, font.pointSizeF() * 0.9));
        label->setFont(font);
        textHeight = label->heightForWidth(textWidth);
    }
    label->setFixedSize(textWidth, textHeight);
    box.setFixedSize(qMin(space.width(), textWidth + around.width()), qMin(space.height(), textHeight + around.height()));
    // Kept on the screen, wherever the box was to open.
    QRect placed(box.pos(), box.size());
    placed.moveLeft(qBound(room.left(), placed.left(), room.right() - placed.width() - frameAllowance / 2));
    placed.moveTop(qBound(room.top(), placed.top(), room.bottom() - placed.height() - titleAllowance / 2));
    box.move(placed.topLeft());
}

// The box settles its own size when it is shown; the fit comes right after,
// before the window is on the screen.
class FitOnShow final : public QObject {
public:
    FitOnShow(QMessageBox &box, QWidget *owner)
        : QObject(&box), m_owner(owner)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || event->type() != QEvent::Show || m_fitting)
            return false;
        m_fitting = true;
        QCoreApplication::sendEvent(box, event);
        fit(*box, screenOf(m_owner));
        m_fitting = false;
        return true;
    }

private:
    QPointer<QWidget> m_owner;
    bool m_fitting = false;
};

} // namespace

void ScreenFit::fitWhenShown(QMessageBox &box, QWidget *owner)
{
    box.installEventFilter(new FitOnShow(box, owner));
}
