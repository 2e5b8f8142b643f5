// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "PictureBox.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <utility>

// Paints a picture through a callback and lets it vanish while the widget stays shown. One flag
// drives both sides: when it is off, painting stops early and the accessible interface reports an
// invisible box with an empty rectangle. The flag changes before the accessibility event goes out,
// so a client that queries in response reads the new state.
PictureBox::PictureBox(Painter paint, QWidget *parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
}

void PictureBox::setPictureShown(bool shown)
{
    if (shown == m_pictureShown)
        return;
    m_pictureShown = shown;
    update();
    // What show() and hide() would have told: nothing while the box is not
    // on the screen itself.
    if (isVisible()) {
        QAccessibleEvent event(this, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
    }
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (!m_pictureShown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The callback must hold a function, as calling an empty one throws.
    m_paint(painter);
}

namespace {

class PictureAccessibility final : public QAccessibleWidget {
public:
    explicit PictureAccessibility(PictureBox *box)
        : QAccessibleWidget(box, QAccessible::Graphic)
    {
    }

    QAccessible::State state() const override
    {
        // Starts from the widget's own state, so a box that is itself hidden stays invisible
        // whatever the flag says.
        QAccessible::State s = QAccessibleWidget::state();
        if (!box()->pictureShown())
            s.invisible = true;
        return s;
    }

    QRect rect() const override { return box()->pictureShown() ? QAccessibleWidget::rect() : QRect(); }

private:
    PictureBox *box() const { return static_cast<PictureBox *>(widget()); }
};

QAccessibleInterface *pictureAccessibility(const QString &className, QObject *object)
{
    // The cast relies on this class name, so the string has to follow the class if it is renamed.
    if (className == QLatin1String("PictureBox") && object->isWidgetType())
        return new PictureAccessibility(static_cast<PictureBox *>(object));
    return nullptr;
}

} // namespace

void PictureBox::registerAccessibility()
{
    static const bool registered = [] {
        QAccessible::installFactory(pictureAccessibility);
        return true;
    }();
    (void)registered;
}
