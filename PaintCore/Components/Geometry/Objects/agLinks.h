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
