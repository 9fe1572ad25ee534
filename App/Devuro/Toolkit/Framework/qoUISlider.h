#pragma once

#include "qoLinearVector2.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIWindowLayout.h"

namespace qoUI {

class Image;
class MouseEvent;
class WindowUpdateContext;

// A slider: a layout holding a track (the line) and a thumb (the mark) that
// maps the thumb's place along the line to a whole tick in a range, in
// steps.  A press on the line jumps the thumb there; a drag moves it, and
// keeps the pointer until the release even outside the slider.  It reports
// presses, the final release and new ticks through its signals, and draws
// itself in the update pass, with colours or images.  Its placement kind is
// its orientation; the minimum is at the left, or at the bottom.
//
// Sizes and positions are known only after a layout and an update pass;
// until then the operations that need them do nothing and answer false.  A
// range of one value, or a line no longer than its mark, leaves the mark at
// the line's start and maps every point to the minimum.
class Slider : public WindowLayout
{
public:
    Slider(const qoString::CString& name, EPlacementKind kind);
    ~Slider() override;

    // The bounds in either order; a step below 1 counts as 1.  The tick is
    // not held to the new range here.
    void setRange(int a, int b, int step);
    // Reduced to a multiple of the step and held to the range; no signal.
    void setTickPosition(int tick);
    void setDirty(bool dirty) { m_dirty = dirty; }
    // The mark's offset along the line at the last placing.
    int getMarkMargin() const { return m_markOffset; }
    // Made on first use.
    WindowLayout* line();
    WindowLayoutItem* mark();
    // Shown at half opacity while the line is disabled.
    void setLineImage(Image* image);
    void setMarkImages(Image* normal, Image* over, Image* pressed, Image* disabled);
    // True shows the slider disabled.
    void enable(bool disabled);
    // Added to every computed mark offset.
    void setMarkPosOffset(int offset) { m_markPosOffset = offset; }

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int step() const { return m_step; }
    int tickPosition() const { return m_tick; }
    bool isDirty() const { return m_dirty; }
    WindowLayoutItem* hotItem() const { return m_hot; }

    // Plain colours, then doAutoFit.
    virtual void defaultInit();
    // The line 16 thick across the middle, 1 shorter than the slider at each
    // end, and the mark's size; then update.
    virtual void doAutoFit();
    // Places the mark when something changed.
    virtual void update();
    virtual void updateMarkPosition();
    // The part under the event; during a drag the hot item.
    virtual WindowLayoutItem* hitMe(MouseEvent* event);
    using WindowLayoutItem::hitMe;
    // The hot item becomes item when it is a part of the slider; false for
    // an item that is not, and for none when there was none.
    virtual bool handleHit(WindowLayoutItem* item, bool buttonDown);
    // Unless the mark is disabled.
    virtual void setMarkState(WindowLayoutItemRep::EState state);
    // A point of the root into the slider's parent's space; false before an
    // update pass told where the parent is.
    virtual bool toLayout(qoLinear::Point2& point) const;
    // The tick under the event; false while positions are not known.
    bool mapToTickPos(MouseEvent& event, int& tick);
    // The tick at a point of the line's own space.
    bool mapToTickPos(int x, int y, int& tick);

    bool onMouseEvent(MouseEvent& event) override;
    bool onEnter() override;
    bool onLeave() override;
    // Records where the parent is, places the mark and draws the slider,
    // its line and its mark.
    bool onUpdate(WindowUpdateContext* ctx) override;

    // True at a press, false at the final release.
    qoRTB::Signal2Args<Slider*, bool> pressed;
    qoRTB::Signal2Args<Slider*, int> valueChanged;

protected:
    // Draws one part whole when any of it is to be redrawn.
    bool handleUpdateItem(WindowUpdateContext* ctx, WindowLayoutItem* item);
    virtual WindowLayout* createLine();
    virtual WindowLayoutItem* createMark();
    // The mark's room to move along the line; 0 or less when it has none.
    int travel();
    bool isVertical() const { return placementKind() == kVertical; }
    bool isPart(const WindowLayoutItem* item) const;
    // The tick reduced to the step and held to the range.
    int held(int tick) const;

private:
    class LineLayout;
    class MarkLayoutItem;
    class LineRep;
    class MarkRep;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_step = 1;
    int m_tick = 100;
    WindowLayoutItem* m_hot = nullptr; // the slider or one of its parts
    qo::Reference<WindowLayout> m_line;
    qo::Reference<WindowLayoutItem> m_mark;
    qoLinear::Point2 m_parentPos;
    bool m_parentPosValid = false;
    bool m_dirty = true;
    int m_markOffset = 0;
    int m_markPosOffset = 0;
};

} // namespace qoUI
