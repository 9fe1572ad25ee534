#include "qoUIWindowLayoutItemFinder.h"

#include "qoUILayoutItemVisitContext.h"
#include "qoUIWindowLayout.h"

namespace qoUI {

class WindowLayoutItemFinder::Context : public IWindowCustomVisitContext
{
public:
    explicit Context(const qoString::CString& name) : IWindowCustomVisitContext("com.brvk.ikz.ItemFinder"), m_name(name)
    {
    }
    explicit Context(const WindowLayoutItem* target) : Context(qoString::CString()) { m_target = target; }

    void visitItem(WindowLayoutItem* item) override
    {
        if (m_target ? item != m_target : item->name() != m_name)
            return;
        m_found = item;
        m_path = itemStack();
        setContinue(false);
    }

    WindowLayoutItem* found() const { return m_found; }
    const WindowLayoutItemStack& path() const { return m_path; }

private:
    const WindowLayoutItem* m_target = nullptr; // by name when null
    qoString::CString m_name;
    WindowLayoutItem* m_found = nullptr;
    WindowLayoutItemStack m_path;
};

WindowLayoutItemFinder::WindowLayoutItemFinder() = default;

WindowLayoutItemFinder::~WindowLayoutItemFinder() = default;

WindowLayoutItem* WindowLayoutItemFinder::find(WindowLayout* layout, const qoString::CString& name)
{
    return search(layout, new Context(name)) ? item() : nullptr;
}

bool WindowLayoutItemFinder::find(WindowLayout* layout, const WindowLayoutItem* target)
{
    return search(layout, new Context(target));
}

bool WindowLayoutItemFinder::search(WindowLayout* layout, Context* fresh)
{
    qo::Reference<Context> ctx(fresh);
    m_found = nullptr;
    if (!layout)
        return false;
    layout->visit(ctx.get());
    if (!ctx->found())
        return false;
    m_found = ctx;
    return true;
}

WindowLayoutItem* WindowLayoutItemFinder::item() const
{
    return m_found ? m_found->found() : nullptr;
}

const WindowLayoutItemStack& WindowLayoutItemFinder::itemStack() const
{
    static const WindowLayoutItemStack kNone;
    return m_found ? m_found->path() : kNone;
}

bool WindowLayoutItemFinder::itemRegion(Rectangle& out) const
{
    if (!m_found)
        return false;
    qoLinear::Point2 at;
    double w = 0, h = 0;
    if (!m_found->path().getCurrentItemPositionOnRoot(at) || !m_found->found()->getSize(w, h))
        return false;
    out.set(at.x, at.y, w, h);
    return true;
}

} // namespace qoUI
