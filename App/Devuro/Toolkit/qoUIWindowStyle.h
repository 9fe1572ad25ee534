#pragma once

#include "qoReferenceCount.h"

namespace qoUI {

// How the platform draws a window: the radii of its rounded corners, its
// opacity, and whether it lets mouse events through where it draws nothing.
// The platform reads it when it creates the platform window.
class WindowStyle : public qo::ReferenceCount
{
public:
    void setCornerRadii(int leftTop, int leftBottom, int rightTop, int rightBottom)
    {
        m_radii[0] = leftTop;
        m_radii[1] = leftBottom;
        m_radii[2] = rightTop;
        m_radii[3] = rightBottom;
    }
    int leftTopRadius() const { return m_radii[0]; }
    int leftBottomRadius() const { return m_radii[1]; }
    int rightTopRadius() const { return m_radii[2]; }
    int rightBottomRadius() const { return m_radii[3]; }

    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }

    // When false the platform window is told to take mouse events everywhere.
    bool ignoresMouseEvents() const { return m_ignoresMouseEvents; }
    void setIgnoresMouseEvents(bool ignores) { m_ignoresMouseEvents = ignores; }

private:
    int m_radii[4] = {0, 0, 0, 0}; // left-top, left-bottom, right-top, right-bottom
    float m_opacity = 1.0f;
    bool m_ignoresMouseEvents = true;
};

} // namespace qoUI
