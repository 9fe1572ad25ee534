/*
 * Keeps a colour handle on the canvas with a delete handle as its child and a connector line
 * between them. create() prepares the pictures and line before adding the handle's overlay and the
 * hidden child. The slope given to setRotate() turns the line and also sets the direction in which
 * the child is placed. The line and child are shown and hidden together.
 */
#include "TpColorManipulator.h"

#include <cmath>
#include <cstring>

#include "TpColorManipulatorOverlay.h"
#include "TpGuideOutline.h"
#include "TpLSVBase.h"

TpColorManipulator::TpColorManipulator() : m_picture(new TpColorManipulatorOverlay(0, 0))
{
    initSize();
    m_picture->init(getDefaultImageName(), getOverImageName(), getPressImageName(), getMaskImageName());
}

TpColorManipulator::~TpColorManipulator()
{
    if (m_connectLineOverlay)
        if (TpLSVBase* v = viewer())
            v->removeManipOverlay(m_connectLineOverlay, true, true);
}

void TpColorManipulator::create()
{
    updateOverlay();
    createConnectLine();
    m_state = kNormal;
    setSizeFromImage();
    addOverlay();
    createChild();
}

void TpColorManipulator::createChild()
{
    m_child = qo::Reference<TpFillManipulator>(new TpDeleteColorManipulator);
    m_child->create();
    m_child->setParent(this);
    m_child->hide();
}

void TpColorManipulator::createConnectLine()
{
    TpLSVBase* v = viewer();
    // Does nothing once an overlay exists, so a repeated call cannot add a second line.
    if (v && m_connectLine && !m_connectLineOverlay)
        m_connectLineOverlay = v->addManipOverlay(m_connectLine.get(), TpLSVBase::Offset(0, 0), true, 0.0f, true);
}

void TpColorManipulator::updateOverlay()
{
    m_picture->SetState(TpZaveduOverlay::kNormal);
    m_images[kNormal] = m_picture->GetImage();
    m_picture->SetState(TpZaveduOverlay::kRolledOver);
    const qo::Reference<ilVQMemoryImg> over = m_picture->GetImage();
    // Hover, selection and press share one picture. GetImage() follows the state set just before
    // it, so each pair of calls must stay in order.
    m_images[kHovered] = m_images[kSelected] = m_images[kPressed] = over;
    m_picture->SetState(TpZaveduOverlay::kNormal);
}

void TpColorManipulator::setRotate(float slope)
{
    // Stored before the early return because cacluateChildPos() needs the slope even when there is
    // no line.
    m_slope = slope;
    if (!m_connectLine)
        return;
    const float degrees = float(std::atan(double(slope)) * 57.29577951308232);
    qo::Reference<ilVQMemoryImg> turned = TpGuideOutline::transformed(m_connectLine.get(), 1, 1, degrees);
    const int w = m_connectLine->getWidth(), h = m_connectLine->getHeight();
    // calculateConnectLinePos() centres the line by the unturned size, so the turned picture is
    // cut back to it. A 10 by 30 line turned into 30 by 30 keeps columns 10 to 19.
    if (turned && (turned->getWidth() != w || turned->getHeight() != h)) {
        // The centred part of the connector's own size.
        qo::Reference<ilVQMemoryImg> cut = TpGuideOutline::newPicture(w, h);
        const int ox = (turned->getWidth() - w) / 2, oy = (turned->getHeight() - h) / 2;
        const auto* src = static_cast<const unsigned char*>(turned->getData());
        auto* dst = static_cast<unsigned char*>(cut->getData());
        for (int row = 0; row < h; ++row) {
            const int sy = row + oy;
            if (sy < 0 || sy >= turned->getHeight())
                continue;
            for (int col = 0; col < w; ++col) {
                const int sx = col + ox;
                if (sx >= 0 && sx < turned->getWidth())
                    std::memcpy(dst + (size_t(row) * size_t(w) + size_t(col)) * 4,
                                src + (size_t(sy) * size_t(turned->getWidth()) + size_t(sx)) * 4, 4);
            }
        }
        turned = cut;
    }
    // If turning yields no picture, the line keeps the one it had.
    if (!turned)
        return;
    m_rotatedConnectLine = turned;
    if (TpLSVBase* v = viewer())
        v->swapManipOverlayImages(m_connectLineOverlay, m_rotatedConnectLine.get(), true);
}

TpFillManipulator::Point TpColorManipulator::cacluateChildPos()
{
    // With heights 20 and 10, d is 15: slope 0 puts the child 15 below, slope 1 puts it 10 left
    // and 10 below, as the casts drop the fraction.
    const double theta = std::atan(double(m_slope));
    const int d = m_height / 2 + (m_child ? m_child->height() / 2 : 0);
    return Point(m_position.x - int(std::sin(theta) * d), m_position.y + int(std::cos(theta) * d));
}

TpFillManipulator::Point TpColorManipulator::calculateConnectLinePos() const
{
    // Without a child the line is centred on the handle itself.
    const Point child = m_child ? m_child->getPosition() : m_position;
    const double cx = m_position.x + int(double(child.x - m_position.x) * 0.5);
    const double cy = m_position.y + int(double(child.y - m_position.y) * 0.5);
    const double w = m_connectLine ? m_connectLine->getWidth() : 0, h = m_connectLine ? m_connectLine->getHeight() : 0;
    return Point(int(std::round(cx - w * 0.5)), int(std::round(cy - h * 0.5)));
}

void TpColorManipulator::setPosition(const Point& p)
{
    // Goes first because the line's place is worked out from m_position.
    TpFillManipulator::setPosition(p);
    if (TpLSVBase* v = viewer()) {
        const Point at = calculateConnectLinePos();
        v->setManipOverlayOffset(m_connectLineOverlay, TpLSVBase::Offset(at.x, at.y), true);
    }
}

void TpColorManipulator::showChild()
{
    // Leaves the child and its line hidden when deleting is not offered.
    if (m_noDelete)
        return;
    TpFillManipulator::showChild();
    if (TpLSVBase* v = viewer())
        v->setManipOverlayOpacity(m_connectLineOverlay, 1.0f, true);
}

void TpColorManipulator::hideChild()
{
    TpFillManipulator::hideChild();
    if (TpLSVBase* v = viewer())
        v->setManipOverlayOpacity(m_connectLineOverlay, 0.0f, true);
}

void TpColorManipulator::getOverlayOrders(qo::vector<TpOverlayOrder>& list, int& next) const
{
    TpOverlayOrder order;
    order.m_handle = m_connectLineOverlay;
    // Takes one rank and advances the caller's counter: entered with 5, the line gets 5 and the
    // base class continues from 6.
    order.m_rank = next++;
    list.push_back(order);
    TpFillManipulator::getOverlayOrders(list, next);
}

TpStartColorManipulator::TpStartColorManipulator()
{
    m_colorPosition = -1;
    m_picture->SetBackgroundColor(0);
}
