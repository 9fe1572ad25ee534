/*
 * Maintains a graph in both directions: a child's slots name its parents, and each filled slot is
 * matched by a back-link in the parent's child list and one count on the parent. Changes travel
 * down through setAltered, which marks a link and notifies its children. Fresh values are fetched
 * on demand by resetCheck, which updates the parents before running reset. Two private bits in
 * m_pending keep these walks from repeating or re-entering.
 */
#include "ilLink.h"

ilLink::ilLink() = default;

ilLink::~ilLink()
{
    // Children hold counts on us, so normally none remains; a child that still
    // points here (a link destroyed without its count) is cut off rather than
    // left with a dangling input.
    while (ilLinkItem* back = m_children.first()) {
        m_children.unlink(back);
        if (ilLink* child = back->m_link) {
            for (ilLinkItem* slot = child->m_parents.first(); slot; slot = child->m_parents.next(slot)) {
                if (slot->m_link == this)
                    slot->m_link = nullptr;
            }
        }
        delete back;
    }
    while (ilLinkItem* slot = m_parents.first()) {
        m_parents.unlink(slot);
        ilLink* parent = slot->m_link;
        delete slot;
        if (parent)
            releaseParent(parent);
    }
}

int ilLink::derivesFrom(const ilClassList* list) const
{
    return getClassId()->find(list);
}

const char* ilLink::getClassName(int level) const
{
    const ilClassList* record = getClassId();
    for (int k = 0; k < level && record; ++k)
        record = record->m_parent;
    return record ? record->m_name : nullptr;
}

const char* ilLink::getDefaultDescription() const
{
    return "Link";
}

const ilClassList* ilLink::getClassId() const
{
    return &classList;
}

void ilLink::unref()
{
    if (--m_refCount == 0)
        delete this;
}

ilLinkItem* ilLink::findSlot(int index) const
{
    for (ilLinkItem* slot = m_parents.first(); slot; slot = m_parents.next(slot)) {
        if (slot->m_index == index)
            return slot;
    }
    return nullptr;
}

void ilLink::releaseParent(ilLink* parent)
{
    // The back-link goes before unref, because unref may delete the parent, whose destructor
    // empties the slots of children it still lists. A parent filling two slots has two equal
    // back-links, and one is dropped per slot.
    if (ilLinkItem* back = parent->m_children.findItem(this)) {
        parent->m_children.unlink(back);
        delete back;
    }
    parent->unref();
}

// A null parent empties an existing slot without removing it, or adds an empty slot; getMaxIndex
// counts empty slots too.
ilStatus ilLink::setParent(ilLink* parent, int index)
{
    ilLinkItem* slot = findSlot(index);
    if (slot && slot->m_link == parent)
        return ilOKAY;

    // The new parent is counted before the old one is released, so re-pointing a
    // slot never deletes a parent that stays in use.
    if (parent) {
        parent->ref();
        ilLinkItem* back = new ilLinkItem;
        back->m_link = this;
        parent->m_children.append(back);
    }
    if (slot) {
        ilLink* old = slot->m_link;
        slot->m_link = parent;
        if (old)
            releaseParent(old);
    } else {
        slot = new ilLinkItem;
        slot->m_link = parent;
        slot->m_index = index;
        m_parents.append(slot);
    }
    return setAltered(ilAttrContents);
}

// Removes only the first slot holding parent and does not renumber the rest: taking index 0 out of
// 0, 1, 2 leaves 1 and 2.
ilStatus ilLink::removeParent(ilLink* parent)
{
    ilLinkItem* slot = m_parents.findItem(parent);
    if (!slot)
        return ilNO_SUCH_INPUT;
    m_parents.unlink(slot);
    delete slot;
    if (parent)
        releaseParent(parent);
    return setAltered(ilAttrContents);
}

ilLink* ilLink::getParent(int index) const
{
    ilLinkItem* slot = findSlot(index);
    return slot ? slot->m_link : nullptr;
}

int ilLink::getMaxIndex() const
{
    int maxIndex = -1;
    for (ilLinkItem* slot = m_parents.first(); slot; slot = m_parents.next(slot)) {
        if (slot->m_index > maxIndex)
            maxIndex = slot->m_index;
    }
    return maxIndex;
}

ilStatus ilLink::setAltered(uint32_t bits)
{
    if (bits == 0)
        return ilOKAY;
    const uint32_t modifiers = ilAttrDontTellChildren | ilAttrDontMarkPending;
    uint32_t altered = bits;
    // Modifiers steer this call and are never stored as changes. Given alone they stand for a
    // contents change: ilAttrDontMarkPending by itself leaves altered at 0, which becomes
    // ilAttrContents.
    if (bits & modifiers) {
        altered = bits & ~modifiers;
        if (altered == 0)
            altered = ilAttrContents;
    }
    if (altered & ~m_allowed)
        return ilNOT_ALLOWED;

    m_setMask |= altered;
    if (!(bits & ilAttrDontMarkPending)) {
        if (m_pending == 0)
            alterAction();
        m_pending |= altered;
    }

    // A running reset suppresses the notice, and kChildrenTold holds a pending link to one notice
    // until resetCheck clears the mask.
    if (!(m_pending & (kResetRunning | kChildrenTold)) && !(bits & ilAttrDontTellChildren)) {
        // Only a pending link can be sure to clear the mark at its next reset; a
        // clean link passes every change on.
        if (m_pending != 0)
            m_pending |= kChildrenTold;
        for (int k = 0; k < m_children.count(); ++k) {
            ilLinkItem* back = m_children.findLink(k);
            if (back && back->m_link)
                back->m_link->setAltered(ilAttrContents);
        }
    }
    return ilOKAY;
}

ilStatus ilLink::resetCheck()
{
    // The kResetRunning test lets reset read this link's own attributes, and ends a walk round a
    // cycle of links, by returning the status as it stands.
    if ((m_pending & ~(kResetRunning | kChildrenTold)) == 0 || (m_pending & kResetRunning))
        return m_status;

    m_pending |= kResetRunning;
    int deepest = -1;
    for (int k = 0; k < m_parents.count(); ++k) {
        ilLinkItem* slot = m_parents.findLink(k);
        if (slot && slot->m_link) {
            slot->m_link->resetCheck();
            if (slot->m_link->m_depth > deepest)
                deepest = slot->m_link->m_depth;
        }
    }
    m_depth = deepest + 1;

    reset();
    // Clearing the whole mask also drops any bits that reset itself raised through setAltered.
    m_pending = 0;
    return m_status;
}

void ilLink::reset()
{
}

void ilLink::alterAction()
{
}
