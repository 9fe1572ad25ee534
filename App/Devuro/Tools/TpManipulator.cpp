/*
 * Keeps one overlay picture in the canvas view in step with a handle's centre, state, angle and
 * visibility. create() loads the pictures and adds the overlay; from then on each change is stored
 * in the members and passed to the view if an overlay exists. Pen positions are scaled to device
 * pixels before they are compared with the centre, and drags go out through the notify methods,
 * which subclasses override. m_overlay is only set after a viewer was found, so a non-null overlay
 * also means that m_viewer can be used.
 */
#include "TpManipulator.h"

#include <algorithm>
#include <cmath>

#include "HDImageUtil.h"
#include "TpLSVBase.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"

namespace {

TpLSVBase* currentViewer()
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    return controller ? static_cast<TpLSVBase*>(controller->getLayerStackViewer()) : nullptr;
}

// The image turned by degrees about its centre, cut back to its own size.
qo::Reference<ilVQMemoryImg> turned(ilVQMemoryImg* image, float degrees)
{
    const int w = image->getWidth(), h = image->getHeight(), channels = image->getNumChans();
    // The transform is set on the source picture itself, so it has to be taken off again below,
    // also when reading failed; this is why the result is kept in a flag and tested only
    // afterwards.
    image->SetScaleAndRotation(1, 1, -degrees, float(w) * 0.5f, float(h) * 0.5f);
    int tw = 0, th = 0, ox = 0, oy = 0;
    image->getTargetSizeAndOffset(0, 0, w, h, tw, th, ox, oy);
    qo::Reference<ilVQMemoryImg> rendered(new ilVQMemoryImg(ilSize(tw, th, 1, channels), ilUChar, ilInterleaved));
    const bool read = rendered->getData() &&
                      image->getScaleTile(0, 0, float(w), float(h), rendered->getData(), tw, th) == ilOKAY;
    image->SetScaleAndRotation(1, 1, 0, 0, 0);
    if (!read)
        return nullptr;
    if (tw == w && th == h)
        return rendered;
    // The centred box of the picture's size; a box reaching past the
    // rendering (a long picture turned across) keeps only what overlaps.
    qo::Reference<ilVQMemoryImg> cut(new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
    if (!cut->getData())
        return nullptr;
    // A negative start means that the rendering is narrower or lower than the picture. If a 100 by
    // 40 picture renders as 40 by 100, fromX is -30 and fromY is 30, so columns 30 to 69 of the
    // result are filled from rendered rows 30 to 69.
    const int fromX = (tw - w) / 2, fromY = (th - h) / 2;
    const int x0 = std::max(0, -fromX), y0 = std::max(0, -fromY);
    const int x1 = std::min(w, tw - fromX), y1 = std::min(h, th - fromY);
    const auto* src = static_cast<const unsigned char*>(rendered->getData());
    auto* dst = static_cast<unsigned char*>(cut->getData());
    for (int y = y0; y < y1; ++y)
        std::copy_n(src + (size_t(y + fromY) * size_t(tw) + size_t(x0 + fromX)) * size_t(channels),
                    size_t(x1 - x0) * size_t(channels), dst + (size_t(y) * size_t(w) + size_t(x0)) * size_t(channels));
    return cut;
}

} // namespace

TpManipulator::TpManipulator(bool turnsWithOwner) : m_turnsWithOwner(turnsWithOwner) {}

TpManipulator::~TpManipulator()
{
    if (m_overlay)
        m_viewer->removeManipOverlay(m_overlay, false, true);
    releaseImages();
}

// Separate from the constructor because loading calls getIconName(), which is pure virtual and
// can't be dispatched to the subclass while the base is being constructed.
void TpManipulator::create()
{
    if (!m_overlay)
        onCreate();
}

void TpManipulator::loadImages()
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // Lives until the function returns, so the mode holds for every load in the loop.
    const qoScopedHDMode density(HDImageUtil::currentRazereVivaMode());
    for (int s = 0; s < kStateCount; ++s) {
        m_images[s] = nullptr;
        m_rotatedImages[s] = nullptr;
        const qoString::IString name = getIconName(EState(s));
        if (name.isEmpty())
            continue;
        m_images[s] = resources->loadImage(name, false);
        // The size is taken once and kept by later reloads; onDestroy() sets it back to zero.
        if (m_width == 0 && m_images[s]) {
            m_width = m_images[s]->getWidth();
            m_height = m_images[s]->getHeight();
        }
    }
}

void TpManipulator::reloadImages()
{
    loadImages();
    if (m_overlay)
        m_viewer->swapManipOverlayImages(m_overlay, shownImage(m_state), true);
}

void TpManipulator::onCreate()
{
    // Has to come before calculateOffset(), which needs the picture size to turn the centre into a
    // corner.
    loadImages();
    m_state = kNormal;
    m_viewer = currentViewer();
    if (m_viewer)
        m_overlay = m_viewer->addManipOverlay(m_images[kNormal].get(), calculateOffset(), false, 1.0f, true);
    // A hide() made before create() doesn't carry over.
    m_visible = true;
}

void TpManipulator::onDestroy()
{
    releaseImages();
    m_width = m_height = 0;
}

void TpManipulator::releaseImages()
{
    for (int s = 0; s < kStateCount; ++s) {
        m_images[s] = nullptr;
        m_rotatedImages[s] = nullptr;
    }
}

void TpManipulator::setPosition(const Point& centre)
{
    m_position = centre;
    // calculateOffset() also moves m_position inside the window, so position() can differ from the
    // centre passed in. Without an overlay the centre is stored as given.
    if (m_overlay)
        m_viewer->setManipOverlayOffset(m_overlay, calculateOffset(), false);
}

ilVQMemoryImg* TpManipulator::shownImage(EState state) const
{
    // Falls back to the upright picture when there is no turned one, either because none was
    // rendered or because rendering failed.
    return m_rotatedImages[state] ? m_rotatedImages[state].get() : m_images[state].get();
}

void TpManipulator::updateState(EState state)
{
    // The range test also keeps the state a valid index into the picture arrays.
    if (state == m_state || state < kNormal || state > kPressed)
        return;
    if (m_overlay)
        m_viewer->swapManipOverlayImages(m_overlay, shownImage(state), true);
    m_state = state;
}

void TpManipulator::setRotation(float degrees)
{
    m_rotation = degrees;
    // Measured from the last rendered angle, not the last one set, so small steps add up. With a
    // step of 2 and a render at 0, an angle of 1.5 renders nothing and a following 2.5 does.
    if (!m_turnsWithOwner || std::fabs(degrees - m_renderedRotation) < m_rotationStep)
        return;
    renderRotatedImages();
    m_renderedRotation = degrees;
}

void TpManipulator::renderRotatedImages()
{
    // Always turned from the upright originals, so the losses of repeated resampling don't build
    // up.
    for (int s = 0; s < kStateCount; ++s)
        m_rotatedImages[s] = m_images[s] ? turned(m_images[s].get(), m_rotation) : nullptr;
    if (m_overlay)
        m_viewer->swapManipOverlayImages(m_overlay, shownImage(m_state), true);
}

TpManipulator::Point TpManipulator::roundedPosition(const TpPenEvent& event)
{
    // Adding a half before the cut to int rounds positions from zero up to the nearest pixel: 10.3
    // at a view scale of 2 is 20.6 and gives 21.
    return Point(int(event.m_x * event.m_viewScale + 0.5f), int(event.m_y * event.m_viewScale + 0.5f));
}

bool TpManipulator::hitTest(const TpPenEvent& event)
{
    if (!m_overlay || !m_visible)
        return false;
    const float px = event.m_x * event.m_viewScale, py = event.m_y * event.m_viewScale;
    // Integer halves: a picture 25 wide with its centre at 100 is hit from 88 to 112, both
    // included.
    const int halfW = m_width / 2, halfH = m_height / 2;
    return float(m_position.x - halfW) <= px && px <= float(m_position.x + halfW) &&
           float(m_position.y - halfH) <= py && py <= float(m_position.y + halfH);
}

void TpManipulator::beginDrag(const TpPenEvent& event)
{
    m_dragStart = roundedPosition(event);
    // Seeded with the start, so a drag event on the same pixel as the pen down reports no move.
    m_lastDragPosition = m_dragStart;
    notifyDragBegin(event);
}

void TpManipulator::doDrag(const TpPenEvent& event)
{
    const Point p = roundedPosition(event);
    if (p == m_lastDragPosition)
        return;
    m_lastDragPosition = p;
    notifyDragMove(event);
}

void TpManipulator::endDrag(const TpPenEvent& event) { notifyDragEnd(event); }

void TpManipulator::doubleClick() {}

void TpManipulator::notifyDragBegin(const TpPenEvent& event) { sigDragBegin.send(event); }

void TpManipulator::notifyDragMove(const TpPenEvent& event) { sigDragMove.send(event); }

void TpManipulator::notifyDragEnd(const TpPenEvent& event) { sigDragEnd.send(event); }

void TpManipulator::show()
{
    if (m_visible)
        return;
    setOverlayOpacity(1.0f);
    m_visible = true;
}

void TpManipulator::hide()
{
    if (!m_visible)
        return;
    setOverlayOpacity(0.0f);
    m_visible = false;
}

void TpManipulator::setVisibility(bool visible)
{
    if (visible)
        show();
    else
        hide();
}

void TpManipulator::setOverlayOpacity(float opacity)
{
    if (m_overlay)
        m_viewer->setManipOverlayOpacity(m_overlay, opacity, false);
}

// The centre keeps a whole picture size plus the margin from the edge, not half a size: with size
// 20, margin 1 and extent 800 it stays within 21 to 779, so 5 becomes 21.
int TpManipulator::clamped(int value, int size, int extent) const
{
    // The lower bound wins where the window is too small for both.
    if (value < size + m_margin)
        return size + m_margin;
    if (value > extent - size - m_margin)
        return extent - size - m_margin;
    return value;
}

TpManipulator::Point TpManipulator::getEventPosition(const TpPenEvent& event) const
{
    Point p = roundedPosition(event);
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    if (m_adjustOffset && controller) {
        int x = 0, y = 0, w = 0, h = 0;
        controller->getWindowRectangle(x, y, w, h);
        // The same limits as for the centre, so a handle placed at this point isn't shifted again
        // by calculateOffset().
        p = Point(clamped(p.x, m_width, w), clamped(p.y, m_height, h));
    }
    return p;
}

TpManipulator::Point TpManipulator::calculateOffset()
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    if (m_adjustOffset && controller) {
        int x = 0, y = 0, w = 0, h = 0;
        controller->getWindowRectangle(x, y, w, h);
        // Written back to the member, so later hit tests use the place where the picture is really
        // shown.
        m_position = Point(clamped(m_position.x, m_width, w), clamped(m_position.y, m_height, h));
    }
    return Point(m_position.x - m_width / 2, m_position.y - m_height / 2);
}

TpTransformManipulator::TpTransformManipulator(bool turnsWithOwner) : TpManipulator(turnsWithOwner) {}
