#include "qoUIWindowLayoutUtil.h"

#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowLayout.h"

namespace qoUIWindowLayoutUtil {

namespace {

using qoUI::MouseEvent;
using qoUI::WindowLayoutItem;

class ForwardContext : public qoUI::IWindowCustomVisitContext
{
public:
    explicit ForwardContext(const MouseEvent& event)
        : IWindowCustomVisitContext("com.brvk.ikz.eventForwardContext"), m_event(event)
    {
    }

    void visitItem(WindowLayoutItem* item) override
    {
        // The layout the walk started on is not offered the event.
        if (!item->isVisible() || itemStack().size() < 2)
            return;
        // The event's local position is in the starting layout's space: moved
        // into the item's own, then placed as a point of its parent's.
        qoLinear::Point2 inTree;
        itemStack().getCurrentItemPositionOnRoot(inTree);
        const qoLinear::Point2 pos = item->getFrame().getOrigin();
        const qoLinear::Point2& local = m_event.getLocalXY();
        MouseEvent copy(qoLinear::Point2(pos.x + local.x - inTree.x, pos.y + local.y - inTree.y),
                        m_event.getWindowXY(), m_event.getScreenXY(), m_event.newButton(), m_event.getButtons(),
                        m_event.getClickCount(), m_event.getModifiers());
        copy.setLocalPosEventValid();
        if (!item->forwardMouseEvent(copy))
            return;
        m_result = item;
        setContinue(false);
    }

    WindowLayoutItem* result() const { return m_result; }

private:
    const MouseEvent& m_event;
    WindowLayoutItem* m_result = nullptr;
};

} // namespace

WindowLayoutItem* forwardEvent(qoUI::WindowLayout& layout, MouseEvent* event)
{
    if (!event)
        return nullptr;
    qo::Reference<ForwardContext> ctx(new ForwardContext(*event));
    layout.visit(ctx.get());
    return ctx->result();
}

} // namespace qoUIWindowLayoutUtil
