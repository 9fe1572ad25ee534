/*
 * Widens a box by replacing a corner only where the other box reaches past it, so a box inside
 * changes nothing.
 */
#include "ZizePoint.h"

#include <algorithm>

namespace Zize {

void BindingRectangle::widen(const BindingRectangle& other)
{
    const double ax = other.minX(), ay = other.minY();
    const double bx = other.maxX(), by = other.maxY();
    if (ax < minX() || ay < minY())
        m_min = corner(std::min(ax, minX()), std::min(ay, minY()));
    if (bx > maxX() || by > maxY())
        m_max = corner(std::max(bx, maxX()), std::max(by, maxY()));
}

} // namespace Zize
