/*
 * Pages hold an address they do not free; ilImagePage allocates a zeroed block and releases it
 * before the base destructor overwrites the pointer.
 */
#include "ilPage.h"

#include <cstddef>
#include <new>

ilPage::ilPage(int x_, int y_, int z_, int c_, uint8_t* data) : m_data(data)
{
    x = x_;
    y = y_;
    z = z_;
    c = c_;
}

ilPage::~ilPage()
{
    x = y = z = c = static_cast<int>(kDead);
    m_signature = kDead;
    m_data = reinterpret_cast<uint8_t*>(uintptr_t(kDead));
}

ilImagePage::ilImagePage(int x_, int y_, int z_, int c_, int64_t byteSize)
    : ilPage(x_, y_, z_, c_, byteSize > 0 ? new (std::nothrow) uint8_t[std::size_t(byteSize)]() : nullptr)
{
}

ilImagePage::~ilImagePage()
{
    delete[] m_data;
}
