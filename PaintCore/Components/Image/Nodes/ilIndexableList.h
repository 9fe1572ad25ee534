#pragma once

#include <cstdint>

class ilLink;

// Links of a circular doubly linked list; the list object itself is the sentinel.
struct ilListNode {
    ilListNode* m_next;
    ilListNode* m_prev;
};

// One input slot of a link (or one back-link to a child).
struct ilLinkItem : ilListNode {
    ilLink* m_link = nullptr;
    int32_t m_index = 0;
};

// The parents or children of a link.  A cursor remembers the last item looked up by
// position, so that visiting the items in index order costs one step each.
class ilIndexableList : private ilListNode {
public:
    ilIndexableList();
    ~ilIndexableList(); // deletes the items still held
    ilIndexableList(const ilIndexableList&) = delete;
    ilIndexableList& operator=(const ilIndexableList&) = delete;

    int count() const { return m_count; }
    ilLinkItem* first() const { return item(m_next); }
    ilLinkItem* last() const { return item(m_prev); }
    // The item after item in list order, or null at the end.
    ilLinkItem* next(const ilLinkItem* item) const { return this->item(item->m_next); }

    // The item at position i (0-based), or null when out of range.
    ilLinkItem* findLink(int i);
    // The first item with the given link, or null.
    ilLinkItem* findItem(const ilLink* link) const;

    void append(ilLinkItem* item);
    // Takes item out of the list; the caller owns it afterwards.
    void unlink(ilLinkItem* item);

private:
    ilLinkItem* item(ilListNode* node) const;

    int m_count = 0;
    int m_cursorIndex = -1;
    ilListNode* m_cursorItem = nullptr;
};
