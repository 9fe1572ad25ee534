#pragma once

#include "qoMarkRender.h"

class QPainter;

// Draws a menu's items with a painter whose device is the menu's view.  The
// offsets are the menu centre in the view, y upwards; the flip to the
// device's downward y happens here and only here.
class qoCocoaMarkRender : public qoMarkRender
{
public:
    qoCocoaMarkRender(QPainter& painter, float xOffset, float yOffset, float viewHeight);

    // Bottom-left corner at (x, y) from the centre; the high-density picture
    // on a device of ratio 2 or more when there is one.
    void drawImage(const qoMarkImagePair& image, float x, float y) override;
    void drawLine(float, float, float, float) override {}
    void drawBox(float, float, float, float) override {}
    void drawDefaultMenuCenter(bool) override {}
    void drawTextItem(const qoMarkItem&, float, float) override {}
    void drawOptionBox(float, float, float, int) override {}
    void offset(float, float) override {}

    float xOffset() const { return m_xOffset; }
    float yOffset() const { return m_yOffset; }
    float viewHeight() const { return m_viewHeight; }
    QPainter& painter() { return m_painter; }
    // The device's y of a view y (both measured from the view's edge).
    float deviceY(float viewY) const { return m_viewHeight - viewY; }

private:
    QPainter& m_painter;
    float m_xOffset;
    float m_yOffset;
    float m_viewHeight;
};
