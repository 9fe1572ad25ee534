/*
 * Hands out zeroed blocks with a hidden header in front that holds a list node and the length. A
 * block given a list stays linked there until it is freed, so FLclean can release them all
 * together; with a null list its caller must free it. The header's size leads from the caller's
 * pointer to the node and back, so only pointers obtained here may be passed in.
 */
#include "FLMemory.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "FLError.h"

namespace {

// In front of every block; its size keeps the caller's bytes aligned for any type.
struct alignas(std::max_align_t) Header
{
    // Has to stay the first member: FLclean casts a node's address straight to its Header.
    FLnode m_node;
    int64_t m_length = 0;
};

Header* headerOf(void* block)
{
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - sizeof(Header));
}

void* bytesOf(Header* header) { return reinterpret_cast<unsigned char*>(header) + sizeof(Header); }

// Room a block of length bytes may take: the header and the bytes within size_t.
bool fits(int64_t length) { return uint64_t(length) <= SIZE_MAX - sizeof(Header); }

} // namespace

void FLinitmkey(FLlist* memory) { FLinitlist(memory); }

void FLclean(FLlist* memory)
{
    // Starts from the head each time, so no link is read from a freed block.
    while (memory->m_head.m_next != &memory->m_end)
        FLfree(bytesOf(reinterpret_cast<Header*>(memory->m_head.m_next)));
}

void* FLmalloc(int64_t length, FLlist* memory)
{
    if (length <= 0)
        return nullptr;
    void* raw = fits(length) ? std::calloc(1, sizeof(Header) + size_t(length)) : nullptr;
    if (!raw) {
        FLseterror(FL_ERR_MEMORY);
        return nullptr;
    }
    Header* header = new (raw) Header;
    header->m_length = length;
    if (memory)
        FLtailnode(memory, &header->m_node);
    return bytesOf(header);
}

void FLfree(void* block)
{
    if (!block)
        return;
    Header* header = headerOf(block);
    FLdelnode(&header->m_node);
    std::free(header);
}

void* FLrealloc(void* block, int64_t length, FLlist* memory)
{
    if (!block)
        return FLmalloc(length, memory);
    if (length <= 0) {
        FLfree(block);
        return nullptr;
    }
    Header* header = headerOf(block);
    // The block may move: it leaves its list and comes back at the same place.
    FLnode* before = header->m_node.m_prev;
    FLdelnode(&header->m_node);
    void* raw = fits(length) ? std::realloc(header, sizeof(Header) + size_t(length)) : nullptr;
    // realloc leaves the old block intact on failure, so it is linked again and still belongs to
    // the caller.
    if (!raw) {
        if (before)
            FLinsnode(&header->m_node, before);
        FLseterror(FL_ERR_MEMORY);
        return nullptr;
    }
    header = static_cast<Header*>(raw);
    // realloc does not clear what it adds: growing from 10 to 16 zeroes bytes 10 to 15.
    if (length > header->m_length)
        std::memset(static_cast<unsigned char*>(bytesOf(header)) + header->m_length, 0,
                    size_t(length - header->m_length));
    header->m_length = length;
    if (before)
        FLinsnode(&header->m_node, before);
    return bytesOf(header);
}

void* FLgrow(void* block, int64_t length, FLlist* memory)
{
    if (block && headerOf(block)->m_length >= length)
        return block;
    // The old contents are dropped; FLrgrow keeps them.
    FLfree(block);
    return FLmalloc(length, memory);
}

void* FLrgrow(void* block, int64_t length, FLlist* memory)
{
    if (block && headerOf(block)->m_length >= length)
        return block;
    return FLrealloc(block, length, memory);
}
