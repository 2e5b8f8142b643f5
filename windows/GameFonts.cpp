// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "GameFonts.h"

#include <QStringList>

namespace GameFonts {

namespace {

QFont make(const QStringList &families, qreal pointSize, Weight weight)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(weight == Weight::Bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

QFont sansSerif(qreal pointSize, Weight weight)
{
    return make({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")},
                pointSize, weight);
}

QFont arial(qreal pointSize, Weight weight)
{
    return make({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, pointSize, weight);
}

QFont windowDefault()
{
    // Small enough that the shortcut line fits the window in the fallback face.
    return sansSerif(7.5);
}

} // namespace GameFonts
