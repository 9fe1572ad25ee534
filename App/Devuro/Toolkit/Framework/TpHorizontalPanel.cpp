/*
 * Lays out a pane as a left grip, a content area and a right grip, and lets a derived class make
 * it resizable by its side edges. Docking picks one of three picture sets, which the grips and the
 * content background share through m_captionSet. Mouse events go to a captured item first, then to
 * edge resizing, then to the base pane, and what that leaves goes to the content. The layouts
 * exist only after onInit, so several methods test for them.
 */
#include "TpHorizontalPanel.h"

#include <algorithm>

#include "qoUICursor.h"
#include "qoUIDockAttribute.h"
#include "qoUIFactory.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowLayoutItemFinder.h"
#include "qoUIWindowLayoutUtil.h"
#include "qoUIWindowRootLayout.h"

namespace {

// The grips are recognised by these names in isMoveGrip, so an item of the same name would move
// the pane too.
const char* const kLeftGripName = "horizontal.panel.left.grip";
const char* const kRightGripName = "horizontal.panel.right.grip";
const char* const kContentName = "horizontal.panel.content";

// Grip images by caption set and state; the disabled state has none.
const wchar_t* const kLeftCaptions[3][4] = {
    {L"toolbar_handleL.png", L"toolbar_handleL_over.png", L"toolbar_handleL_over.png", L""},
    {L"toolbar_handleL_top.png", L"toolbar_handleL_top_over.png", L"toolbar_handleL_top_over.png", L""},
    {L"toolbar_handleL_bottom.png", L"toolbar_handleL_bottom_over.png", L"toolbar_handleL_bottom_over.png", L""},
};
const wchar_t* const kRightCaptions[3][4] = {
    {L"toolbar_handleR.png", L"toolbar_handleR_over.png", L"toolbar_handleR_over.png", L""},
    {L"toolbar_handleR_top.png", L"toolbar_handleR_top_over.png", L"toolbar_handleR_top_over.png", L""},
    {L"toolbar_handleR_bottom.png", L"toolbar_handleR_bottom_over.png", L"toolbar_handleR_bottom_over.png", L""},
};
const wchar_t* const kContentBackgrounds[3] = {
    L"tool_pane_background.png",
    L"tool_pane_background_top.png",
    L"tool_pane_background_bottom.png",
};

bool validSet(int set)
{
    // Guards the first index of the picture tables; a set or state out of range yields an empty
    // name.
    return set >= 0 && set < 3;
}

bool validState(int state)
{
    return state >= 0 && state < 4;
}

void setResizeCursor()
{
    if (qoUI::Factory* factory = qoUI::Factory::getInstance())
        if (qoUI::Cursor* cursor = factory->createCursor(qoUI::Cursor::kLeftRightResize))
            cursor->set();
}

bool isDrag(const qoUI::MouseEvent& event)
{
    // True only between press and release: the first press and the final release are left out,
    // since onMouseEvent treats them as the start and the end of a resize.
    return event.isButtonDown() && !event.isInitialPress() && !event.isFinalRelease();
}

} // namespace

TpHorizontalPanel::TpHorizontalPanel() = default;

TpHorizontalPanel::~TpHorizontalPanel() = default;

bool TpHorizontalPanel::resizable() const
{
    // With this answer the edge handling in onMouseEvent stays off; a derived class turns it on by
    // answering true.
    return false;
}

void TpHorizontalPanel::contentWidthRange(int& min, int& max) const
{
    min = 0;
    max = 65535;
}

bool TpHorizontalPanel::onContentResizing(int)
{
    // False lets resizeTo set the content's width itself; an override that has already sized its
    // content answers true.
    return false;
}

void TpHorizontalPanel::onContentResized(int)
{
}

qoString::IString TpHorizontalPanel::getLeftCaptionItemResource(int set, int state)
{
    return validSet(set) && validState(state) ? qoString::IString(kLeftCaptions[set][state]) : qoString::IString();
}

qoString::IString TpHorizontalPanel::getRightCaptionItemResource(int set, int state)
{
    return validSet(set) && validState(state) ? qoString::IString(kRightCaptions[set][state]) : qoString::IString();
}

void TpHorizontalPanel::initContentLayoutReps()
{
    for (int set = 0; set < 3; ++set) {
        // One picture serves all four states, so the background does not change under the pointer.
        const qoString::IString name(kContentBackgrounds[set]);
        m_contentReps[set] = new TpPaneGenericItemRep("na", name, name, name, name);
        m_contentReps[set]->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
    }
}

void TpHorizontalPanel::updateContentLayoutReps()
{
    if (m_contentLayout)
        m_contentLayout->setItemRep(m_contentReps[m_captionSet].get());
}

void TpHorizontalPanel::afterShown()
{
    refresh();
}

void TpHorizontalPanel::onInit()
{
    TpPane::onInit();
    // A second call ends here, so the items are not added to the root layout twice.
    if (m_contentLayout)
        return;
    const int height = contentHeight();
    m_leftGrip = new qoUI::WindowLayoutItem(kLeftGripName);
    m_leftGrip->setSize(kGripWidth, height);
    m_contentLayout = new qoUI::WindowLayout(kContentName, qoUI::WindowLayout::kHorizontal);
    // A layout and not a plain item like the left grip, because it carries the close button.
    m_rightGrip = new qoUI::WindowLayout(kRightGripName, qoUI::WindowLayout::kHorizontal);
    m_rightGrip->setSize(kGripWidth, height);
    m_rightGrip->setHitable(true);
    rootLayout()->addItem(m_leftGrip.get());
    rootLayout()->addItem(m_contentLayout.get());
    rootLayout()->addItem(m_rightGrip.get());

    closeButton()->setMargin(3, 2, 1, height - 15);
    m_rightGrip->addItem(closeButton());

    // The pictures of all three sets are made here, so docking later only switches between them.
    for (int set = 0; set < 3; ++set) {
        m_leftCaptionReps[set] = new TpPaneGenericItemRep(
            "na", getLeftCaptionItemResource(set, 0), getLeftCaptionItemResource(set, 1),
            getLeftCaptionItemResource(set, 2), getLeftCaptionItemResource(set, 3));
        m_rightCaptionReps[set] = new TpPaneGenericItemRep(
            "na", getRightCaptionItemResource(set, 0), getRightCaptionItemResource(set, 1),
            getRightCaptionItemResource(set, 2), getRightCaptionItemResource(set, 3));
    }
    // Has to come before applyCaptionSet, which hands one of these reps to the content.
    initContentLayoutReps();
    applyCaptionSet();

    rootLayout()->calcAndUpdateLayoutRect();
    rootLayout()->setPos(0, 0);
    dockStyle()->addDockMainWnd(qoUI::DockAttribute::kInside, qoUI::DockAttribute::kTop | qoUI::DockAttribute::kBottom);
}

void TpHorizontalPanel::applyCaptionSet()
{
    // The grips are tested because a change of docking may come before onInit has made them; the
    // set chosen then is applied by onInit.
    if (m_leftGrip)
        m_leftGrip->setItemRep(m_leftCaptionReps[m_captionSet].get());
    if (m_rightGrip)
        m_rightGrip->setItemRep(m_rightCaptionReps[m_captionSet].get());
    updateContentLayoutReps();
}

bool TpHorizontalPanel::isMoveGrip(qoUI::WindowLayoutItem* item)
{
    return item && (item->name() == qoString::CString(kLeftGripName) ||
                    item->name() == qoString::CString(kRightGripName));
}

bool TpHorizontalPanel::handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over)
{
    // The base class decides whether the grip takes the event; only then is its picture changed
    // and redrawn.
    if (!TpPane::handleHitMoveGrip(event, item, over))
        return false;
    if (qoUI::WindowLayoutItemRep* rep = item->itemRep())
        rep->setState(over ? qoUI::WindowLayoutItemRep::kOver : qoUI::WindowLayoutItemRep::kNormal);
    updateItem(item, true, false);
    return true;
}

bool TpHorizontalPanel::handleDocked(qoUI::DockAttribute* attribute, bool docked)
{
    using Dock = qoUI::DockAttribute;
    if (!docked) {
        // A floating pane uses set 0. Docked inside, the top takes set 1 and the bottom set 2; for
        // another kind of docking the two are swapped. Without an attribute, or at another
        // position, the set stays as it was.
        m_captionSet = 0;
    } else if (attribute) {
        const bool kindZero = attribute->kind() == Dock::kInside;
        if (attribute->position() == Dock::kTop)
            m_captionSet = kindZero ? 1 : 2;
        else if (attribute->position() == Dock::kBottom)
            m_captionSet = kindZero ? 2 : 1;
    }
    applyCaptionSet();
    // The close button shows only while the pane floats.
    if (closeButton())
        closeButton()->setVisible(!docked);
    setUpdateNeed(true, qoUI::Rectangle());
    return true;
}

int TpHorizontalPanel::contentWidth() const
{
    double w = 0, h = 0;
    // The width is 0 until onInit has made the content, and a fraction is cut off.
    if (m_contentLayout)
        m_contentLayout->getSize(w, h);
    return int(w);
}

bool TpHorizontalPanel::onMouseEvent(qoUI::MouseEvent& event)
{
    // Comes before the edge test, so an item that has captured the mouse keeps getting events over
    // the resize bands.
    if (m_captureItem)
        return handleMouseEvent(event);
    if (!m_resizing) {
        const double x = event.getLocalXY().x, width = getFrame().width();
        // A drag that began elsewhere and passes over an edge goes on to the base pane and does
        // not start a resize.
        const bool edge = !isDrag(event) && (x < kEdgeBand || x > width - kEdgeBand);
        if (!resizable() || !edge)
            return TpPane::onMouseEvent(event);
        if (event.isInitialPress()) {
            m_resizing = true;
            // Kept in screen coordinates, since a left-edge drag moves the pane and local ones
            // would shift with it.
            m_resizePressX = event.getScreenXY().x;
            m_fromLeftEdge = x < kEdgeBand;
            m_widthAtPress = m_lastWidth = int(width);
            // Turned off for the length of the resize and on again at the final release.
            enableDefer(false);
        }
        setResizeCursor();
        return true;
    }
    setResizeCursor();
    if (isDrag(event)) {
        resizeTo(event.getScreenXY().x);
    } else if (event.isFinalRelease()) {
        // Cleared before the callback, so the resize is already over when a derived class learns
        // the final width.
        m_resizing = false;
        onContentResized(contentWidth());
        enableDefer(true);
    }
    return true;
}

void TpHorizontalPanel::resizeTo(double screenX)
{
    // Measured from the press and not from the last step, so rounding and clamping do not add up
    // over a long drag. On the left edge a move of 30 to the left gives -30, turned into 30 more
    // width.
    int d = int(screenX - m_resizePressX);
    if (m_fromLeftEdge)
        d = -d;
    int min = 0, max = 0;
    contentWidthRange(min, max);
    // The width at the press includes both grips, while the range is for the content alone. The
    // inner max keeps the bounds in the order std::clamp needs.
    const int width = std::clamp(m_widthAtPress - 2 * kGripWidth + d, min, std::max(min, max));
    const int paneWidth = width + 2 * kGripWidth;
    // Nothing is laid out again while the width stays the same, as when the pointer moves on
    // beyond a limit.
    if (paneWidth == m_lastWidth)
        return;
    if (!onContentResizing(width)) {
        double w = 0, h = 0;
        m_contentLayout->getSize(w, h);
        m_contentLayout->setSize(double(width), h);
    }
    // The grip's place belongs to the old content width, so it is given up before the layout is
    // worked out again.
    m_rightGrip->setPosUninited();
    rootLayout()->calcAndUpdateLayoutRect();
    const qoUI::Rectangle frame = getFrame();
    // A left-edge drag keeps the right edge where it was.
    const double x = m_fromLeftEdge ? frame.x() + m_lastWidth - paneWidth : frame.x();
    // With the left at 100 and a width going from 300 to 330, a left-edge drag sets x to 100 + 300
    // - 330 = 70, and the right edge stays at 400.
    setFrame(qoUI::Rectangle(x, frame.y(), paneWidth, frame.height()));
    refresh();
    // Updated last, because the new x above is worked out from the previous width.
    m_lastWidth = paneWidth;
}

void TpHorizontalPanel::setContentLayoutDirty()
{
    if (!m_contentLayout)
        return;
    // Taken before the layout is worked out, as that may change the frame; the old and new sizes
    // are compared below.
    const qoUI::Rectangle before = getFrame();
    m_contentLayout->calcAndUpdateLayoutRect();
    m_rightGrip->setPosUninited();
    rootLayout()->calcAndUpdateLayoutRect();
    const qoUI::Rectangle after = getFrame();
    if (!isRealized() || (after.width() == before.width() && after.height() == before.height()))
        return;
    // About the centre, taken as a stored place is (left + width / 2, in
    // whole points): the same centre after every step, however many, and
    // the same place as a restore of it.
    const auto centred = [](double start, double was, double now) { return start + int(was) / 2 - int(now) / 2; };
    // With the left at 100, going from 301 wide to 200 gives 100 + 150 - 100 = 150, and going back
    // gives 150 + 100 - 150 = 100. Halving whole numbers the same way both times is what brings it
    // back exactly.
    setFrame(qoUI::Rectangle(centred(before.x(), before.width(), after.width()),
                             centred(before.y(), before.height(), after.height()), after.width(), after.height()));
}

bool TpHorizontalPanel::handleMouseEvent(qoUI::MouseEvent& event)
{
    if (m_captureItem) {
        // The captured item gets a copy of the event whose local point is relative to its parent;
        // the window and screen points stay as they were.
        qoLinear::Point2 local = event.getLocalXY();
        _toLayout(local, m_captureItem.get());
        qoUI::MouseEvent forwarded(local, event.getWindowXY(), event.getScreenXY(), event.newButton(),
                                   event.getButtons(), event.getClickCount(), event.getModifiers());
        forwarded.setLocalPosEventValid();
        m_captureItem->forwardMouseEvent(forwarded);
        return true;
    }
    // The content gets only what the base pane did not take. The event counts as handled in either
    // case, whatever the content answers.
    if (!TpPane::handleMouseEvent(event))
        forwardEventToContentLayout(event);
    return true;
}

bool TpHorizontalPanel::forwardEventToContentLayout(qoUI::MouseEvent& event)
{
    if (!m_contentLayout)
        return false;
    double cx = 0, cy = 0;
    m_contentLayout->getPos(cx, cy);
    const qoLinear::Point2 local(event.getLocalXY().x - cx, event.getLocalXY().y);
    qoUI::MouseEvent forwarded(local, event.getWindowXY(), event.getScreenXY(), event.newButton(),
                               event.getButtons(), event.getClickCount(), event.getModifiers());
    // True if an item of the content took the event.
    return qoUIWindowLayoutUtil::forwardEvent(*m_contentLayout, &forwarded) != nullptr;
}

void TpHorizontalPanel::_toLayout(qoLinear::Point2& point, qoUI::WindowLayoutItem* item)
{
    qoUI::WindowLayoutItemFinder finder;
    qoUI::Rectangle region;
    // The point is left unchanged if the item is null or not found under the root layout.
    if (!item || !finder.find(rootLayout(), item) || !finder.itemRegion(region))
        return;
    // The item's place on the root less its own place: its parent's.
    const qoUI::Rectangle own = item->getFrame();
    // If the item lies at 120 on the root and at 20 in its parent, the parent begins at 100, so an
    // x of 130 becomes 30.
    point = qoLinear::Point2(point.x - (region.x() - own.x()), point.y - (region.y() - own.y()));
}
