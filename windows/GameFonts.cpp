// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "GameFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

namespace GameFonts {

namespace {

// The faces the windows are laid out for: the classic one and the free faces
// with the same widths. Any of them fits the layout as it is.
const QStringList &layoutFaces()
{
    static const QStringList faces{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Arial")};
    return faces;
}

// The texts the windows show, each with its width in those faces, in ems,
// regular and bold, and their line height: what a stand-in face must not
// exceed for the text to stay inside its control.
struct Measured {
    const char *text;
    qreal regular;
    qreal bold;
};
constexpr std::array measuredTexts{
    Measured{"Shortcut Keys: Higher = Up, Lower = Down, Bank Score! = Space", 29.0977, 30.8682},
    Measured{"Current Score : ", 7.0580, 7.5570},
    Measured{"Total Score : ", 5.8358, 6.2601},
    Measured{"Bank Score!", 5.4472, 5.8353},
    Measured{"Higher", 2.9457, 3.1669},
    Measured{"Lower", 2.7236, 2.9448},
    Measured{"Start", 2.1118, 2.2783},
    Measured{"Stop", 2.0571, 2.2216},
    Measured{"Pause", 2.8354, 2.9462},
    Measured{"0123456789", 5.5614, 5.5614},
    Measured{"Klimbo!  v1.2", 5.7802, 6.2235},
    Measured{"K-Team", 3.4453, 3.5932},
    Measured{"https://klimbo.example.org/", 11.9495, 13.0017},
    Measured{"k-team@example.org", 9.5741, 10.0897},
};
constexpr qreal layoutLineHeight = 1.1172; // ascent and descent, in ems
// Hinting at the small sizes of the window moves a width by a little.
constexpr qreal hintingAllowance = 0.98;
// Large enough that hinting does not change the widths measured.
constexpr int measuringPixels = 1000;

// The installed families, foundries dropped ("URW Bookman [urw]"), in lower
// case: read once, for every font the windows make asks.
const QSet<QString> &installedFamilies()
{
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        for (const QString &family : QFontDatabase::families())
            names.insert(family.section(QStringLiteral(" ["), 0, 0).toLower());
        return names;
    }();
    return installed;
}

// Whether one of the faces asked for is installed, read off the list of
// installed families rather than by resolving a font: resolving loads a face
// at the screen's resolution as it is before any window is shown, which under
// Wayland is not yet the one the window draws at, so the face would be loaded
// twice.
bool anyInstalled(const QStringList &families)
{
    return std::any_of(families.begin(), families.end(),
                       [](const QString &family) { return installedFamilies().contains(family.toLower()); });
}

// How much a stand-in face must shrink so that every text is as narrow, and
// every line as low, as in the faces of the layout: 1 where it already is.
qreal fittingScale(const QFont &font)
{
    QFont probe(font);
    probe.setPixelSize(measuringPixels);
    const QFontMetricsF metrics(probe);
    const bool bold = font.weight() >= QFont::DemiBold;
    qreal widest = (metrics.ascent() + metrics.descent()) / measuringPixels / layoutLineHeight;
    for (const Measured &measured : measuredTexts) {
        const qreal ems = metrics.horizontalAdvance(QString::fromLatin1(measured.text)) / measuringPixels;
        widest = std::max(widest, ems / (bold ? measured.bold : measured.regular));
    }
    return widest > hintingAllowance ? hintingAllowance / widest : 1.0;
}

QFont make(const QStringList &families, qreal pointSize, Weight weight)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(weight == Weight::Bold ? QFont::Bold : QFont::Normal);
    // Where none of the faces asked for is installed, the desktop's sans-serif
    // stands in for them, at the size that keeps the layout's every text
    // inside its control.
    if (!anyInstalled(families))
        font.setPointSizeF(pointSize * fittingScale(font));
    return font;
}

} // namespace

QFont sansSerif(qreal pointSize, Weight weight)
{
    return make(layoutFaces(), pointSize, weight);
}

QFont arial(qreal pointSize, Weight weight)
{
    return make({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, pointSize, weight);
}

QFont windowDefault()
{
    return sansSerif(7.5);
}

} // namespace GameFonts
