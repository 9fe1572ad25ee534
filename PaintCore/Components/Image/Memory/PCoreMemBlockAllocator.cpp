#include "PCoreMemBlockAllocator.h"

#include "PCoreFreeLink.h"
#include "PCorePageRelease.h"

namespace {

constexpr uint64_t kMinElementSize = 8;

} // namespace

PCoreMemBlockAllocator::PCoreMemBlockAllocator(void* data, uint64_t total, uint64_t elementSize)
    : m_dataPtr(data), m_freeList(nullptr), m_elementSize(elementSize), m_totalSize(total),
      m_elementCount(0), m_carved(0), m_numAllocated(0), m_numFreed(0), m_frozen(false), m_frozenAlloc(false),
      m_fixed(false), m_prev(nullptr), m_next(nullptr), m_pageAllocator(nullptr)
{
    if (elementSize == 0)
        return;
    countElements();
    initFreeElements();
}

PCoreMemBlockAllocator::~PCoreMemBlockAllocator() = default;

void PCoreMemBlockAllocator::countElements()
{
    if (m_elementSize == 0)
        return;
    if (m_elementSize < kMinElementSize)
        m_elementSize = kMinElementSize;
    m_elementCount = static_cast<int32_t>(m_totalSize / m_elementSize);
}

uint64_t PCoreMemBlockAllocator::freshRunAt(const void* element, uint64_t windowBytes) const
{
    if (!m_dataPtr || m_elementSize == 0 || windowBytes == 0)
        return 0;
    const uintptr_t address = reinterpret_cast<uintptr_t>(element);
    const uintptr_t base = reinterpret_cast<uintptr_t>(m_dataPtr);
    if (address < base || address - base >= m_totalSize)
        return 0;
    const uint64_t offset = address - base;
    // Only the element just carved from untouched memory, and only where a
    // run begins: the elements after it in the run are carved next.
    if (offset % windowBytes != 0 || offset / m_elementSize + 1 != uint64_t(m_carved))
        return 0;
    const uint64_t end = uint64_t(m_elementCount) * m_elementSize;
    return end - offset < windowBytes ? end - offset : windowBytes;
}

void PCoreMemBlockAllocator::returnFreeElements() const
{
    if (!m_dataPtr || m_elementSize == 0 || m_frozen)
        return;
    char* const base = static_cast<char*>(m_dataPtr);
    const uint64_t carvedBytes = uint64_t(m_carved) * m_elementSize;
    if (carvedBytes < m_totalSize)
        PCorePageRelease::release(base + carvedBytes, size_t(m_totalSize - carvedBytes));
    // Past its link: release keeps the system page the link lies in.
    constexpr uint64_t kLink = sizeof(void*);
    for (void* element = m_freeList; element; element = PCoreFreeLink(element))
        PCorePageRelease::release(static_cast<char*>(element) + kLink, size_t(m_elementSize - kLink));
}

void PCoreMemBlockAllocator::initFreeElements()
{
    if (!m_dataPtr)
        return;
    // Nothing is written: the elements not yet carved are free without a link,
    // so that a new block's pages stay untouched until they are used.
    m_freeList = nullptr;
    m_carved = 0;
    m_numFreed = m_elementCount;
}

void PCoreMemBlockAllocator::reinit(uint64_t elementSize)
{
    m_elementSize = elementSize < kMinElementSize ? kMinElementSize : elementSize;
    m_freeList = nullptr;
    m_carved = 0;
    m_numAllocated = m_numFreed = 0;
    m_frozen = m_frozenAlloc = m_fixed = false;
    m_pageAllocator = nullptr;
    m_prev = m_next = nullptr;
    countElements();
    initFreeElements();
}

void PCoreMemBlockAllocator::setTotalSize(uint64_t total)
{
    if (total == m_totalSize)
        return;
    m_totalSize = total;
    countElements();
}

void* PCoreMemBlockAllocator::alloc()
{
    if (!canAlloc())
        return nullptr;
    void* element = m_freeList;
    if (element)
        m_freeList = PCoreFreeLink(element);
    else
        element = static_cast<char*>(m_dataPtr) + uint64_t(m_carved++) * m_elementSize;
    ++m_numAllocated;
    --m_numFreed;
    return element;
}

bool PCoreMemBlockAllocator::free(void* p)
{
    if (!isInside(p))
        return false;
    PCoreSetFreeLink(p, m_freeList);
    m_freeList = p;
    --m_numAllocated;
    ++m_numFreed;
    return true;
}

void PCoreMemBlockAllocator::freeEverything()
{
    m_freeList = nullptr;
    m_carved = m_elementCount;
    m_numAllocated = m_numFreed = 0;
}

bool PCoreMemBlockAllocator::isInside(void* p) const
{
    if (!p || !m_dataPtr)
        return false;
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    const uintptr_t base = reinterpret_cast<uintptr_t>(m_dataPtr);
    return address >= base && address - base < m_totalSize;
}

bool PCoreMemBlockAllocator::canAlloc() const
{
    return !m_frozenAlloc && !m_frozen && (m_freeList || (m_dataPtr && m_carved < m_elementCount));
}

bool PCoreMemBlockAllocator::isFull() const
{
    return m_elementCount == m_numAllocated;
}

void PCoreMemBlockAllocator::setFrozen(bool frozen)
{
    m_frozen = m_frozenAlloc = frozen;
    if (frozen)
        freeEverything();
}
