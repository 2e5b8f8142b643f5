// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "PictureBox.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <utility>

PictureBox::PictureBox(Painter paint, QWidget *parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter);
}

namespace {

QAccessibleInterface *pictureAccessibility(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureBox") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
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
