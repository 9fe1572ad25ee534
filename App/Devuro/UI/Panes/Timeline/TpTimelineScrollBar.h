#pragma once

#include "qoReference.h"
#include "qoUIWindowLayout.h"

class ITimelineScrollBarDelegate;
class TpHorizontalPanel;
class TpTimelineScrollBarBodyRep;

// The range bar over all frames of a flipbook: a thumb whose left and right
// handles mark the first and last frame of the playback range.  Dragging a
// handle moves one end, dragging the body moves the range keeping its
// length, and a press on the bare track pages by the range's length.  Every
// change is offered to the delegate first; the bar only keeps its numbers.
// A bar too narrow for its handles, or over no frames, shows the thumb over
// the whole track and ignores drags and pages.
class TpTimelineScrollBar : public qoUI::WindowLayout
{
public:
    enum EPart : int { kNone = -1, kLeftHandle = 0, kRightHandle = 1, kBody = 2 };
    static constexpr int kHeight = 16;
    static constexpr int kHandleWidth = 12;
    static constexpr int kBodyMinWidth = 80;

    TpTimelineScrollBar(ITimelineScrollBarDelegate* delegate, TpHorizontalPanel* panel);
    ~TpTimelineScrollBar() override;

    void setWidth(unsigned int width);
    void setTotalNumber(unsigned int total) { m_total = total; }
    void setStartNumber(unsigned int start);
    void setEndNumber(unsigned int end);
    unsigned int totalNumber() const { return m_total; }
    int startNumber() const { return m_start; }
    int endNumber() const { return m_end; }

    // The width of one frame on the track; 0 when the track has no room or
    // no frames.
    double trackUnit() const;
    // Sizes the body and places the handles for the numbers, then redraws.
    void updateLayout();

    bool onMouseEvent(qoUI::MouseEvent& event) override;
    // A drag step of the part being dragged, to the pointer's local x.
    void doDrag(int x);
    // A press on the bare track at local x pages back or forward.
    void doPageMove(int x);

    qoUI::WindowLayoutItem* leftHandle() const { return m_leftHandle.get(); }
    qoUI::WindowLayoutItem* rightHandle() const { return m_rightHandle.get(); }
    qoUI::WindowLayoutItem* body() const { return m_body.get(); }
    TpTimelineScrollBarBodyRep* bodyRep() const;
    int dragPart() const { return m_dragPart; }

private:
    void init();
    void setPartsState(int state);
    void redraw();
    void endDrag();

    ITimelineScrollBarDelegate* m_delegate;
    TpHorizontalPanel* m_panel;
    qo::Reference<qoUI::WindowLayoutItem> m_leftHandle;
    qo::Reference<qoUI::WindowLayoutItem> m_rightHandle;
    qo::Reference<qoUI::WindowLayoutItem> m_body;
    unsigned int m_total = 100;
    int m_start = 1;
    int m_end = 2;
    int m_dragPart = kNone;
    int m_dragOrigin = 0;
    int m_startAtDrag = 1;
    int m_endAtDrag = 2;
};
