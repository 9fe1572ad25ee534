/*
 * Replaces the global allocation functions with malloc and free and counts each request once in a
 * shared counter: the array forms forward to the single-object forms instead of counting again.
 */
#include "agCountingNew.h"

#include <cstdlib>
#include <new>

namespace {
long sm_news = 0;
}

long agNewCount()
{
    return sm_news;
}

void* operator new(std::size_t bytes)
{
    ++sm_news;
    // malloc(0) may return null, which would read here as a failure, so an empty request takes one
    // byte.
    if (void* block = std::malloc(bytes ? bytes : 1))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes)
{
    return operator new(bytes);
}
// The library's nothrow forms are counted too, and freed by the deletes below.
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    ++sm_news;
    return std::malloc(bytes ? bytes : 1);
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept
{
    return operator new(bytes, tag);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
