// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#pragma once

#include <QRgb>

#include <algorithm>
#include <cmath>

// Relative luminance of a colour, from which the contrast between two
// colours is judged as the usual readability formula judges it.
inline double luminance(QRgb pixel)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

// The contrast between two luminances: 1 for none, 21 for black on white.
inline double contrastRatio(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline double contrast(QRgb a, QRgb b)
{
    return contrastRatio(luminance(a), luminance(b));
}
