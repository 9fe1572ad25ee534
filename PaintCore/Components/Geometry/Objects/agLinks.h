#pragma once

// Linking records into rings and chains: any record with `next` and `prev`
// members of its own type.
//
// Ring insertion takes the element to follow and the element to precede the new
// one; with only one given, the other is that one's neighbour, and with neither
// the new element is a ring of one.  Chain insertion is the same without closing
// a ring: a missing neighbour stays null.

template <typename T>
void AGI_ring_insert(T* item, T* next, T* prev)
{
    if (!next && !prev) {
        item->next = item;
        item->prev = item;
        return;
    }
    if (!prev)
        prev = next->prev ? next->prev : next;
    if (!next)
        next = prev->next ? prev->next : prev;
    item->next = next;
    item->prev = prev;
    prev->next = item;
    next->prev = item;
}

template <typename T>
void AGI_chain_insert(T* item, T* next, T* prev)
{
    if (next && !prev)
        prev = next->prev;
    else if (prev && !next)
        next = prev->next;
    item->next = next;
    item->prev = prev;
    if (next)
        next->prev = item;
    if (prev)
        prev->next = item;
}

// Takes the item out of its ring or chain, joining its neighbours; its own links
// become null.
template <typename T>
void AGI_unlink(T* item)
{
    if (item->next && item->next != item)
        item->next->prev = item->prev;
    if (item->prev && item->prev != item)
        item->prev->next = item->next;
    item->next = nullptr;
    item->prev = nullptr;
}

// The element |i| steps from first along next (i > 0) or prev (i < 0): null
// for no first element or when the walk meets a null link.  On an intact ring
// the walk wraps round.
template <typename T>
T* AGI_ring_index(T* first, int i)
{
    T* item = first;
    for (; item && i > 0; --i)
        item = item->next;
    for (; item && i < 0; ++i)
        item = item->prev;
    return item;
}

// The elements from first along next until the walk is back at first or meets
// a null link; 0 for no first element.
template <typename T>
int AGI_ring_count(const T* first)
{
    int n = 0;
    for (const T* item = first; item; item = item->next) {
        ++n;
        if (item->next == first)
            break;
    }
    return n;
}
