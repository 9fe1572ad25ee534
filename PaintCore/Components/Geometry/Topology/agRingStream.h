#pragma once

// The stream and copy forms of a holder's ring (parts of shells, assemblies
// of parts): a count, then each element written whole.

#include "agDispatch.h"
#include "agLinks.h"
#include "agStream.h"
#include "agTopologyMethods.h"

// Appends the element to the ring at *first, owned by owner.
template <typename T, typename Owner>
void AGI_append(T* item, Owner* owner, T** first, T** last)
{
    item->owner = owner;
    AGI_ring_insert(item, static_cast<T*>(nullptr), *last);
    if (!*first)
        *first = item;
    *last = item;
}

// Reads a count and that many elements of class id: 0, or -1 on a short read,
// a negative count or an element of another class (deleted).  Each element is
// read whole, so a count the stream does not back ends at its first short read.
template <typename T, typename Owner>
int AGI_read_ring(void* stream, int id, Owner* owner, T** first)
{
    int n = 0;
    if (ag_fread_ints(&n, 1, stream) != 1 || n < 0)
        return -1;
    T* last = nullptr;
    for (int i = 0; i < n; ++i) {
        ag_ob* read = ag_read(stream);
        if (!read)
            return -1;
        if (read->id != id) {
            ag_delete(&read);
            return -1;
        }
        AGI_append(static_cast<T*>(read), owner, first, &last);
    }
    return 0;
}

template <typename T>
int AGI_write_ring(T* first, void* stream)
{
    const int n = AGI_ring_count(first);
    if (ag_fwrite_ints(&n, 1, stream) != 1)
        return -1;
    T* item = first;
    for (int i = 0; i < n && item; ++i, item = item->next)
        if (ag_write(item, stream) != 0)
            return -1;
    return 0;
}

// Copies of the elements of the ring at `from`, in order, into the ring at
// *first owned by owner: false when a copy fails (the copies made stay in the
// ring for the owner's delete).
template <typename T, typename Owner>
bool AGI_copy_ring(T* from, Owner* owner, T** first)
{
    T* last = nullptr;
    bool failed = false;
    AGI_visit_ring(from, [&](T* item) {
        if (failed)
            return;
        auto* c = static_cast<T*>(ag_copy(item));
        if (!c) {
            failed = true;
            return;
        }
        AGI_append(c, owner, first, &last);
    });
    return !failed;
}

// The compare of two rings: 1 their lengths differ, 2 a pair differs, else 0.
template <typename T>
int AGI_compare_rings(T* a, T* b)
{
    const int n = AGI_ring_count(a);
    if (n != AGI_ring_count(b))
        return 1;
    for (int i = 0; i < n && a && b; ++i, a = a->next, b = b->next)
        if (ag_compare(a, b) != 0)
            return 2;
    return 0;
}
