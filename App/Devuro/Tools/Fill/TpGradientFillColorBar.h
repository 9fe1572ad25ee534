#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// The gradient's bar from its start to its end on the canvas: a dotted line
// in a picture of the view's size, a plain teal one while hovered or
// pressed.  Counted; main thread only.
class TpGradientFillColorBar : public qo::ReferenceCount
{
public:
    enum Highlight : int { kNormal = 0, kHovered = 1, kPressed = 2 };

    TpGradientFillColorBar() = default;
    ~TpGradientFillColorBar() override;
    TpGradientFillColorBar(const TpGradientFillColorBar&) = delete;
    TpGradientFillColorBar& operator=(const TpGradientFillColorBar&) = delete;

    // Screen pixels.
    void setPoints(float startX, float startY, float endX, float endY);
    void setHighlight(int highlight) { m_highlight = highlight; }
    int highlight() const { return m_highlight; }
    // Draws the bar anew and shows it on the canvas, redrawing only about
    // its ends once it is there.
    void update(bool redraw);
    // Within 10 pixels of the line, strictly between its ends.
    bool hitTest(float x, float y) const;

    ilVQMemoryImg* image() const { return m_image.get(); }
    void* overlay() const { return m_overlay; }

private:
    void render();

    qo::Reference<ilVQMemoryImg> m_image;
    int m_highlight = kNormal;
    float m_start[3] = {0, 0, 0};
    float m_end[3] = {0, 0, 0};
    void* m_overlay = nullptr;
};
