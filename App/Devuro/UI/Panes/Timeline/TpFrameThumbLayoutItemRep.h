#pragma once

#include "TimelineDrawing.h"
#include "ilVQMemoryImg.h"
#include "qoUIWindowLayoutItemRep.h"

// Draws a frame cell into a memory image, bottom up: the thumbnail area, a
// separator row, and the header bar with the frame's number on top, with
// the selection, key-frame and drop markings in blue.  Sizes double on
// high-density screens.
class TpFrameThumbLayoutItemRep : public qoUI::WindowLayoutItemRep
{
public:
    TpFrameThumbLayoutItemRep();
    ~TpFrameThumbLayoutItemRep() override;

    // In pixels of the current density: 22, or 44 on high-density screens.
    static int GetHeaderBarHeight();

    void setNeedsUpdate() { markDirty(); }
    bool wasSelected() const { return m_wasSelected; }
    // Draws again only when marked; the item must be a frame cell.
    void update(const qoUI::WindowLayoutItem* item) override;

    void drawHeader(bool selected, bool keyFrame, bool expanded, bool currentKeyFrame, bool prevFrameSelected,
                    unsigned int frameIndex);
    void drawThumbnail(bool selected, ilVQMemoryImg* thumbnail, bool dragMode, bool dropTarget,
                       Timeline::DropMode mode);

private:
    qo::Reference<qoUI::Image> m_pixels;
    bool m_wasSelected = false;
};
