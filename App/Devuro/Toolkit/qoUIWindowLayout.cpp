#include "qoUIWindowLayout.h"

#include <algorithm>

#include "qoUILayoutItemVisitContext.h"
#include "qoUIRound.h"

namespace qoUI {

namespace {

struct Margins
{
    int left, top, right, bottom;
};

Margins marginsOf(const WindowLayoutItem& item)
{
    Margins m;
    item.getMargin(m.left, m.top, m.right, m.bottom);
    return m;
}

// The child as a layout to measure or place in turn; only layouts answer
// isLayout.
WindowLayout* asLayout(WindowLayoutItem* item)
{
    return item->isLayout() ? dynamic_cast<WindowLayout*>(item) : nullptr;
}

// The layout on the context's path while its children are visited, also when
// one of them throws.
class ChildrenScope
{
public:
    ChildrenScope(ILayoutItemVisitContext& ctx, const WindowLayout* layout) : m_ctx(ctx)
    {
        m_ctx.itemStack().push(layout);
    }
    ~ChildrenScope() { m_ctx.itemStack().pop(); }
    ChildrenScope(const ChildrenScope&) = delete;
    ChildrenScope& operator=(const ChildrenScope&) = delete;

private:
    ILayoutItemVisitContext& m_ctx;
};

} // namespace

WindowLayout::WindowLayout(const qoString::CString& name, EPlacementKind kind)
    : WindowLayoutItem(name), m_kind(kind)
{
    setHitable(false);
}

WindowLayout::~WindowLayout() = default;

void WindowLayout::doVisit(ILayoutItemVisitContext* ctx)
{
    WindowHitContext* hit =
        ctx->kind() == ILayoutItemVisitContext::kHit ? static_cast<WindowHitContext*>(ctx) : nullptr;
    if (hit && skipHit(hit))
        return;
    WindowLayoutItem::doVisit(ctx);
    if (!ctx->shouldContinue())
        return;

    qoLinear::Point2 at;
    WindowLayoutItem* hitBefore = nullptr;
    if (hit) {
        at = qoLinear::Point2(toPixel(hit->currentPoint().x), toPixel(hit->currentPoint().y));
        hitBefore = hit->hitItem();
        int ox = 0, oy = 0;
        if (!isRootLayout())
            getPos(ox, oy);
        hit->setCurrentPoint(qoLinear::Point2(at.x - ox, at.y - oy));
    }
    {
        ChildrenScope scope(*ctx, this);
        for (const qo::Reference<WindowLayoutItem>& child : m_items) {
            child->visit(ctx);
            if (!ctx->shouldContinue())
                break;
        }
    }
    if (hit) {
        // An item hit before these children (this layout or one around it)
        // that none of them replaced is the answer: the walk ends.
        if (hitBefore && ctx->shouldContinue())
            ctx->setContinue(false);
        // A child found here keeps the point in this layout's space.
        const bool foundHere = !ctx->shouldContinue() && hit->hitItem() && !hitBefore;
        if (!foundHere)
            hit->setCurrentPoint(at);
    }
}

bool WindowLayout::skipHit(WindowHitContext* ctx)
{
    Rectangle frame = getFrame();
    if (isRootLayout())
        frame.set(0, 0, frame.width(), frame.height());
    const qoLinear::Point2 p(toPixel(ctx->currentPoint().x), toPixel(ctx->currentPoint().y));
    return !frame.contains(p);
}

void WindowLayout::addItem(WindowLayoutItem* item)
{
    m_items.append(qo::Reference<WindowLayoutItem>(item));
}

void WindowLayout::insertItemFront(WindowLayoutItem* item)
{
    m_items.prepend(qo::Reference<WindowLayoutItem>(item));
}

bool WindowLayout::removeItem(WindowLayoutItem* item)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == item) {
            m_items.erase(it);
            return true;
        }
    }
    return false;
}

void WindowLayout::removeAllItems()
{
    m_items.clear();
}

qoLinear::Tuple2 WindowLayout::calcAndUpdateLayoutSize()
{
    double accW = 0, accH = 0;
    for (const qo::Reference<WindowLayoutItem>& child : m_items) {
        if (!child->isVisible())
            continue;
        double w = 0, h = 0;
        if (WindowLayout* layout = asLayout(child.get())) {
            if (!layout->getSize(w, h)) {
                const qoLinear::Tuple2 measured = layout->calcAndUpdateLayoutSize();
                w = measured.x;
                h = measured.y;
            }
        } else if (!child->getSize(w, h)) {
            continue;
        }
        const Margins m = marginsOf(*child);
        if (m_kind == kHorizontal) {
            accW += w + double(m.left + m.right);
            accH = std::max(accH, h + double(m.bottom + m.top));
        } else {
            accW = std::max(accW, w + double(m.left + m.right));
            accH += h + double(m.bottom + m.top);
        }
    }
    if (isRootLayout()) {
        const Margins own = marginsOf(*this);
        accW += double(own.left + own.right);
        accH += double(own.bottom + own.top);
    }
    setSize(accW, accH);
    return qoLinear::Tuple2(accW, accH);
}

void WindowLayout::calcAndUpdateLayoutItemPosition()
{
    double cursorX = 0, cursorY = 0;
    if (isRootLayout()) {
        const Margins own = marginsOf(*this);
        cursorX = own.left;
        cursorY = own.bottom;
    }
    for (const qo::Reference<WindowLayoutItem>& child : m_items) {
        double w = 0, h = 0;
        if (!child->isVisible() || !child->getSize(w, h))
            continue;
        const Margins m = marginsOf(*child);
        double x = 0, y = 0;
        if (child->getPos(x, y)) {
            // Placed by hand: the next child follows it, wherever it is.
            if (m_kind == kHorizontal)
                cursorX = x + w + m.right;
            else
                cursorY = y + h + m.top;
            continue;
        }
        if (m_kind == kHorizontal) {
            cursorX += m.left;
            child->setPos(cursorX, cursorY + m.bottom);
            cursorX += m.right + w;
        } else {
            cursorY += m.bottom;
            child->setPos(cursorX + m.left, cursorY);
            cursorY += m.top + h;
        }
        if (WindowLayout* layout = asLayout(child.get()))
            layout->calcAndUpdateLayoutItemPosition();
    }
}

void WindowLayout::calcAndUpdateLayoutRect()
{
    calcAndUpdateLayoutSize();
    calcAndUpdateLayoutItemPosition();
}

} // namespace qoUI
