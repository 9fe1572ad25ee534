#include "PCoreChunkBlockAllocator.h"

#include <new>

#include "PCoreFreeLink.h"
#include "PCoreMemMgr.h"
#include "qoMutex.h"

namespace {

// The 16-byte header that starts every chunk.
struct ChunkHeader
{
    int32_t handedOut;
    int32_t fromManager;   // 1: the chunk came from the manager, not the system
    void* older;
};
static_assert(sizeof(ChunkHeader) == 16, "records start 16 bytes into a chunk");

ChunkHeader* header(void* chunk)
{
    return static_cast<ChunkHeader*>(chunk);
}

} // namespace

PCoreChunkBlockAllocator::PCoreChunkBlockAllocator(uint64_t elementSize, int elementsPerChunk)
    : m_freeList(nullptr), m_chunks(nullptr), m_elementSize(elementSize < 8 ? 8 : (elementSize + 7) & ~uint64_t(7)),
      m_chunkBytes(0), m_totalBytes(0), m_elementsPerChunk(elementsPerChunk < 1 ? 1 : elementsPerChunk),
      m_numAllocated(0), m_numFreed(0), m_mutex(std::make_unique<qoThread::Mutex>(true))
{
    m_chunkBytes = m_elementSize * uint64_t(m_elementsPerChunk) + sizeof(ChunkHeader);
}

PCoreChunkBlockAllocator::~PCoreChunkBlockAllocator()
{
    for (void* chunk = m_chunks; chunk;) {
        void* older = header(chunk)->older;
        if (header(chunk)->fromManager)
            PCoreMemMgr::free(chunk, m_chunkBytes);
        else
            PCoreMemMgr::systemFree(chunk);
        chunk = older;
    }
}

void* PCoreChunkBlockAllocator::carve()
{
    ChunkHeader* newest = header(m_chunks);
    void* record = static_cast<char*>(m_chunks) + sizeof(ChunkHeader) + uint64_t(newest->handedOut) * m_elementSize;
    ++newest->handedOut;
    ++m_numAllocated;
    return record;
}

void* PCoreChunkBlockAllocator::alloc()
{
    {
        qoThread::MutexOp op(*m_mutex, true);
        op.lock();
        if (m_freeList) {
            void* record = m_freeList;
            m_freeList = PCoreFreeLink(record);
            ++m_numAllocated;
            --m_numFreed;
            return record;
        }
        if (m_chunks && header(m_chunks)->handedOut < m_elementsPerChunk)
            return carve();
    }

    // The new chunk is had with the mutex released: the manager takes its own
    // lock, and a thread holding that lock may be waiting for this pool.
    void* chunk = PCoreMemMgr::systemAlloc(m_chunkBytes);
    const bool fromManager = !chunk;
    if (fromManager)
        chunk = PCoreMemMgr::alloc(m_chunkBytes);
    if (!chunk)
        return nullptr;

    qoThread::MutexOp op(*m_mutex, true);
    op.lock();
    // Another thread may have added a chunk meanwhile; its unused records join the
    // free list so that none is lost.
    if (m_chunks) {
        ChunkHeader* newest = header(m_chunks);
        while (newest->handedOut < m_elementsPerChunk) {
            void* record = carve();
            --m_numAllocated;
            PCoreSetFreeLink(record, m_freeList);
            m_freeList = record;
            ++m_numFreed;
        }
    }
    new (chunk) ChunkHeader{0, fromManager ? 1 : 0, m_chunks};
    m_chunks = chunk;
    m_totalBytes += m_chunkBytes;
    return carve();
}

bool PCoreChunkBlockAllocator::free(void* p)
{
    if (!p)
        return true;
    qoThread::MutexOp op(*m_mutex, true);
    op.lock();
    PCoreSetFreeLink(p, m_freeList);
    m_freeList = p;
    --m_numAllocated;
    ++m_numFreed;
    return true;
}

int PCoreChunkBlockAllocator::numAllocated() const
{
    qoThread::MutexOp op(*m_mutex, true);
    op.lock();
    return m_numAllocated;
}

uint64_t PCoreChunkBlockAllocator::totalBytes() const
{
    qoThread::MutexOp op(*m_mutex, true);
    op.lock();
    return m_totalBytes;
}
