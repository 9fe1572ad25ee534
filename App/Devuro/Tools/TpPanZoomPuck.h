#pragma once

#include "TpPuck.h"
#include "qoReference.h"

class ilVQMemoryImg;
class TpPanZoomTool;

// The pan and zoom tool's puck: the inner disc zooms, the ring pans and,
// with canvas rotation on, the lower part of the inner disc (more than 17
// pixels below the centre) rotates.  Without rotation the "_2R" pictures
// are shown.
class TpPanZoomPuck : public TpPuck
{
public:
    static constexpr int kZoomArea = 1;
    static constexpr int kPanArea = 2;
    static constexpr int kRotateArea = 3;

    // owner (may be null) answers whether the cursor is over the tool ring.
    TpPanZoomPuck(const TpPanZoomTool* owner, bool hasRotateCanvas);
    ~TpPanZoomPuck() override;

    void setHasRotateCanvas(bool hasRotateCanvas);
    bool hasRotateCanvas() const { return m_hasRotateCanvas; }

    // Area 0 shows the outline alone; -1, 1, 2 and 3 their picture without
    // the outline; other areas change nothing.
    void draw(int area) override;
    void updateCurrentState() override;
    bool isCursorInZavedu() const override;
    void resetImages() override;

private:
    void loadImages();

    const TpPanZoomTool* m_owner;
    qo::Reference<ilVQMemoryImg> m_outline, m_zoom, m_pan, m_close, m_rotate;
    bool m_hasRotateCanvas;
};
