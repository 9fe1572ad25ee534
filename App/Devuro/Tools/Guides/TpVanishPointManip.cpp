/*
 * Draws one draggable point as an overlay picture on the canvas view and turns pen events into
 * hover and drag signals. show() takes the view current at that moment and keeps it with the
 * overlay until hide(); without an overlay the pen methods ignore their events. A press on the
 * picture arms a drag, the first real movement starts it and pen up ends it. Dragging only reports
 * the movement: the point itself moves through setPosition(), which also places the overlay again.
 */
#include "TpVanishPointManip.h"

#include <cmath>

#include "TpLSVBase.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpUIResourceManager.h"
#include "ilVQMemoryImg.h"

namespace {

// The size taken for a picture that cannot be loaded, so that the point can
// still be grabbed.
constexpr int kMissingPictureSize = 12;

TpVanishPointManip::Point screenPoint(const TpPenEvent& event)
{
    return TpVanishPointManip::Point(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
}

// Goes to the nearest pixel on both sides of zero: -10.6 gives -11, where a plain cast would cut
// it to -10.
int rounded(float value) { return int(std::lround(value)); }

} // namespace

TpVanishPointManip::TpVanishPointManip(unsigned int index)
    : m_index(index),
      m_imageNames{qoString::IString(L"tool_handle.png"), qoString::IString(L"tool_handle_over.png"),
                   qoString::IString(L"persp_vp_lock.png")}
{
}

TpVanishPointManip::~TpVanishPointManip() { hide(); }

qo::Reference<ilVQMemoryImg> TpVanishPointManip::image(State state) const
{
    TpUIResourceManager* resources = TpUIResourceManager::instanceForRazereViva();
    return resources ? resources->getImage(m_imageNames[state]) : nullptr;
}

// Measures the picture of the current state. The integer division drops an odd pixel: a width of
// 13 gives 6, as does the 12 taken for a missing picture.
void TpVanishPointManip::halfSize(int& halfWidth, int& halfHeight) const
{
    const qo::Reference<ilVQMemoryImg> picture = image(m_state);
    halfWidth = (picture ? picture->getWidth() : kMissingPictureSize) / 2;
    halfHeight = (picture ? picture->getHeight() : kMissingPictureSize) / 2;
}

void TpVanishPointManip::show()
{
    if (m_overlay)
        return;
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    TpLSVBase* viewer = controller ? static_cast<TpLSVBase*>(controller->getLayerStackViewer()) : nullptr;
    const qo::Reference<ilVQMemoryImg> picture = image(m_state);
    if (!viewer || !picture)
        return;
    // Stored only once the view and the picture are both there, so a show() that finds neither
    // leaves the handle hidden and can be repeated later.
    m_viewer = viewer;
    int halfWidth = 0, halfHeight = 0;
    halfSize(halfWidth, halfHeight);
    m_overlay = m_viewer->addManipOverlay(
        picture.get(), TpLSVBase::Offset(rounded(m_position.x - float(halfWidth)), rounded(m_position.y - float(halfHeight))),
        true, 1.0f, true);
    m_viewer->setManipOverlayOpacity(m_overlay, m_opacity, true);
}

void TpVanishPointManip::hide()
{
    // The overlay is taken from the view that received it, even if another one is current by now.
    // Clearing both pointers makes a second hide(), such as the destructor's, do nothing.
    if (m_overlay && m_viewer)
        m_viewer->removeManipOverlay(m_overlay, true, true);
    m_overlay = nullptr;
    m_viewer = nullptr;
}

void TpVanishPointManip::placeOverlay()
{
    if (!m_overlay)
        return;
    int halfWidth = 0, halfHeight = 0;
    halfSize(halfWidth, halfHeight);
    m_viewer->setManipOverlayOffset(
        m_overlay, TpLSVBase::Offset(rounded(m_position.x - float(halfWidth)), rounded(m_position.y - float(halfHeight))),
        false);
}

void TpVanishPointManip::showState()
{
    if (!m_overlay)
        return;
    if (const qo::Reference<ilVQMemoryImg> picture = image(m_state)) {
        m_viewer->swapManipOverlayImages(m_overlay, picture.get(), true);
        m_viewer->setManipOverlayOpacity(m_overlay, m_opacity, true);
    }
}

void TpVanishPointManip::setPosition(const Point& position)
{
    m_position = position;
    placeOverlay();
}

void TpVanishPointManip::setLocked(bool locked)
{
    // Stored even while hidden, when showState() does nothing; the next show() then picks the
    // picture from this state.
    m_state = locked ? kLocked : kNormal;
    showState();
}

bool TpVanishPointManip::hitTest(float x, float y) const
{
    int halfWidth = 0, halfHeight = 0;
    halfSize(halfWidth, halfHeight);
    return std::fabs(x - m_position.x) <= float(halfWidth) && std::fabs(y - m_position.y) <= float(halfHeight);
}

bool TpVanishPointManip::onPenMoveInAir(const TpPenEvent& event)
{
    if (!m_overlay)
        return false;
    const Point at = screenPoint(event);
    if (hitTest(at.x, at.y)) {
        // Already lit, or locked: taken without a change.
        if (m_state != kNormal)
            return true;
        m_state = kHighlighted;
        showState();
        sigHighlighted.send(m_index);
        return true;
    }
    // Off the point only a highlight has to be undone; a locked handle keeps its picture.
    if (m_state != kHighlighted)
        return false;
    m_state = kNormal;
    showState();
    sigUnhighlighted.send(m_index);
    return false;
}

bool TpVanishPointManip::onPenDown(const TpPenEvent& event)
{
    if (!m_overlay)
        return false;
    const Point at = screenPoint(event);
    m_pressed = hitTest(at.x, at.y);
    if (m_pressed)
        m_pressPoint = at;
    return m_pressed;
}

bool TpVanishPointManip::onPenDrag(const TpPenEvent& event)
{
    if (!m_overlay)
        return false;
    const Point at = screenPoint(event);
    const auto nearly = [&at](const Point& from) {
        return std::fabs(at.x - from.x) < 1 && std::fabs(at.y - from.y) < 1;
    };
    if (!m_dragging) {
        if (!m_pressed)
            return false;
        // Less than a pixel on both axes is taken but starts nothing: after a press at (100, 100),
        // (100.6, 100.4) still counts as the press, while (101, 100) begins the drag.
        if (nearly(m_pressPoint))
            return true;
        m_dragging = true;
        // With the press point as the last one, the test below cannot hold for this event, so the
        // first movement goes out in the same call, right after sigDragBegin.
        m_lastDragPoint = m_pressPoint;
        sigDragBegin.send(m_index);
    }
    if (nearly(m_lastDragPoint))
        return true;
    m_lastDragPoint = at;
    // Measured from the press and not from the last event, so steps skipped as too small are not
    // lost: pressed at x 100 and last sent at 105, the pen at 105.5 sends nothing and at 106.2
    // sends 6.2.
    sigDragging.send(m_index, Point(at.x - m_pressPoint.x, at.y - m_pressPoint.y), event.m_modifiers);
    return true;
}

void TpVanishPointManip::onPenUp(const TpPenEvent&)
{
    if (!m_overlay)
        return;
    if (m_dragging)
        sigDragEnd.send(m_index);
    m_pressed = false;
    m_dragging = false;
}
