#pragma once

#include "qoLinearVector2.h"
#include "qoVector.h"

namespace qoUI {

class WindowLayoutItem;

// The path from an outer layout down to the item being visited, outermost
// first; the entries are borrowed from the tree.
class WindowLayoutItemStack
{
public:
    void push(const WindowLayoutItem* item) { m_items.append(item); }
    void pop() { m_items.eraseBack(); }
    int size() const { return m_items.size(); }
    const WindowLayoutItem* at(int i) const { return m_items[i]; }
    const WindowLayoutItem* top() const { return m_items.back(); }

    // The top item's position in the outermost layout's space: the sum of the
    // stored positions of every entry but the outermost.  False, out untouched,
    // below two entries.
    bool getCurrentItemPositionOnRoot(qoLinear::Point2& out) const;

private:
    qo::vector<const WindowLayoutItem*> m_items;
};

} // namespace qoUI
