/*
 * Sets at most one freed block aside and hands it to the next allocation before asking the heap.
 */
#include "ReusedAddress.h"

#include <new>

namespace {

void* sFreeBlock = nullptr;

} // namespace

void* ReusedAddress::operator new(std::size_t size)
{
    if (size > kBlock)
        throw std::bad_alloc();
    if (void* block = sFreeBlock) {
        sFreeBlock = nullptr;
        return block;
    }
    // Blocks get the full size whatever was asked for, so a kept one fits any later request.
    return ::operator new(kBlock);
}

void ReusedAddress::operator delete(void* block)
{
    if (!block)
        return;
    if (!sFreeBlock)
        sFreeBlock = block;
    else
        ::operator delete(block);
}
