/*
 * Keeps the ordered children of each node and links every inserted child back to its parent by a
 * plain pointer.
 */
#include "TpQKeyBindingTreeItem.h"

TpQKeyBindingTreeItem::TpQKeyBindingTreeItem(int commandID) : m_commandID(commandID) {}

TpQKeyBindingTreeItem::~TpQKeyBindingTreeItem() = default;

TpQKeyBindingTreeItem::Ptr TpQKeyBindingTreeItem::getChild(int index) const
{
    if (index < 0 || index >= getChildCount())
        return Ptr();
    return m_children[size_t(index)];
}

int TpQKeyBindingTreeItem::indexOf(const TpQKeyBindingTreeItem* child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child)
            return int(i);
    return -1;
}

bool TpQKeyBindingTreeItem::appendChild(const Ptr& child)
{
    return insertChild(getChildCount(), child);
}

bool TpQKeyBindingTreeItem::insertChild(int index, const Ptr& child)
{
    // Searching all levels below keeps a node from being listed twice under this one, where
    // m_parent could name just one place.
    if (!child || child.get() == this || contains(child.get()))
        return false;
    // With three children, index 3 or -1 appends and index 1 inserts before the second;
    // appendChild relies on this by passing the count.
    if (index < 0 || index >= getChildCount())
        m_children.push_back(child);
    else
        m_children.insert(m_children.begin() + index, child);
    child->m_parent = this;
    return true;
}

bool TpQKeyBindingTreeItem::contains(const TpQKeyBindingTreeItem* node) const
{
    for (const Ptr& child : m_children)
        if (child.get() == node || child->contains(node))
            return true;
    return false;
}
