#pragma once

// An array that grows through the memory hooks as items come, for readers that
// must see a whole stream before they build: what a count claims costs nothing
// until the stream backs it with data.

#include "agMemory.h"

#include <cstddef>
#include <cstring>

// Items are copied as bytes: T is a plain record.
template <typename T>
class AGI_held_array
{
public:
    AGI_held_array() = default;
    AGI_held_array(const AGI_held_array&) = delete;
    AGI_held_array& operator=(const AGI_held_array&) = delete;
    ~AGI_held_array()
    {
        void* memory = m_items;
        ag_dal_mem(&memory, m_room * sizeof(T));
    }

    // false when memory is refused.
    bool push(const T& item)
    {
        if (m_count == m_room) {
            const std::size_t room = m_room ? 2 * m_room : 16;
            void* memory = ag_al_mem(room * sizeof(T));
            if (!memory)
                return false;
            if (m_count)
                std::memcpy(memory, m_items, m_count * sizeof(T));
            void* old = m_items;
            ag_dal_mem(&old, m_room * sizeof(T));
            m_items = static_cast<T*>(memory);
            m_room = room;
        }
        m_items[m_count++] = item;
        return true;
    }
    T& operator[](std::size_t i) { return m_items[i]; }
    std::size_t size() const { return m_count; }

private:
    T* m_items = nullptr;
    std::size_t m_count = 0;
    std::size_t m_room = 0;
};
