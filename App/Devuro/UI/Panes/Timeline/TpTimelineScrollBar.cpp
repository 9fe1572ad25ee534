/*
 * Maps a range of frames onto a thumb in a track and turns mouse input on it back into frame
 * numbers. trackUnit gives the scale that layout, dragging and paging share. A press records the
 * part, the pointer and both numbers, and the drag is measured from there until the left button is
 * released. New numbers go to the delegate and to the body's rep, and the thumb moves to them once
 * updateLayout runs.
 */
#include "TpTimelineScrollBar.h"

#include <algorithm>

#include "ITimelineScrollBarDelegate.h"
#include "TpHorizontalPanel.h"
#include "TpPaneGenericItemRep.h"
#include "TpTimelineScrollBarBodyRep.h"
#include "qoUICursor.h"
#include "qoUIFactory.h"
#include "qoUIMouseEvent.h"

namespace {

using State = qoUI::WindowLayoutItemRep;

// Both handles and the body's least width.
constexpr int kFixedWidth = 2 * TpTimelineScrollBar::kHandleWidth + TpTimelineScrollBar::kBodyMinWidth;
constexpr int kPartHeight = 14;

qoUI::WindowLayoutItem* handleItem(const char* name, const char* repName, const wchar_t* image,
                                   const wchar_t* pressed)
{
    auto* item = new qoUI::WindowLayoutItem(name);
    item->setSize(TpTimelineScrollBar::kHandleWidth, kPartHeight);
    item->setMargin(0, 0, 0, 1);
    const qoString::IString normal(image);
    item->setItemRep(new TpPaneGenericItemRep(repName, normal, normal, qoString::IString(pressed), normal));
    return item;
}

bool isPrimaryPress(const qoUI::MouseEvent& event)
{
    return event.isInitialPress() && event.buttonPressed() == qoUI::MouseEvent::kLeftButton;
}

bool isPrimaryRelease(const qoUI::MouseEvent& event)
{
    return event.buttonReleased() == qoUI::MouseEvent::kLeftButton;
}

} // namespace

// The delegate is called without a null check during drags and page moves, so it must be there;
// the panel may be null, which drops redraws, cursor changes and mouse capture.
TpTimelineScrollBar::TpTimelineScrollBar(ITimelineScrollBarDelegate* delegate, TpHorizontalPanel* panel)
    : WindowLayout("timeline.scroll.bar", kHorizontal), m_delegate(delegate), m_panel(panel)
{
    init();
}

TpTimelineScrollBar::~TpTimelineScrollBar() = default;

void TpTimelineScrollBar::init()
{
    setHitable(true);
    const qoString::IString track(L"timeline_scrollbar_bkg.png");
    auto* background = new TpPaneGenericItemRep("bg.rep", track, track, track, track);
    background->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
    setItemRep(background);

    m_leftHandle = handleItem("timeline.scroll.left.handle", "left.handle.rep", L"timeline_scrollbar_drg_left.png",
                              L"timeline_scrollbar_drg_left_pressed.png");
    m_body = new qoUI::WindowLayoutItem("timeline.scroll.body");
    m_body->setMargin(0, 0, 0, 1);
    m_body->setItemRep(new TpTimelineScrollBarBodyRep());
    m_rightHandle = handleItem("timeline.scroll.right.handle", "right.handle.rep", L"timeline_scrollbar_drg_right.png",
                               L"timeline_scrollbar_drg_right_pressed.png");
    addItem(m_leftHandle.get());
    addItem(m_body.get());
    addItem(m_rightHandle.get());
}

TpTimelineScrollBarBodyRep* TpTimelineScrollBar::bodyRep() const
{
    return static_cast<TpTimelineScrollBarBodyRep*>(m_body->itemRep());
}

void TpTimelineScrollBar::setWidth(unsigned int width)
{
    setSize(int(std::min(width, 65535u)), kHeight);
}

// The clamp to 65535 comes before the cast, so a huge value cannot turn negative. The early return
// relies on the bar and the body's rep beginning with the same defaults, 1 and 2.
void TpTimelineScrollBar::setStartNumber(unsigned int start)
{
    const int value = int(std::min(start, 65535u));
    if (value == m_start)
        return;
    m_start = value;
    bodyRep()->setStartNumber(value);
}

void TpTimelineScrollBar::setEndNumber(unsigned int end)
{
    const int value = int(std::min(end, 65535u));
    if (value == m_end)
        return;
    m_end = value;
    bodyRep()->setEndNumber(value);
}

// Frames share what is left after the fixed parts: a width of 504 with 100 frames gives (504 -
// 104) / 100 = 4 units a frame. Callers test for 0 before they divide by it.
double TpTimelineScrollBar::trackUnit() const
{
    int width = 0, height = 0;
    getSize(width, height);
    if (width <= kFixedWidth || m_total == 0)
        return 0;
    return float(width - kFixedWidth) / float(m_total);
}

void TpTimelineScrollBar::updateLayout()
{
    const double u = trackUnit();
    int width = 0, height = 0;
    getSize(width, height);
    if (u > 0) {
        // Signed: a range whose end is below its start gives the least body.
        const long long span = std::max(0LL, (long long)m_end - m_start + 1);
        // At 4 units a frame, frames 11 to 20 give a body of 10 * 4 + 80 = 120 and a left handle
        // at 40. Frames 1 to 100 give 480, which with both handles fills the 504 exactly.
        m_body->setSize(int(float(span) * float(u)) + kBodyMinWidth, kPartHeight);
        m_leftHandle->setPos(int(float(m_start - 1) * float(u)), 1);
    } else {
        // No room or no frames: the thumb covers the whole track.
        m_body->setSize(std::max(0, width - 2 * kHandleWidth), kPartHeight);
        m_leftHandle->setPos(0, 1);
    }
    // Only the left handle is placed by hand; the other two positions are cleared so that the
    // layout pass sets them again for the new body width.
    m_body->setPosUninited();
    m_rightHandle->setPosUninited();
    calcAndUpdateLayoutItemPosition();
    redraw();
}

void TpTimelineScrollBar::redraw()
{
    if (m_panel)
        m_panel->updateItem(this, false, false);
}

void TpTimelineScrollBar::setPartsState(int state)
{
    for (qoUI::WindowLayoutItem* part : {m_leftHandle.get(), m_rightHandle.get(), m_body.get()})
        part->itemRep()->setState(State::EState(state));
}

void TpTimelineScrollBar::endDrag()
{
    m_dragPart = kNone;
    setPartsState(State::kNormal);
    redraw();
    if (m_panel)
        m_panel->releaseMouseCapture();
}

bool TpTimelineScrollBar::onMouseEvent(qoUI::MouseEvent& event)
{
    const int x = int(event.getLocalXY().x);
    // While a part is held, every event but the left button's release is a drag step and no hit
    // test is made, so the drag goes on when the pointer leaves the thumb.
    if (m_dragPart != kNone) {
        if (isPrimaryRelease(event))
            endDrag();
        else
            doDrag(x);
        return true;
    }
    qoUI::WindowLayoutItem* hit = hitMe(event);
    int part;
    if (hit == m_leftHandle.get())
        part = kLeftHandle;
    else if (hit == m_rightHandle.get())
        part = kRightHandle;
    else if (hit == m_body.get())
        part = kBody;
    else if (hit == this)
        part = kNone;
    else
        return false;

    if (m_panel) {
        if (qoUI::Factory* factory = qoUI::Factory::getInstance()) {
            const bool handle = part == kLeftHandle || part == kRightHandle;
            m_panel->setCursor(factory->createCursor(handle ? qoUI::Cursor::kLeftRightResize : qoUI::Cursor::kArrow));
        }
    }
    if (!isPrimaryPress(event))
        return false;
    if (part == kNone) {
        // doPageMove compares x with the thumb's place inside the bar, so the bar's own offset is
        // taken off; a drag works on differences and needs no such step.
        doPageMove(x - int(getFrame().x()));
        return true;
    }
    m_dragPart = part;
    // Drag steps are measured from these values and not from the step before, so the fractions cut
    // off in one step do not add up.
    m_dragOrigin = x;
    m_startAtDrag = m_start;
    m_endAtDrag = m_end;
    setPartsState(State::kPressed);
    redraw();
    if (m_panel)
        m_panel->setMouseCapture(this);
    return true;
}

void TpTimelineScrollBar::doDrag(int x)
{
    const double u = trackUnit();
    if (u <= 0)
        return;
    // Whole frames moved since the press, cut toward zero: at 4 units a frame, 11 units to the
    // left give -2.
    const long long k = (long long)((x - m_dragOrigin) / u);
    switch (m_dragPart) {
    case kBody: {
        if (k == 0)
            return;
        const long long span = (long long)m_end - m_start;
        long long start;
        if (k < 0) {
            start = std::max(1LL, m_startAtDrag + k);
        } else {
            // The end stops at the last frame and the start follows by the same amount: 11 to 20
            // dragged by 85 in 100 frames becomes 91 to 100.
            const long long end = std::min<long long>(m_total, m_endAtDrag + k);
            start = m_startAtDrag + (end - m_endAtDrag);
        }
        m_delegate->onScroll(int(start));
        setStartNumber(unsigned(std::max(1LL, start)));
        setEndNumber(unsigned(std::max(1LL, start + span)));
        break;
    }
    case kRightHandle: {
        int end = int(std::clamp<long long>(m_endAtDrag + k, -65535, 65535));
        // A refused number leaves the bar's numbers and the thumb at the last accepted step.
        if (!m_delegate->validateEndNumber(end))
            return;
        m_delegate->onEndChanged(end);
        setEndNumber(unsigned(std::max(1, end)));
        break;
    }
    case kLeftHandle: {
        int start = int(std::clamp<long long>(m_startAtDrag + k, -65535, 65535));
        if (!m_delegate->validateStartNumber(start))
            return;
        m_delegate->onStartChanged(start);
        setStartNumber(unsigned(std::max(1, start)));
        break;
    }
    default:
        return;
    }
    updateLayout();
}

void TpTimelineScrollBar::doPageMove(int x)
{
    const double u = trackUnit();
    if (u <= 0)
        return;
    // The distance between the ends, one less than the frames in the range, so neighbouring pages
    // share a frame: from 11 to 20 a page back gives 2 to 11 and a page forward 20 to 29.
    const long long length = (long long)m_end - m_start;
    const int thumb = int(float(m_start - 1) * float(u));
    long long start, end;
    if (x < thumb) {
        start = std::max(1LL, m_start - length);
        end = start + length;
    } else {
        end = std::min<long long>(m_total, m_end + length);
        start = end - length;
    }
    setStartNumber(unsigned(std::max(1LL, start)));
    setEndNumber(unsigned(std::max(1LL, end)));
    m_delegate->onScroll(m_start);
    updateLayout();
}
