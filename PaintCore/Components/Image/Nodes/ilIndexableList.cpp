/*
 * Keeps items in a ring closed by the list object itself, so insertion and removal need no special
 * case at the ends. Lookup by position walks from the nearest known place: either end, or a cursor
 * left by an earlier lookup. The sentinel is turned into null before it reaches a caller.
 */
#include "ilIndexableList.h"

ilIndexableList::ilIndexableList()
{
    m_next = this;
    m_prev = this;
}

ilIndexableList::~ilIndexableList()
{
    ilListNode* node = m_next;
    while (node != this) {
        ilListNode* following = node->m_next;
        delete static_cast<ilLinkItem*>(node);
        node = following;
    }
}

ilLinkItem* ilIndexableList::item(ilListNode* node) const
{
    return node == this ? nullptr : static_cast<ilLinkItem*>(node);
}

ilLinkItem* ilIndexableList::findLink(int i)
{
    if (i < 0 || i >= m_count)
        return nullptr;
    if (i == 0)
        return first();
    if (i == m_count - 1)
        return last();
    if (i == m_cursorIndex)
        return item(m_cursorItem);

    // Walk from whichever known position is nearest.
    int fromFirst = i;
    int fromLast = m_count - 1 - i;
    // Without a cursor the distance becomes m_count, more than from either end, so the null cursor
    // is never walked. With 10 items, a cursor at 6 and i = 4, the distances are 4, 5 and 2, and
    // the walk goes back two steps from the cursor.
    int fromCursor = m_cursorIndex < 0 ? m_count : (i > m_cursorIndex ? i - m_cursorIndex : m_cursorIndex - i);
    ilListNode* node;
    if (fromCursor <= fromFirst && fromCursor <= fromLast) {
        node = m_cursorItem;
        for (int k = m_cursorIndex; k < i; ++k)
            node = node->m_next;
        for (int k = m_cursorIndex; k > i; --k)
            node = node->m_prev;
    } else if (fromFirst <= fromLast) {
        node = m_next;
        for (int k = 0; k < i; ++k)
            node = node->m_next;
    } else {
        node = m_prev;
        for (int k = m_count - 1; k > i; --k)
            node = node->m_prev;
    }
    m_cursorIndex = i;
    m_cursorItem = node;
    return item(node);
}

ilLinkItem* ilIndexableList::findItem(const ilLink* link) const
{
    for (ilListNode* node = m_next; node != this; node = node->m_next) {
        if (static_cast<ilLinkItem*>(node)->m_link == link)
            return static_cast<ilLinkItem*>(node);
    }
    return nullptr;
}

void ilIndexableList::append(ilLinkItem* item)
{
    item->m_next = this;
    item->m_prev = m_prev;
    m_prev->m_next = item;
    m_prev = item;
    ++m_count;
}

void ilIndexableList::unlink(ilLinkItem* item)
{
    item->m_prev->m_next = item->m_next;
    item->m_next->m_prev = item->m_prev;
    item->m_next = item->m_prev = nullptr;
    --m_count;
    // Later positions have shifted and the cursor may be the removed item, so it is forgotten;
    // append moves no position and keeps it.
    m_cursorIndex = -1;
    m_cursorItem = nullptr;
}
