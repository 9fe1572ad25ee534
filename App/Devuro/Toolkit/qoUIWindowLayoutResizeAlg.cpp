#include "qoUIWindowLayoutResizeAlg.h"

#include <cmath>

#include "qoUILayoutItemVisitContext.h"
#include "qoUIWindowLayout.h"

namespace qoUI {

namespace {

constexpr double kTolerance = 1e-12;

bool same(double a, double b)
{
    return std::fabs(a - b) < kTolerance;
}

class ResizeContext : public IWindowCustomVisitContext
{
public:
    ResizeContext(const WindowLayout* layout, double dx, double dy)
        : IWindowCustomVisitContext("com.brvk.ikz.layout.resizeVisitContext"), m_layout(layout), m_dx(dx), m_dy(dy)
    {
    }

    void visitItem(WindowLayoutItem* item) override
    {
        const WindowLayoutItemStack& path = itemStack();
        if (path.size() != 2 || path.at(0) != m_layout || !item->isVisible())
            return;
        double x = 0, y = 0;
        item->getPos(x, y);
        item->setPos(x + m_dx, y + m_dy);
    }

private:
    const WindowLayout* m_layout;
    double m_dx, m_dy;
};

} // namespace

WindowLayoutResizeAlg::WindowLayoutResizeAlg() = default;

WindowLayoutResizeAlg::~WindowLayoutResizeAlg() = default;

WindowLayoutResizeAlg::EOrientation WindowLayoutResizeAlg::orientation(const Rectangle& o, const Rectangle& n)
{
    const bool sameX = same(o.x(), n.x()), sameY = same(o.y(), n.y());
    const bool sameRight = same(o.x() + o.width(), n.x() + n.width());
    const bool sameTop = same(o.y() + o.height(), n.y() + n.height());
    if (same(o.x() + o.width() / 2, n.x() + n.width() / 2))
        return sameY ? kTop : kBottom;
    if (same(o.y() + o.height() / 2, n.y() + n.height() / 2))
        return sameX ? kRight : kLeft;
    if (sameX && sameY)
        return kTopRight;
    if (sameRight && sameTop)
        return kBottomLeft;
    if (sameX && sameTop)
        return kBottomRight;
    if (sameRight && sameY)
        return kTopLeft;
    return kNone;
}

bool WindowLayoutResizeAlg::resize(WindowLayout* layout, const Rectangle& before, const Rectangle& after)
{
    double w = 0, h = 0;
    layout->getSize(w, h);
    return resizeWithOffset(layout, orientation(before, after), after.width() - w, after.height() - h);
}

bool WindowLayoutResizeAlg::resizeWithOffset(WindowLayout* layout, EOrientation orientation, double dx, double dy)
{
    double shiftX = 0, shiftY = 0;
    switch (orientation) {
    case kBottom:
    case kBottomRight:
        shiftY = dy;
        break;
    case kLeft:
    case kTopLeft:
        shiftX = dx;
        break;
    case kBottomLeft:
        shiftX = dx;
        shiftY = dy;
        break;
    default:
        break;
    }
    qo::Reference<ResizeContext> ctx(new ResizeContext(layout, shiftX, shiftY));
    layout->visit(ctx.get());
    double w = 0, h = 0;
    layout->getSize(w, h);
    layout->setSize(w + dx, h + dy);
    return true;
}

} // namespace qoUI
