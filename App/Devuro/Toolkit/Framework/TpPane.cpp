/*
 * Places a pane, tracks the layout item under the pointer, and turns presses and drags into
 * closing, moving and docking. A pointer event first updates m_hoverItem by hit test, then goes to
 * handleMove, and reaches the press, release and move handlers only when no grip took it. That
 * order matters because both the grip drag and the close button act on m_hoverItem rather than on
 * the event's position. A drag only computes an offset: the controller sets the new frame, while
 * positionPane sets the default one directly.
 */
#include "TpPane.h"

#include <cassert>
#include <cmath>

#include "TpPaneController.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneUtil.h"
#include "qoLinearTolerance.h"
#include "qoResourceManager.h"
#include "qoUICursor.h"
#include "qoUIDockAttribute.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowLayoutItem.h"
#include "qoUIWindowPosDockAlg.h"
#include "qoUIWindowRootLayout.h"

namespace {

constexpr int kCloseButtonSide = 13;

void setCursorOfKind(qoUI::Cursor::ECursorKind kind)
{
    if (qoUI::Factory* factory = qoUI::Factory::getInstance())
        if (qoUI::Cursor* cursor = factory->createCursor(kind))
            cursor->set();
}

// Both axes must be below the tolerance, so a drag along one axis alone still counts as movement.
bool negligible(double dx, double dy)
{
    return std::fabs(dx) < qoLinear::epsilonTol && std::fabs(dy) < qoLinear::epsilonTol;
}

// Neither the initial press nor the final release, with a button held.
bool isDrag(const qoUI::MouseEvent& event)
{
    return event.isButtonDown() && !event.isInitialPress() && !event.isFinalRelease();
}

} // namespace

TpPane::TpPane() = default;

TpPane::~TpPane() = default;

// True tells the caller to go on and do the work itself; the call is not run here. Without a
// factory there is nowhere to post to, so true is answered on whatever thread asked.
bool TpPane::onGuiThreadOrPost(std::function<void(TpPane&)> call)
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    if (!factory || factory->onGuiThread())
        return true;
    // The lambda carries the raw pane pointer beside a weak copy of m_alive and dereferences the
    // pointer only after the lock succeeds. m_alive goes away with the pane, so a call still
    // queued by then does nothing.
    std::weak_ptr<int> alive = m_alive;
    TpPane* pane = this;
    factory->postToGuiThread([alive, pane, call = std::move(call)] {
        if (alive.lock())
            call(*pane);
    });
    return false;
}

void TpPane::assertGuiThread()
{
    assert(!qoUI::Factory::getInstance() || qoUI::Factory::getInstance()->onGuiThread());
}

void TpPane::onInit()
{
    assertGuiThread();
    // This comes before the early return, so a background colour set between two realizations
    // takes effect at the second.
    rootLayout()->itemRep()->setColor(m_backgroundColor.get());
    // An existing close button marks the setup as done. Without this return a second realization
    // would add the docking algorithm and both callbacks again, and one dock change would be
    // handled twice.
    if (m_closeButton)
        return;
    m_closeButton = new qoUI::WindowLayoutItem("Pane.closeButton");
    m_closeButton->setSize(kCloseButtonSide, kCloseButtonSide);
    m_closeButton->setTip(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(L"Close")));
    qo::Reference<TpPaneGenericItemRep> rep(
        new TpPaneGenericItemRep("TpPaneClose", qoString::IString(L"pane_close.png"),
                                 qoString::IString(L"pane_close_over.png"), qoString::IString(L"pane_close_over.png"),
                                 qoString::IString(L"pane_close.png")));
    m_closeButton->setItemRep(rep.get());
    // This algorithm serves the user's drags, which ask the window's algorithms for permission in
    // handleMove; positionPane makes a separate one for its forced dock.
    posAlgs().add(new qoUI::WindowPosDockAlg());
    if (qoUI::Factory* factory = qoUI::Factory::getInstance())
        setParent(factory->fakeMainWindow());
    dockToTargets()->sigDockChanged.addCallback(
        new qoRTB::Function2ArgsMember<qoUI::DockAttribute*, bool, TpPane>(this, &TpPane::onHandleDocked),
        signalClient());
    sigScaleFactorChanged.addCallback(
        new qoRTB::Function2ArgsMember<qoUI::Window*, float, TpPane>(this, &TpPane::onWindowScaleFactorChanged),
        signalClient());
}

void TpPane::onWindowCreated(qoUI::Window*)
{
    positionPane();
}

bool TpPane::positionPane()
{
    assertGuiThread();
    if (!isRealized())
        return false;
    const int dockPosition = getDefaultDockPos();
    qoUI::Rectangle frame;
    if (getDefaultFrame(frame)) {
        setFrame(frame);
    } else {
        // Only the corner changes here: a pane of 300 x 200 with the default position (0, 0) gets
        // the frame (0, 0, 300, 200).
        qoLinear::Point2 at;
        getDefaultPosition(at);
        const qoUI::Rectangle now = getFrame();
        setFrame(qoUI::Rectangle(at.x, at.y, now.width(), now.height()));
    }
    // The base getDefaultDockPos answers 0, which falls outside the range and skips docking. The
    // frame is set first, so that docking acts on the pane at its default place.
    if (dockPosition >= 1 && dockPosition <= 255) {
        qo::Reference<qoUI::WindowPosDockAlg> docking(new qoUI::WindowPosDockAlg());
        docking->forceDockTo(this, getDefaultDockTarget(), qoUI::DockAttribute::EDockKind(getDefaultDockKind()),
                             dockPosition);
    }
    return true;
}

bool TpPane::getDefaultPosition(qoLinear::Point2& out) const
{
    out = qoLinear::Point2(0, 0);
    return true;
}

bool TpPane::getDefaultFrame(qoUI::Rectangle&) const
{
    return false;
}

int TpPane::getDefaultDockPos() const
{
    return 0;
}

int TpPane::getDefaultDockKind() const
{
    return 0;
}

qoUI::Window* TpPane::getDefaultDockTarget() const
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    return factory ? factory->fakeMainWindow() : nullptr;
}

int TpPane::getDockPos(qoUI::Window* target) const
{
    const qoUI::DockAttribute* dock = dockToTargets()->findDockAttribute(target);
    return dock ? dock->position() : 0;
}

// The tolerance absorbs float rounding: 2.0004 counts as high density, while 1.5 and 3 do not.
bool TpPane::resHDMode() const
{
    return std::fabs(scaleFactor() - 2.0f) < 0.001f;
}

bool TpPane::isFloating() const
{
    return dockToTargets()->numTargets() == 0;
}

// ---- the pointer -------------------------------------------------------------

bool TpPane::onMouseEvent(qoUI::MouseEvent& event)
{
    assertGuiThread();
    // The arrow is restored before the hit test and the move, so that handleMove can still replace
    // it with the hand when the pointer is on a grip. With a button down the cursor is left alone.
    if (!event.isInitialPress() && !event.isFinalRelease() && !event.isButtonDown())
        setCursorOfKind(qoUI::Cursor::kArrow);
    // The result is ignored: the call is made for its effect on m_hoverItem, which handleMove and
    // handlePressCloseButton read next.
    handleHit(event);
    if (handleMove(event))
        return true;
    return handleMouseEvent(event);
}

bool TpPane::handleMouseEvent(qoUI::MouseEvent& event)
{
    // A double click is looked for only within an initial press, and by default it is handled as a
    // plain press, so it also closes the pane on the close button.
    if (event.isInitialPress())
        return event.isDoubleClick() ? handleDoubleClick(event) : handleMousePress(event);
    if (event.isFinalRelease())
        return handleMouseRelease(event);
    return handleMouseMove(event, event.isButtonDown());
}

bool TpPane::handleMousePress(qoUI::MouseEvent& event)
{
    return handlePressCloseButton(event);
}

bool TpPane::handleDoubleClick(qoUI::MouseEvent& event)
{
    return handleMousePress(event);
}

bool TpPane::handleMouseRelease(qoUI::MouseEvent&)
{
    return false;
}

bool TpPane::handleMouseMove(qoUI::MouseEvent&, bool)
{
    return false;
}

bool TpPane::handleMouseWheel(qoUI::WheelEvent&)
{
    return false;
}

bool TpPane::onWheelEvent(qoUI::WheelEvent& event)
{
    assertGuiThread();
    return handleMouseWheel(event);
}

void TpPane::setCursor(qoUI::Cursor* cursor)
{
    m_cursor = cursor;
}

bool TpPane::onCursorUpdate()
{
    assertGuiThread();
    if (!m_cursor)
        return false;
    m_cursor->set();
    return true;
}

bool TpPane::onEnter()
{
    assertGuiThread();
    // Hover starts empty on entry, so the first hit test has no old item to send a leave to.
    m_hoverItem = nullptr;
    return true;
}

bool TpPane::onLeave()
{
    assertGuiThread();
    // A subclass may hover items that are neither grips nor the close button; when the leave
    // handler declines such an item, its rep is returned to normal here. The null event counts as
    // no button held.
    if (!handleHitLeaveItem(nullptr, m_hoverItem))
        defaultHitProc(nullptr, m_hoverItem, false);
    m_hoverItem = nullptr;
    return true;
}

bool TpPane::handleHit(qoUI::MouseEvent& event)
{
    if (event.isFinalRelease())
        return false;
    // Skipping drags keeps m_hoverItem on the grip that was pressed, even when the pointer slips
    // off it, so the move goes on until the release.
    if (isDrag(event) && !m_hitTestOnDrag)
        return false;
    return handleHit(event, hit(event.getLocalXY()));
}

bool TpPane::handleHit(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    // The same item with a rep goes on, because its state may still have to change: a press on the
    // close button already hovered turns it from over to pressed.
    if (item == m_hoverItem && (!item || !item->itemRep()))
        return true;
    bool result = true;
    if (m_hoverItem && m_hoverItem != item) {
        if (handleHitLeaveItem(&event, m_hoverItem))
            m_hoverItem = nullptr;
        else
            result = false;
    }
    // A null or declined item is not stored. When the old item has left, m_hoverItem then stays
    // null; when it refused to leave, it stays the hover item.
    if (handleHitOverOnItem(event, item))
        m_hoverItem = item;
    else
        result = false;
    return result;
}

bool TpPane::defaultHitProc(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over)
{
    qoUI::WindowLayoutItemRep* rep = item ? item->itemRep() : nullptr;
    if (!rep)
        return true;
    using State = qoUI::WindowLayoutItemRep;
    const bool pressed = event && event->isButtonDown();
    State::EState next;
    if (over) {
        // Once pressed, a rep stays so while the pointer moves over it, instead of falling back to
        // over.
        if (rep->state() == State::kPressed || rep->disabled())
            return true;
        next = pressed ? State::kPressed : State::kOver;
    } else {
        // Leaving never enables a disabled item.
        if (rep->disabled() || (!pressed && rep->state() != State::kOver))
            return true;
        next = State::kNormal;
    }
    // An unchanged state returns before updateItem, so pointer moves within one item cause no
    // redraws.
    if (rep->state() == next)
        return true;
    rep->setState(next);
    updateItem(item, true, false);
    return true;
}

bool TpPane::handleHitMoveGrip(qoUI::MouseEvent*, qoUI::WindowLayoutItem* item, bool over)
{
    const bool grip = isMoveGrip(item);
    // The close button passes this test but still gets false at the end, which sends it on to
    // handleHitCloseButton. Other items stop here.
    if (!grip && (!item || item != m_closeButton.get()))
        return false;
    if (grip && m_closeButton) {
        const bool wanted = over || isFloating();
        if (wanted != m_closeButton->isVisible()) {
            m_closeButton->setVisible(wanted);
            updateItem(item, true, false);
        }
    }
    return grip;
}

bool TpPane::handleHitCloseButton(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over)
{
    if (!item || item != m_closeButton.get())
        return false;
    // On a docked pane the button shows only while hovered. Keeping it visible here matters when
    // the pointer goes from the grip to the button, since leaving the grip has just hidden it.
    const bool wanted = over || isFloating();
    if (wanted != m_closeButton->isVisible())
        m_closeButton->setVisible(wanted);
    defaultHitProc(event, item, over);
    return true;
}

bool TpPane::handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    return item && (handleHitMoveGrip(&event, item, true) || handleHitCloseButton(&event, item, true));
}

bool TpPane::handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item)
{
    if (!item || handleHitMoveGrip(event, item, false))
        return true;
    return handleHitCloseButton(event, item, false);
}

bool TpPane::isMoveGrip(qoUI::WindowLayoutItem*)
{
    return false;
}

bool TpPane::handlePressCloseButton(qoUI::MouseEvent&)
{
    if (!m_hoverItem || m_hoverItem != m_closeButton.get())
        return false;
    // The press is consumed even though nobody can close the pane, so it does not pass on as a
    // click on something else.
    if (!m_controller)
        return true;
    // The hit test of this same press has set the rep to pressed. State, visibility and hover are
    // all reset before onClose, so that the pane does not reappear with a pressed button.
    if (qoUI::WindowLayoutItemRep* rep = m_closeButton->itemRep())
        rep->setState(qoUI::WindowLayoutItemRep::kNormal);
    m_closeButton->setVisible(isFloating());
    updateItem(m_closeButton.get(), true, false);
    m_hoverItem = nullptr;
    m_controller->onClose();
    return true;
}

bool TpPane::handleMove(qoUI::MouseEvent& event)
{
    if (!m_controller || !isMoveGrip(m_hoverItem))
        return false;
    setCursorOfKind(qoUI::Cursor::kPointHand);
    const qoLinear::Point2& screen = event.getScreenXY();
    if (event.isInitialPress()) {
        // Every drag of the move arrives at once, none coalesced.
        m_savedDefer = deferEnabled();
        enableDefer(false);
        m_lastMovePoint = screen;
        m_pressLocalPoint = event.getLocalXY();
        return true;
    }
    // The hit test ignores a final release, so m_hoverItem is still the grip and the deferral
    // saved at the press is restored here.
    if (event.isFinalRelease()) {
        enableDefer(m_savedDefer);
        return true;
    }
    // Plain hovering over a grip, or a drag with further buttons held, is consumed without moving
    // the pane.
    if (!event.isButtonDown() || event.getButtons() != qoUI::MouseEvent::kLeftButton)
        return true;

    const double askedX = screen.x - m_lastMovePoint.x, askedY = screen.y - m_lastMovePoint.y;
    double dx = askedX, dy = askedY;
    // allowMove may change dx and dy, for instance to snap, which is why the requested offsets are
    // kept apart for comparison.
    if (!allowMove(dx, dy) || negligible(dx, dy))
        return true;
    double wantedX = askedX, wantedY = askedY;
    // The pane may have left the pointer (a snap, a refused move): measure
    // from the frame to where the pointer holds it.
    const qoUI::Rectangle frame = getFrame();
    // The frame corner that would keep the pressed point under the pointer. Pressed at local (20,
    // 10) and now at screen (510, 300), the corner belongs at (490, 290); with the frame at (480,
    // 290) and an offset of (10, 0) it matches and no correction is made.
    const double holdX = screen.x - m_pressLocalPoint.x, holdY = screen.y - m_pressLocalPoint.y;
    if (std::fabs(holdX - (frame.x() + dx)) >= 0.1 || std::fabs(holdY - (frame.y() + dy)) >= 0.1) {
        wantedX = dx = holdX - frame.x();
        wantedY = dy = holdY - frame.y();
        if (!allowMove(dx, dy) || negligible(dx, dy))
            return true;
    }
    // If a wanted 10 was snapped to 14, the x values differ and m_lastMovePoint.x keeps its old
    // value, while an unsnapped y advances to the pointer.
    m_controller->movePane(dx, dy);
    // A snapped axis keeps measuring from where the snap began.
    if (std::fabs(dx - wantedX) < qoLinear::epsilonTol)
        m_lastMovePoint.x = screen.x;
    if (std::fabs(dy - wantedY) < qoLinear::epsilonTol)
        m_lastMovePoint.y = screen.y;
    return true;
}

bool TpPane::handleLayoutUpdate(qoUI::WindowUpdateContext*, const qoUI::WindowLayout*)
{
    return false;
}

// ---- docking and scale -------------------------------------------------------

bool TpPane::handleDocked(qoUI::DockAttribute*, bool)
{
    return false;
}

void TpPane::onHandleDocked(qoUI::DockAttribute* attribute, bool docked)
{
    assertGuiThread();
    // A subclass that answers true takes over completely: neither the button's visibility nor the
    // redraw below happens.
    if (handleDocked(attribute, docked))
        return;
    if (m_closeButton)
        m_closeButton->setVisible(!docked);
    setUpdateNeed(true, qoUI::Rectangle());
}

bool TpPane::handleWindowScaleFactorChanged(qoUI::Window*, float)
{
    TpPaneUtil::resetLayoutRep(*rootLayout());
    return true;
}

void TpPane::onWindowScaleFactorChanged(qoUI::Window* window, float factor)
{
    assertGuiThread();
    handleWindowScaleFactorChanged(window, factor);
}
