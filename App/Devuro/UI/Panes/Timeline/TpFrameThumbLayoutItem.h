#pragma once

#include "TimelineDrawing.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class ITimelinePanelDelegate;
class TpFrameThumbLayoutItemRep;

// One cell of the frame strip: a frame's header with its number over the
// frame's thumbnail.  It knows only its frame; whether that frame is a key
// frame, selected or current is asked of the delegate when it is drawn.
class TpFrameThumbLayoutItem : public qoUI::WindowLayout
{
public:
    TpFrameThumbLayoutItem(unsigned int frame, ITimelinePanelDelegate* delegate);
    ~TpFrameThumbLayoutItem() override;

    unsigned int getFrameIndex() const { return m_frame; }
    bool isKeyFrame() const;
    bool isSelected() const;
    // The frame just before this one is selected.
    bool isPrevFrameSelected() const;
    bool isCurrentKeyFrame() const;
    // A frame after the current key frame, up to the selection, that the
    // key frame's drawing extends to.
    bool isExpandedFrame() const;
    // Null when the frame has no image.
    qo::Reference<ilVQMemoryImg> getFrameThumbnail(int width, int height) const;

    // The strip's average cell width, which sizes the thumbnail.
    void setAvgWidth(int width) { m_avgWidth = width; }
    int getAvgWidth() const { return m_avgWidth; }
    void setDragMode(bool on) { m_dragMode = on; }
    bool isDragMode() const { return m_dragMode; }
    void setDropTarget(bool target, Timeline::DropMode mode);
    bool isDropTarget(Timeline::DropMode& mode) const;

    // Marks the cell for drawing again in the next update pass.
    void syncContent();
    // The selection the cell was last drawn with.
    bool wasSelected() const;
    TpFrameThumbLayoutItemRep* rep() const;

private:
    unsigned int m_frame;
    int m_avgWidth = 1;
    ITimelinePanelDelegate* m_delegate;
    bool m_dragMode = false;
    bool m_dropTarget = false;
    Timeline::DropMode m_dropMode = Timeline::DropOnto;
};
