// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Klimbo! developers
#include "DamageBursts.h"

#include <algorithm>

namespace {

// Shared edges count as inside, so a rectangle lies inside its equal.
bool inside(const Rect &inner, const Rect &outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
           && inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

std::vector<Rect> repeatedRects(const std::vector<Damage> &damage)
{
    struct Seen {
        Rect area;
        int repaints = 0;
        int lastRepaint = -1;
    };
    std::vector<Seen> seen;
    // Repaints are numbered by the gaps between neighbouring reports, so these must come in order
    // of arrival. One area reported at 0, 1000 and 50000 us falls in repaints 0, 0 and 1, counts
    // twice and is returned.
    int repaint = 0;
    for (std::size_t index = 0; index < damage.size(); ++index) {
        if (index > 0 && damage[index].atUs - damage[index - 1].atUs >= repaintGapUs)
            ++repaint;
        auto found = std::find_if(seen.begin(), seen.end(),
                                  [&](const Seen &one) { return one.area == damage[index].area; });
        if (found == seen.end())
            found = seen.insert(seen.end(), {damage[index].area});
        if (found->lastRepaint != repaint) {
            ++found->repaints;
            found->lastRepaint = repaint;
        }
    }
    std::vector<Rect> rects;
    for (const Seen &one : seen)
        if (one.repaints >= 2)
            rects.push_back(one.area);
    return rects;
}

PressDamage splitPress(double pressedAtUs, const std::vector<Damage> &drawn, const std::vector<Rect> &ignored)
{
    PressDamage result;
    bool own = true;
    double previousUs = 0;
    for (const Damage &one : drawn) {
        // Skipped before previousUs is touched, so an ignored rectangle can neither bridge two
        // repaints nor start one.
        if (std::any_of(ignored.begin(), ignored.end(), [&](const Rect &rect) { return inside(one.area, rect); }))
            continue;
        const bool first = result.ownRects == 0;
        // The first rectangle kept opens the press's own repaint, however late it comes. Pressed
        // at 1000 us with reports at 5000, 6000 and 40000, ownLastUs ends at 5000 and the last
        // report makes one later repaint of one rectangle.
        if (!first && one.atUs - previousUs >= repaintGapUs) {
            own = false;
            ++result.laterRepaints;
        }
        previousUs = one.atUs;
        if (own) {
            ++result.ownRects;
            result.ownLastUs = one.atUs - pressedAtUs;
        } else {
            ++result.laterRects;
        }
    }
    return result;
}
