#include "ItemTipVisitContext.h"

#include "qoNSString.h"
#include "qoUIWindowLayoutItem.h"

ItemTipVisitContext::ItemTipVisitContext() : qoUI::IWindowCustomVisitContext("com.brvk.ikz.tooltip")
{
}

void ItemTipVisitContext::visitItem(qoUI::WindowLayoutItem* item)
{
    if (item->tip().isEmpty())
        return;
    // A custom walk enters hidden layouts too: an item shows only when its
    // whole path does.
    const qoUI::WindowLayoutItemStack& path = itemStack();
    for (int i = 0; i < path.size(); ++i)
        if (!path.at(i)->isVisible())
            return;
    qoLinear::Point2 origin(0, 0);
    path.getCurrentItemPositionOnRoot(origin);
    const qoUI::Rectangle frame = item->getFrame();
    m_tips.push_back({qoUI::Rectangle(origin.x, origin.y, frame.width(), frame.height()),
                      qoNSString::stringWithIString(item->tip())});
}
