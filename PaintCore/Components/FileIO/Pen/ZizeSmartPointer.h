#pragma once

#include "ZizeThreadMutex.h"

namespace Zize {

// Shared ownership of a heap object: every copy counts once, under the
// pointer's own mutex, so copies may be made and dropped on several threads.
// The last release deletes the object, the count and the mutex.  A released
// copy lets go of all three, so releasing it again (or destroying it) does
// nothing.
template <class T>
class SmartPointer
{
public:
    explicit SmartPointer(T* object) : m_count(new unsigned long(1)), m_object(object), m_mutex(new ThreadMutex) {}
    SmartPointer(const SmartPointer& other) { share(other); }
    SmartPointer& operator=(const SmartPointer& other)
    {
        if (this != &other && m_object != other.m_object) {
            Release();
            share(other);
        }
        return *this;
    }
    ~SmartPointer() { Release(); }

    void Release()
    {
        if (!m_mutex)
            return;
        ThreadMutex* mutex = m_mutex;
        mutex->Acquire();
        bool last = false;
        if (*m_count > 0) {
            --*m_count;
            if (*m_count == 0) {
                last = true;
                delete m_count;
                delete m_object;
            }
        }
        mutex->Release();
        if (last)
            delete mutex;
        m_count = nullptr;
        m_object = nullptr;
        m_mutex = nullptr;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    // The number of copies sharing the object; 0 for a released copy.
    unsigned long count() const
    {
        if (!m_mutex)
            return 0;
        MutexGuard guard(*m_mutex);
        return *m_count;
    }

private:
    void share(const SmartPointer& other)
    {
        m_count = nullptr;
        m_object = nullptr;
        m_mutex = nullptr;
        if (!other.m_mutex)
            return;
        MutexGuard guard(*other.m_mutex);
        ++*other.m_count;
        m_count = other.m_count;
        m_object = other.m_object;
        m_mutex = other.m_mutex;
    }

    unsigned long* m_count;
    T* m_object;
    ThreadMutex* m_mutex;
};

} // namespace Zize
