/*
 * Loads one picture per state, lays the current one on the canvas viewer as an overlay, and keeps
 * that overlay in step with the handle's position and state. create loads, sizes and places the
 * handle before createChild runs, setPosition moves the overlay and then the child, and destroy
 * takes the overlay off. The viewer is looked up anew for each operation; without one the canvas
 * calls are skipped, but position and state are still recorded.
 */
#include "TpFillManipulator.h"

#include "HDImageUtil.h"
#include "TpLSVBase.h"
#include "TpRazereVivaController.h"
#include "qoResourceManager.h"

TpFillManipulator::TpFillManipulator() = default;

// In a destructor the call resolves to this class's destroy, not to an override in a derived
// class.
TpFillManipulator::~TpFillManipulator() { destroy(); }

TpLSVBase* TpFillManipulator::viewer()
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    return view ? static_cast<TpLSVBase*>(view->getLayerStackViewer()) : nullptr;
}

void TpFillManipulator::create()
{
    if (qoResourceManager* resources = qoResourceManager::makeMeTheOne()) {
        const EHDMode before = resources->mode();
        resources->setHDMode(HDImageUtil::currentRazereVivaMode());
        m_images[kNormal] = resources->loadImage(getDefaultImageName(), false);
        m_images[kHovered] = resources->loadImage(getOverImageName(), false);
        m_images[kSelected] = resources->loadImage(getPressImageName(), false);
        m_images[kPressed] = resources->loadImage(getOverImageName(), false);
        resources->setHDMode(before);
    }
    m_state = kNormal;
    setSizeFromImage();
    addOverlay();
    createChild();
}

void TpFillManipulator::setSizeFromImage()
{
    if (ilVQMemoryImg* image = m_images[kNormal].get()) {
        m_width = image->getWidth();
        m_height = image->getHeight();
    }
}

void TpFillManipulator::addOverlay()
{
    TpLSVBase* v = viewer();
    // An overlay already placed is kept, so a second call can't overwrite its handle.
    if (!v || m_overlay)
        return;
    const Point at = calculateOffset();
    m_overlay = v->addManipOverlay(m_images[m_state].get(), TpLSVBase::Offset(at.x, at.y), true, 1.0f, true);
}

void TpFillManipulator::destroy()
{
    // The fields are cleared whether or not there is a viewer, so destroying again, as the
    // destructor does, finds nothing to remove.
    if (m_overlay)
        if (TpLSVBase* v = viewer())
            v->removeManipOverlay(m_overlay, true, true);
    m_overlay = nullptr;
    for (auto& image : m_images)
        image = nullptr;
}

void TpFillManipulator::show()
{
    if (TpLSVBase* v = viewer())
        v->setManipOverlayOpacity(m_overlay, 1.0f, true);
}

void TpFillManipulator::hide()
{
    if (TpLSVBase* v = viewer())
        v->setManipOverlayOpacity(m_overlay, 0.0f, true);
}

void TpFillManipulator::setPosition(const Point& p)
{
    m_position = p;
    if (TpLSVBase* v = viewer()) {
        const Point at = calculateOffset();
        v->setManipOverlayOffset(m_overlay, TpLSVBase::Offset(at.x, at.y), true);
    }
    if (m_child)
        m_child->setPosition(cacluateChildPos());
}

TpFillManipulator::Point TpFillManipulator::calculateOffset() const
{
    // A picture 42 wide centred on x 100 starts at 79; an odd side is halved downwards, so 29
    // gives 14.
    return Point(m_position.x - m_width / 2, m_position.y - m_height / 2);
}

bool TpFillManipulator::hitTest(float x, float y)
{
    m_lastHitType = 0;
    // The child is asked first, so it wins where the two boxes overlap. lastHitType then tells
    // which was hit, and stays 0 on a miss.
    if (m_child && m_child->hitTest(x, y)) {
        m_lastHitType = m_child->getManipType();
        return true;
    }
    // With a width of 42 at x 100, the hits run from 79 to 121, both included.
    const int hw = m_width / 2, hh = m_height / 2;
    if (x < float(m_position.x - hw) || x > float(m_position.x + hw) || y < float(m_position.y - hh) ||
        y > float(m_position.y + hh))
        return false;
    m_lastHitType = getManipType();
    return true;
}

void TpFillManipulator::updateState(EState state)
{
    if (state == m_state)
        return;
    if (TpLSVBase* v = viewer())
        v->swapManipOverlayImages(m_overlay, m_images[state].get(), true);
    m_state = state;
}

void TpFillManipulator::showChild()
{
    if (!m_child)
        return;
    m_child->updateState(kNormal);
    m_child->show();
}

void TpFillManipulator::hideChild()
{
    if (!m_child)
        return;
    // Hidden before the swap back to the normal picture, so that the change isn't seen.
    m_child->hide();
    m_child->updateState(kNormal);
}

void TpFillManipulator::getOverlayOrders(qo::vector<TpOverlayOrder>& list, int& next) const
{
    if (m_child)
        m_child->getOverlayOrders(list, next);
    TpOverlayOrder order;
    order.m_handle = m_overlay;
    // With next at 5 and a child that has one overlay, the child is ranked 5, this handle 6, and
    // next ends at 7.
    order.m_rank = next++;
    list.push_back(order);
}
