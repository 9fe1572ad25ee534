#pragma once

#include "agScratchList.h"

#include <cstddef>

// A routine's work table: on the stack up to N elements, from the scratch hooks
// beyond, and given back when the routine returns.  Test ok() before use: a hook
// may refuse.
template <typename T, std::size_t N>
class agScratch
{
    static_assert(N * sizeof(T) <= 65536, "work tables on the stack stay within 64 KiB");

public:
    explicit agScratch(std::size_t count) : m_data(m_stack)
    {
        if (count > N)
            m_data = static_cast<T*>(ag_alloca(&m_blocks, count * sizeof(T)));
    }
    ~agScratch()
    {
        if (m_blocks)
            ag_alloca_end(&m_blocks);
    }
    agScratch(const agScratch&) = delete;
    agScratch& operator=(const agScratch&) = delete;

    bool ok() const { return m_data != nullptr; }
    T* data() { return m_data; }

private:
    T m_stack[N];
    ag_alloca_link* m_blocks = nullptr;
    T* m_data;
};
