#pragma once

#include "TimelineDrawing.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

namespace qoUI {
class MouseEvent;
}

// The gestures of the frame strip as a small machine: a press over a cell
// waits (PreDrag) until it is released, a click, or moves more than 8 units
// on either axis; from a header that starts a scrub, from a key frame's
// thumbnail a key-frame move.  The states act only through the Context,
// which the strip implements.
namespace DragState {

class State;

class Context
{
public:
    // The cell under the pointer, checking the strip's height; -1 for none.
    virtual int getHitItemIndex(const qoUI::MouseEvent& event, bool& inHeaderBar) = 0;
    virtual bool isKeyFrame(int item) = 0;
    // The cell the dragged one would land on, or -1.
    virtual int getDropTarget(int dragItem, const qoUI::MouseEvent& event, Timeline::DropMode& mode) = 0;
    virtual void dropItem(int from, int to, Timeline::DropMode mode) = 0;
    virtual void setCursorToThumbnail(int item) = 0;
    virtual void setCursorToHand() = 0;
    virtual void clearCursor() = 0;
    virtual void toggleDropAreaPreview(bool on) = 0;
    virtual void updateDropAreaPreview(int item, Timeline::DropMode mode) = 0;
    virtual void setMouseCapture(bool on) = 0;
    virtual void clickItem(int item) = 0;
    virtual void startScrub() = 0;
    virtual void scrubToItem(int item) = 0;
    virtual void endScrub() = 0;
    virtual bool canDropItem(int from, int to, Timeline::DropMode mode) = 0;
    virtual void setCursorToDont() = 0;

    // The machine's state; a state moves it on by storing the next one.
    void setState(State* next);
    State* state() const { return m_state.get(); }

protected:
    Context();
    ~Context();

private:
    qo::Reference<State> m_state;
};

class State : public qo::ReferenceCount
{
public:
    ~State() override;
    // Whether the event was consumed.
    virtual bool process(const qoUI::MouseEvent& event, Context* context) = 0;
};

class IdleState : public State
{
public:
    bool process(const qoUI::MouseEvent& event, Context* context) override;
};

class PreDragState : public State
{
public:
    PreDragState(int item, bool inHeaderBar, double x, double y);
    bool process(const qoUI::MouseEvent& event, Context* context) override;

private:
    int m_item;
    bool m_inHeaderBar;
    double m_x, m_y;
};

class DraggingState : public State
{
public:
    DraggingState(int item, bool scrub) : m_item(item), m_scrub(scrub) {}
    bool process(const qoUI::MouseEvent& event, Context* context) override;
    bool isScrub() const { return m_scrub; }

private:
    int m_item;
    bool m_scrub;
};

} // namespace DragState
