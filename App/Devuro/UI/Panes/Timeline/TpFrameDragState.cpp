/*
 * Runs a mouse gesture by replacing one state object with the next, each handed what it needs
 * through its constructor: the pressed cell, whether the press was in the header, and the press
 * point. The context keeps the current state by reference, and a state calls setState from inside
 * its own process, so the caller of process must hold a reference of its own until it returns. A
 * drag ends by storing an idle state and releasing the capture taken at its start.
 */
#include "TpFrameDragState.h"

#include <cmath>

#include "qoUIMouseEvent.h"

namespace DragState {

namespace {

constexpr double kDragThreshold = 8;

bool leftHeld(const qoUI::MouseEvent& event)
{
    // An exact comparison: any other value of getButtons, not only 0, ends a running drag.
    return event.getButtons() == qoUI::MouseEvent::kLeftButton;
}

bool isPress(const qoUI::MouseEvent& event)
{
    return event.buttonPressed() == qoUI::MouseEvent::kLeftButton && event.isInitialPress();
}

} // namespace

Context::Context() : m_state(new IdleState()) {}

Context::~Context() = default;

void Context::setState(State* next)
{
    m_state = next;
}

State::~State() = default;

bool IdleState::process(const qoUI::MouseEvent& event, Context* context)
{
    bool inHeaderBar = false;
    const int hit = context->getHitItemIndex(event, inHeaderBar);
    if (event.getButtons() == 0 && hit >= 0) {
        if (context->isKeyFrame(hit))
            context->setCursorToHand();
        else
            context->clearCursor();
    }
    if (!isPress(event) || hit < 0)
        return false;
    const qoLinear::Point2& at = event.getLocalXY();
    context->setState(new PreDragState(hit, inHeaderBar, at.x, at.y));
    return true;
}

PreDragState::PreDragState(int item, bool inHeaderBar, double x, double y)
    : m_item(item), m_inHeaderBar(inHeaderBar), m_x(x), m_y(y)
{
}

bool PreDragState::process(const qoUI::MouseEvent& event, Context* context)
{
    const qoLinear::Point2& at = event.getLocalXY();
    // Measured from the press point, not from the last event: a press at x 100 released at 108 is
    // still a click, at 109 it is not.
    const bool moved = std::fabs(at.x - m_x) > kDragThreshold || std::fabs(at.y - m_y) > kDragThreshold;
    const int item = m_item;
    if (event.isFinalRelease()) {
        context->setState(new IdleState());
        if (!moved)
            context->clickItem(item);
        return true;
    }
    if (!moved)
        return true;
    // A press below the header of a cell that is no key frame starts nothing; this state then
    // stays until the final release.
    if (m_inHeaderBar) {
        context->setState(new DraggingState(item, true));
        context->setMouseCapture(true);
        context->startScrub();
    } else if (context->isKeyFrame(item)) {
        context->setState(new DraggingState(item, false));
        context->setCursorToThumbnail(item);
        context->toggleDropAreaPreview(true);
        context->setMouseCapture(true);
    }
    return true;
}

bool DraggingState::process(const qoUI::MouseEvent& event, Context* context)
{
    Timeline::DropMode mode = Timeline::DropOnto;
    const int item = m_item;
    const int target = context->getDropTarget(item, event, mode);
    if (m_scrub) {
        if (!leftHeld(event)) {
            context->setState(new IdleState());
            context->setMouseCapture(false);
            context->endScrub();
        } else if (target >= 0) {
            context->scrubToItem(target);
        }
        return true;
    }
    if (leftHeld(event)) {
        if (target != -1 && !context->canDropItem(item, target, mode))
            context->setCursorToDont();
        else
            context->setCursorToThumbnail(item);
        context->updateDropAreaPreview(target, mode);
        return true;
    }
    // A release over no target still takes down the preview, cursor and capture; only the drop is
    // skipped.
    context->setState(new IdleState());
    context->toggleDropAreaPreview(false);
    context->clearCursor();
    context->setMouseCapture(false);
    if (target >= 0)
        context->dropItem(item, target, mode);
    return true;
}

} // namespace DragState
