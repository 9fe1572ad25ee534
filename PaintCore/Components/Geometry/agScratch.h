#pragma once

#include "agMemory.h"

#include <cstddef>

// A routine's work table: on the stack up to N elements, from the memory hooks
// beyond, and given back when the routine returns.  Test ok() before use: a hook
// may refuse.
template <typename T, std::size_t N>
class agScratch
{
public:
    explicit agScratch(std::size_t count) : m_data(m_stack)
    {
        if (count > N) {
            m_bytes = count * sizeof(T);
            m_heap = ag_al_mem(m_bytes);
            m_data = static_cast<T*>(m_heap);
        }
    }
    ~agScratch()
    {
        if (m_heap)
            ag_dal_mem(&m_heap, m_bytes);
    }
    agScratch(const agScratch&) = delete;
    agScratch& operator=(const agScratch&) = delete;

    bool ok() const { return m_data != nullptr; }
    T* data() { return m_data; }

private:
    T m_stack[N];
    void* m_heap = nullptr;
    std::size_t m_bytes = 0;
    T* m_data;
};
