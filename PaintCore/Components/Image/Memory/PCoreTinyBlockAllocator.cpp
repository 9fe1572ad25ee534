/*
 * Hands out elements of one size from child blocks that gain and lose their storage as needed.
 * Children with storage sit in a list ordered by address, which lets a freed pointer be matched to
 * its child. A child whose storage goes on a free moves to the spare chain and is reused before a
 * new one is made. The current child is a shortcut for the next request, and may also be one that
 * failed to get storage and is in neither list. Allocating, freeing and lookup take the mutex;
 * child() does not.
 */
#include "PCoreTinyBlockAllocator.h"

#include "PCoreMemMgr.h"
#include "PCoreTinyChildBlockAllocator.h"

namespace {

// Children are separate allocations, so their addresses are compared as integers rather than as
// pointers.
uintptr_t address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

PCoreTinyChildBlockAllocator* nextChild(const PCoreTinyChildBlockAllocator* c)
{
    return static_cast<PCoreTinyChildBlockAllocator*>(c->next());
}

PCoreTinyChildBlockAllocator* prevChild(const PCoreTinyChildBlockAllocator* c)
{
    return static_cast<PCoreTinyChildBlockAllocator*>(c->prev());
}

void deleteChain(PCoreTinyChildBlockAllocator* c)
{
    while (c) {
        // Read before the delete, which destroys the link.
        PCoreTinyChildBlockAllocator* next = nextChild(c);
        delete c;
        c = next;
    }
}

} // namespace

PCoreTinyBlockAllocator::PCoreTinyBlockAllocator(uint64_t elementSize)
    : m_elementSize(elementSize), m_mutex(true), m_current(nullptr), m_first(nullptr),
      m_last(nullptr), m_spare(nullptr)
{
}

PCoreTinyBlockAllocator::~PCoreTinyBlockAllocator()
{
    // A current child without storage is in neither list.
    if (m_current && !m_current->dataPtr())
        delete m_current;
    deleteChain(m_first);
    deleteChain(m_spare);
}

PCoreTinyChildBlockAllocator* PCoreTinyBlockAllocator::child() const
{
    return m_first;
}

int PCoreTinyBlockAllocator::childCount() const
{
    qoThread::MutexOp op(m_mutex, true);
    op.lock();
    int count = 0;
    for (PCoreTinyChildBlockAllocator* c = m_first; c; c = nextChild(c))
        ++count;
    return count;
}

void* PCoreTinyBlockAllocator::alloc()
{
    qoThread::MutexOp op(m_mutex, true);
    op.lock();
    // A current child without storage is passed over here: it must go through allocFromNewChild(),
    // which lists it once it has some.
    if (m_current && m_current->dataPtr())
        if (void* p = m_current->alloc())
            return p;
    for (PCoreTinyChildBlockAllocator* c = m_first; c; c = nextChild(c))
        if (void* p = c->alloc()) {
            m_current = c;
            return p;
        }
    return allocFromNewChild();
}

// A current child without storage failed to get some last time: it is in no
// list, so it is the one to try again, and it joins the ordered list only once it
// has storage (elements of an unlisted child could never be found again).
void* PCoreTinyBlockAllocator::allocFromNewChild()
{
    PCoreTinyChildBlockAllocator* c = m_current && !m_current->dataPtr() ? m_current : nullptr;
    if (!c && m_spare) {
        c = m_spare;
        m_spare = nextChild(c);
        // Cuts the child off from the spare chain, so that no old link remains if it gets no
        // storage and stays current.
        c->setNext(nullptr);
    }
    if (!c) {
        // The flag is on only around this new and then returns to its earlier value, so a caller
        // that had already set it keeps it.
        const bool previous = PCoreMemMgr::setUseSystemOperator(true);
        c = new PCoreTinyChildBlockAllocator(kChildBytes, m_elementSize);
        PCoreMemMgr::setUseSystemOperator(previous);
    }
    // Set before the attempt, so that a child that gets no storage is still owned and is tried
    // again next time.
    m_current = c;
    void* p = c->alloc();
    if (c->dataPtr())
        insertOrdered(c);
    return p;
}

// The child must have storage, since its address decides its place: with children at 0x1000 and
// 0x5000, one at 0x3000 goes between them.
void PCoreTinyBlockAllocator::insertOrdered(PCoreTinyChildBlockAllocator* child)
{
    PCoreTinyChildBlockAllocator* after = m_first;
    while (after && address(after->dataPtr()) < address(child->dataPtr()))
        after = nextChild(after);
    if (after) {
        PCoreTinyChildBlockAllocator* before = prevChild(after);
        child->setPrev(before);
        child->setNext(after);
        after->setPrev(child);
        if (before)
            before->setNext(child);
        else
            m_first = child;
    } else {
        child->setPrev(m_last);
        child->setNext(nullptr);
        if (m_last)
            m_last->setNext(child);
        else
            m_first = child;
        m_last = child;
    }
}

// Works from the links alone, because the child has already lost its storage when free() calls
// this.
void PCoreTinyBlockAllocator::unlinkOrdered(PCoreTinyChildBlockAllocator* child)
{
    PCoreTinyChildBlockAllocator* before = prevChild(child);
    PCoreTinyChildBlockAllocator* after = nextChild(child);
    if (before)
        before->setNext(after);
    else
        m_first = after;
    if (after)
        after->setPrev(before);
    else
        m_last = before;
    child->setPrev(nullptr);
    child->setNext(nullptr);
}

PCoreTinyChildBlockAllocator* PCoreTinyBlockAllocator::findChild(void* p) const
{
    if (!m_first)
        return nullptr;
    // The address order makes the first start and the last end the bounds of all the children, so
    // foreign pointers outside them are refused without a walk.
    if (address(p) < address(m_first->dataPtr()) ||
        address(p) >= address(m_last->dataPtr()) + m_last->totalSize())
        return nullptr;
    // With a single child the bounds just checked are its own.
    if (m_first == m_last)
        return m_first;
    if (m_current && m_current->isInside(p))
        return m_current;
    for (PCoreTinyChildBlockAllocator* c = m_first; c; c = nextChild(c))
        if (c->isInside(p))
            return c;
    // The pointer lies in a gap between two children.
    return nullptr;
}

bool PCoreTinyBlockAllocator::free(void* p)
{
    qoThread::MutexOp op(m_mutex, true);
    op.lock();
    PCoreTinyChildBlockAllocator* c = findChild(p);
    if (!c || !c->free(p))
        return false;
    // Freeing an element can make the child drop its storage, so the pointer is read again after
    // the free.
    if (c->dataPtr()) {
        m_current = c;
    } else {
        unlinkOrdered(c);
        // Left as current, the child would be both there and in the spare chain, and the
        // destructor would delete it twice.
        if (m_current == c)
            m_current = nullptr;
        // The spare chain is linked through next only; unlinkOrdered() has already cleared prev.
        c->setNext(m_spare);
        m_spare = c;
    }
    return true;
}

bool PCoreTinyBlockAllocator::isInside(void* p) const
{
    qoThread::MutexOp op(m_mutex, true);
    op.lock();
    return findChild(p) != nullptr;
}
