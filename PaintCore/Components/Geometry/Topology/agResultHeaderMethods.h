#pragma once

// What the methods of the five result headers share beyond the topology
// classes (agTopologyMethods.h): the walks of their lists for the checks and
// compares, copies of lists, the display of a record's point through a point
// object laid over it, and the print level handed on.

#include "agAllocate.h"
#include "agLinks.h"
#include "agObject.h"

#include <algorithm>

// The record after item in the list at first, or null at the list's end (back
// at first, or a null link).
template <typename T, typename U>
T* AGI_list_next(T* item, const U* first)
{
    return item && item->next != first ? item->next : nullptr;
}

// True when every record of the list at first is linked both ways to its
// neighbours; the walk stops at the first record that is not.
template <typename T>
bool AGI_list_links_sound(T* first)
{
    for (T* item = first; item; item = AGI_list_next(item, first))
        if (!item->next || !item->prev || item->next->prev != item || item->prev->next != item)
            return false;
    return true;
}

// Copies of every record of the list at first, in order, as a new list; null
// for an empty list.  *failed is set when memory was refused (what was copied is
// then freed).
template <typename T>
T* AGI_list_copy(const T* first, bool* failed)
{
    *failed = false;
    T* head = nullptr;
    for (const T* item = first; item; item = AGI_list_next(item, first)) {
        T* copy = AGI_alloc_record<T>();
        if (!copy) {
            *failed = true;
            break;
        }
        *copy = *item;
        AGI_ring_insert(copy, head, head ? head->prev : nullptr);
        if (!head)
            head = copy;
    }
    if (*failed)
        for (T* item = head; item;) {
            T* next = AGI_list_next(item, head);
            AGI_free_record(&item);
            item = next;
        }
    return *failed ? nullptr : head;
}

// Displays the dim coordinates at P through a point object lent them for the
// call; the display's answer, -1 when the point cannot be made.
int AGI_display_coordinates(int dim, double* P);

// A print level handed on to what a header refers to: never below 0.
inline int AGI_lower_level(int level, int by)
{
    return std::max(level - by, 0);
}
