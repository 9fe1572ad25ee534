#pragma once

#include <QColor>

#include "PaintColor.h"

// A colour as it leaves the colour editor: each component snapped, below
// 0.0001 to 0 and above 0.9999 to 1, so that a colour that went through
// 8-bit or 16-bit steps lands on the ends exactly.
inline PaintColor snappedPaintColor(const QColor& colour)
{
    auto snap = [](double v) { return v < 0.0001 ? 0.f : v > 0.9999 ? 1.f : float(v); };
    const QColor rgb = colour.toRgb();
    return PaintColor(snap(rgb.redF()), snap(rgb.greenF()), snap(rgb.blueF()), snap(rgb.alphaF()));
}
