#include "TpPaneUtil.h"

#include <set>

#include "qoReference.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIWindow.h"
#include "qoUIWindowLayoutItemFinder.h"
#include "qoUIWindowRootLayout.h"

namespace {

class ItemRepResetContext : public qoUI::IWindowCustomVisitContext
{
public:
    ItemRepResetContext() : IWindowCustomVisitContext("com.brvk.ikz.itemRepResetContext") {}

    void visitItem(qoUI::WindowLayoutItem* item) override
    {
        qoUI::WindowLayoutItemRep* rep = item->itemRep();
        // A rep shared by several items is reset once.
        if (rep && m_reset.insert(rep).second)
            rep->reset();
    }

private:
    std::set<const qoUI::WindowLayoutItemRep*> m_reset;
};

class PosAndSizeUninitContext : public qoUI::IWindowCustomVisitContext
{
public:
    explicit PosAndSizeUninitContext(const qo::vector<qoUI::WindowLayout*>& keep)
        : IWindowCustomVisitContext("com.brvk.ikz.Uninit"), m_keep(keep)
    {
    }

    void visitItem(qoUI::WindowLayoutItem* item) override
    {
        if (kept(item)) {
            item->setPosUninited();
            return;
        }
        // The path holds the item's layouts, outermost first, and the item.
        const qoUI::WindowLayoutItemStack& path = itemStack();
        for (int i = 0; i + 1 < path.size(); ++i)
            if (kept(path.at(i)))
                return;
        item->setPosUninited();
        if (item->isLayout())
            item->setSizeUninited();
    }

private:
    bool kept(const qoUI::WindowLayoutItem* item) const
    {
        for (const qoUI::WindowLayout* layout : m_keep)
            if (layout == item)
                return true;
        return false;
    }

    qo::vector<qoUI::WindowLayout*> m_keep;
};

} // namespace

namespace TpPaneUtil {

bool itemRegion(qoUI::Window* window, qoUI::WindowLayoutItem* item, qoUI::Rectangle& out)
{
    if (!window || !item)
        return false;
    qoUI::WindowLayoutItemFinder finder;
    return finder.find(window->rootLayout(), item) && finder.itemRegion(out);
}

qoUI::WindowLayoutItem* itemRegion(qoUI::Window* window, const qoString::CString& name, qoUI::Rectangle& out)
{
    if (!window)
        return nullptr;
    qoUI::WindowLayoutItemFinder finder;
    qoUI::WindowLayoutItem* item = finder.find(window->rootLayout(), name);
    return item && finder.itemRegion(out) ? item : nullptr;
}

bool itemVisibleRegion(qoUI::Window* window, qoUI::WindowLayout* clip, qoUI::WindowLayoutItem* item,
                       qoUI::Rectangle& itemRect, qoUI::Rectangle& visible)
{
    qoUI::Rectangle clipRect;
    if (!itemRegion(window, clip, clipRect) || !itemRegion(window, item, itemRect))
        return false;
    qoUI::Rectangle overlap;
    if (!itemRect.intersect(clipRect, overlap))
        return false;
    visible.set(overlap.x() - itemRect.x(), overlap.y() - itemRect.y(), overlap.width(), overlap.height());
    return true;
}

void resetLayoutRep(qoUI::WindowLayout& layout)
{
    qo::Reference<ItemRepResetContext> ctx(new ItemRepResetContext());
    layout.visit(ctx.get());
}

bool isItemRepResetContext(qoUI::IWindowCustomVisitContext* ctx)
{
    return dynamic_cast<ItemRepResetContext*>(ctx) != nullptr;
}

void uninitPosAndSize(qoUI::WindowLayout& layout, qo::vector<qoUI::WindowLayout*>& keep)
{
    qo::Reference<PosAndSizeUninitContext> ctx(new PosAndSizeUninitContext(keep));
    layout.visit(ctx.get());
}

} // namespace TpPaneUtil
