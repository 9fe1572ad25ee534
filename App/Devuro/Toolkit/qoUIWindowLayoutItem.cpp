#include "qoUIWindowLayoutItem.h"

#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUIRound.h"
#include "qoUIWindow.h"
#include "qoUIWindowLayout.h"

namespace qoUI {

namespace {

// The item on the context's path and current for as long as it is visited,
// also when a hook throws.
class VisitScope
{
public:
    VisitScope(ILayoutItemVisitContext& ctx, const WindowLayoutItem* item)
        : m_ctx(ctx), m_previous(ctx.currentItem())
    {
        m_ctx.itemStack().push(item);
        m_ctx.setCurrentItem(item);
    }
    ~VisitScope()
    {
        m_ctx.setCurrentItem(m_previous);
        m_ctx.itemStack().pop();
    }
    VisitScope(const VisitScope&) = delete;
    VisitScope& operator=(const VisitScope&) = delete;

private:
    ILayoutItemVisitContext& m_ctx;
    const WindowLayoutItem* m_previous;
};

qoLinear::Point2 pixelOf(const qoLinear::Point2& p)
{
    return qoLinear::Point2(toPixel(p.x), toPixel(p.y));
}

} // namespace

WindowLayoutItem::WindowLayoutItem(const qoString::CString& name) : m_name(name)
{
}

WindowLayoutItem::~WindowLayoutItem() = default;

void WindowLayoutItem::visit(ILayoutItemVisitContext* ctx)
{
    bool handled = false;
    switch (ctx->kind()) {
    case ILayoutItemVisitContext::kUpdate:
        if (!m_visible)
            return;
        handled = onUpdate(static_cast<WindowUpdateContext*>(ctx));
        break;
    case ILayoutItemVisitContext::kDraw:
        if (!m_visible)
            return;
        handled = onDraw(static_cast<WindowDrawContext*>(ctx));
        break;
    case ILayoutItemVisitContext::kHit:
        if (!m_visible)
            return;
        handled = onHit(static_cast<WindowHitContext*>(ctx));
        break;
    case ILayoutItemVisitContext::kCustom:
        handled = onCustomVisit(static_cast<IWindowCustomVisitContext*>(ctx));
        break;
    default:
        break;
    }
    if (!handled)
        doVisit(ctx);
}

bool WindowLayoutItem::hit(WindowHitContext* ctx)
{
    if (!m_hitable)
        return false;
    const qoLinear::Point2 p = pixelOf(ctx->currentPoint());
    if (!getFrame().contains(p))
        return false;
    if (m_rep && m_rep->hasHitTest() && !m_rep->hitTest(this, round(p.x - m_pos.x), round(p.y - m_pos.y)))
        return false;
    ctx->setHitItem(this);
    // The layouts around this item, innermost first; a deeper hit replaces
    // those of the layout it was found in.
    qo::vector<const WindowLayout*>& enclosing = ctx->enclosingLayouts();
    enclosing.clear();
    const WindowLayoutItemStack& path = ctx->itemStack();
    for (int i = path.size() - 1; i >= 0; --i)
        if (path.at(i)->isLayout())
            enclosing.append(static_cast<const WindowLayout*>(path.at(i)));
    ctx->setContinue(isLayout());
    return true;
}

WindowLayoutItem* WindowLayoutItem::setVisible(bool visible)
{
    m_visible = visible;
    return this;
}

bool WindowLayoutItem::defaultVisit(ILayoutItemVisitContext* ctx)
{
    switch (ctx->kind()) {
    case ILayoutItemVisitContext::kUpdate:
        if (!m_visible)
            return false;
        if (m_rep)
            m_rep->update(this);
        return true;
    case ILayoutItemVisitContext::kDraw: {
        auto* draw = static_cast<WindowDrawContext*>(ctx);
        if (!m_visible || draw->isSuppressed())
            return false;
        draw->drawItem(this);
        return true;
    }
    case ILayoutItemVisitContext::kHit:
        if (!m_visible)
            return false;
        hit(static_cast<WindowHitContext*>(ctx));
        return true;
    case ILayoutItemVisitContext::kCustom:
        static_cast<IWindowCustomVisitContext*>(ctx)->visitItem(this);
        return true;
    default:
        return false;
    }
}

NativeCommonControl* WindowLayoutItem::native() const
{
    return m_rep ? m_rep->native() : nullptr;
}

void WindowLayoutItem::doVisit(ILayoutItemVisitContext* ctx)
{
    VisitScope scope(*ctx, this);
    if (Window* window = ctx->window())
        window->doVisit(ctx, this);
    else
        defaultVisit(ctx);
}

bool WindowLayoutItem::onDraw(WindowDrawContext*)
{
    return false;
}

bool WindowLayoutItem::onUpdate(WindowUpdateContext*)
{
    return false;
}

bool WindowLayoutItem::onHit(WindowHitContext*)
{
    return false;
}

bool WindowLayoutItem::onCustomVisit(IWindowCustomVisitContext*)
{
    return false;
}

WindowLayoutItem* WindowLayoutItem::hitMe(MouseEvent& event)
{
    const qoLinear::Point2& at = event.getLocalXY();
    qo::Reference<WindowHitContext> ctx(new WindowHitContext(nullptr, toPixel(at.x), toPixel(at.y)));
    visit(ctx.get());
    return ctx->hitItem();
}

WindowLayoutItem* WindowLayoutItem::setItemRep(WindowLayoutItemRep* rep)
{
    m_rep = rep;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setTip(const qoString::IString& tip)
{
    if (tip != m_tip) {
        m_tip = tip;
        Message changed(this, Message::kTipChanged);
        sendMessage(changed);
    }
    return this;
}

WindowLayoutItem* WindowLayoutItem::setHitable(bool hitable)
{
    m_hitable = hitable;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setSize(int width, int height)
{
    return setSize(double(width), double(height));
}

WindowLayoutItem* WindowLayoutItem::setSize(double width, double height)
{
    m_size.set(width, height);
    m_sizeSet = true;
    frameChanged();
    return this;
}

WindowLayoutItem* WindowLayoutItem::setPos(int x, int y)
{
    return setPos(double(x), double(y));
}

WindowLayoutItem* WindowLayoutItem::setPos(double x, double y)
{
    m_pos = qoLinear::Point2(x, y);
    m_posSet = true;
    frameChanged();
    return this;
}

WindowLayoutItem* WindowLayoutItem::setFrame(const Rectangle& frame)
{
    m_pos = frame.getOrigin();
    m_size = frame.getSize();
    m_posSet = m_sizeSet = true;
    frameChanged();
    return this;
}

WindowLayoutItem* WindowLayoutItem::setPosUninited()
{
    m_posSet = false;
    return this;
}

WindowLayoutItem* WindowLayoutItem::setSizeUninited()
{
    m_sizeSet = false;
    return this;
}

bool WindowLayoutItem::getPos(double& x, double& y) const
{
    if (!m_posSet)
        return false;
    x = m_pos.x;
    y = m_pos.y;
    return true;
}

bool WindowLayoutItem::getPos(int& x, int& y) const
{
    if (!m_posSet)
        return false;
    x = round(m_pos.x);
    y = round(m_pos.y);
    return true;
}

bool WindowLayoutItem::getSize(double& width, double& height) const
{
    if (!m_sizeSet)
        return false;
    width = m_size.x;
    height = m_size.y;
    return true;
}

bool WindowLayoutItem::getSize(int& width, int& height) const
{
    if (!m_sizeSet)
        return false;
    width = round(m_size.x);
    height = round(m_size.y);
    return true;
}

Rectangle WindowLayoutItem::getFrame() const
{
    return Rectangle(m_pos, m_size);
}

WindowLayoutItem* WindowLayoutItem::setMargin(int left, int top, int right, int bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    return this;
}

void WindowLayoutItem::getMargin(int& left, int& top, int& right, int& bottom) const
{
    left = m_margins[0];
    top = m_margins[1];
    right = m_margins[2];
    bottom = m_margins[3];
}

void WindowLayoutItem::frameChanged()
{
    Message changed(this, Message::kFrameChanged);
    sendMessage(changed);
}

} // namespace qoUI
