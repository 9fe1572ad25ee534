#pragma once

#include <cstdint>

#include "ilClassList.h"
#include "ilIndexableList.h"
#include "ilStatus.h"

// Attribute bits, shared by the pending, set and allowed masks and by setAltered.
enum ilAttribute : uint32_t {
    ilAttrContents = 0x1, // contents or inputs
    ilAttrAnything = 0x2, // allowed everywhere, names no attribute
    ilAttrType = 0x4,
    ilAttrOrder = 0x8,
    ilAttrPageSize = 0x10,
    ilAttrWidth = 0x20,
    ilAttrHeight = 0x40,
    ilAttrChans = 0x80,
    ilAttrDepth = 0x100,
    ilAttrCoordSpace = 0x200,
    ilAttrColorModel = 0x400,
    ilAttrMinPixel = 0x800,
    ilAttrMaxPixel = 0x1000,
    ilAttrMinMaxValue = 0x2000,
    ilAttrFill = 0x4000,
    ilAttrDontTellChildren = 0x20000000, // modifier
    ilAttrDontMarkPending = 0x40000000,  // modifier: only the children become pending
};

// A node in the graph of images that feed one another.  Attributes are derived
// lazily: setAltered records a change and passes it on to every dependent link
// once, and resetCheck, called before every attribute read, brings the parents
// and then this link up to date.
//
// Reference counted by hand (ref/unref, or qo::Reference): each input slot holds
// one count on its parent; the release that reaches 0 deletes the link.
class ilLink {
public:
    static constexpr ilClassList classList{"ilLink", nullptr};

    ilLink();
    virtual ~ilLink();
    ilLink(const ilLink&) = delete;
    ilLink& operator=(const ilLink&) = delete;

    // Class registry.
    virtual int derivesFrom(const ilClassList* list) const;
    virtual const char* getClassName(int level = 0) const;
    virtual const char* getDefaultDescription() const;
    virtual const ilClassList* getClassId() const;

    void ref() { ++m_refCount; }
    void unref();
    int getRefCount() const { return m_refCount; }

    // Graph.
    ilStatus setParent(ilLink* parent, int index);
    ilStatus removeParent(ilLink* parent);
    ilLink* getParent(int index) const;
    int getMaxIndex() const;
    int getNumChildren() const { return m_children.count(); }

    // Lazy attributes.
    ilStatus setAltered(uint32_t bits);
    ilStatus resetCheck();
    // The status word as it stands, without a reset.
    ilStatus getStatus() const { return m_status; }
    // 0 without parents, else 1 + the deepest parent.
    int getLinkDepth() { resetCheck(); return m_depth; }
    uint32_t getPendingMask() const { return m_pending; }
    uint32_t getSetMask() const { return m_setMask; }
    uint32_t getAllowedMask() const { return m_allowed; }

    // Recomputes the derived attributes; resetCheck calls it when a change is pending.
    virtual void reset();
    // Runs when a link with nothing pending receives its first change.
    virtual void alterAction();

protected:
    bool isSet(uint32_t bits) const { return (m_setMask & bits) != 0; }

    ilStatus m_status = ilOKAY;
    int32_t m_depth = 0;
    ilIndexableList m_parents;
    ilIndexableList m_children;
    uint32_t m_pending = ilAttrContents; // a new link resets on its first read
    uint32_t m_setMask = 0;
    uint32_t m_allowed = ilAttrContents | ilAttrAnything;
    int32_t m_refCount = 0;

private:
    static constexpr uint32_t kResetRunning = 0x80000000u;
    static constexpr uint32_t kChildrenTold = 0x40000000u;

    ilLinkItem* findSlot(int index) const;
    // Drops the parent held by a slot: its back-link to us and our count on it.
    void releaseParent(ilLink* parent);
};
