#pragma once

#include "TpFrameDragState.h"
#include "qoReference.h"
#include "qoUICursor.h"
#include "qoUIWindowLayout.h"
#include "qoVector.h"

class ITimelinePanelDelegate;
class TpFrameThumbLayoutItem;
class TpHorizontalPanel;

// The row of frame cells under the timeline's range bar: one cell per frame
// of the playback range, cell i for frame start + i, at least 20 units each
// (a narrower strip shows none).  A click selects a frame, a drag from a
// header scrubs, and a drag from a key frame's thumbnail moves the key
// frame before, after or onto another frame, previewing where it lands.
// Everything it shows or changes goes through the delegate.
class TpFrameThumbsBarLayout : public qoUI::WindowLayout, private DragState::Context
{
public:
    static constexpr int kMinItemWidth = 20;
    // Where a header begins, in units from the cell's top.
    static constexpr int kHeaderBarHeight = 22;

    TpFrameThumbsBarLayout(ITimelinePanelDelegate* delegate, TpHorizontalPanel* pane);
    ~TpFrameThumbsBarLayout() override;

    // Makes the cells again for the playback range and the strip's width.
    void syncFramesLayout();
    // The frame's cell, when it shows, is drawn again; at once when redraw.
    void syncFrameData(unsigned int frame, bool redraw);
    // Draws again the cells whose look depends on the selection.
    void syncSelectedFrame();

    bool onMouseEvent(qoUI::MouseEvent& event) override;

    // The cell at the event's x, or -1; position gets the cell position as
    // a fraction of cells, also when the pointer is beside the strip.
    int _getHitItemIndex(const qoUI::MouseEvent& event, bool& inHeaderBar, bool checkVertical, float* position);

    const qo::vector<qo::Reference<TpFrameThumbLayoutItem>>& cells() const { return m_items; }
    qoUI::Cursor* dragCursor() const { return m_dragCursor.get(); }
    bool isDropPreview() const { return m_dropPreview; }
    DragState::State* dragState() const { return state(); }

private:
    // The playback range's length; 0 when its end lies below its start.
    long long frameCount() const;
    unsigned int start() const;
    void _createSubLayouts(int count, float itemWidth);
    void setPaneCursor(qoUI::Cursor::ECursorKind kind);

    // ---- DragState::Context --------------------------------------------------
    int getHitItemIndex(const qoUI::MouseEvent& event, bool& inHeaderBar) override;
    bool isKeyFrame(int item) override;
    int getDropTarget(int dragItem, const qoUI::MouseEvent& event, Timeline::DropMode& mode) override;
    void dropItem(int from, int to, Timeline::DropMode mode) override;
    void setCursorToThumbnail(int item) override;
    void setCursorToHand() override;
    void clearCursor() override;
    void toggleDropAreaPreview(bool on) override;
    void updateDropAreaPreview(int item, Timeline::DropMode mode) override;
    void setMouseCapture(bool on) override;
    void clickItem(int item) override;
    void startScrub() override;
    void scrubToItem(int item) override;
    void endScrub() override;
    bool canDropItem(int from, int to, Timeline::DropMode mode) override;
    void setCursorToDont() override;

    ITimelinePanelDelegate* m_delegate;
    TpHorizontalPanel* m_pane;
    qo::vector<qo::Reference<TpFrameThumbLayoutItem>> m_items;
    qo::Reference<qoUI::Cursor> m_dragCursor;
    bool m_dropPreview = false;
    int m_dropIndex = -1;
    Timeline::DropMode m_dropMode = Timeline::DropOnto;
    unsigned int m_lastKeyFrame = 0;
    unsigned int m_lastSelectedFrame = 0;
};
