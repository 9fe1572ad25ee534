#include "qoUIWindowLayoutItemStack.h"

#include "qoUIWindowLayoutItem.h"

namespace qoUI {

bool WindowLayoutItemStack::getCurrentItemPositionOnRoot(qoLinear::Point2& out) const
{
    if (m_items.size() < 2)
        return false;
    qoLinear::Point2 sum;
    for (int i = 1; i < m_items.size(); ++i) {
        const qoLinear::Point2 p = m_items[i]->getFrame().getOrigin();
        sum = qoLinear::Point2(sum.x + p.x, sum.y + p.y);
    }
    out = sum;
    return true;
}

} // namespace qoUI
