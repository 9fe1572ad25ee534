#pragma once

// What the classes of the topology and of the intersection results share: a
// class record whose check tests the class record alone, and the ring walks of
// owners over the elements they hold.

#include "agDispatch.h"
#include "agLinks.h"
#include "agObject.h"

// A record at the level of the abstract class `level` (AG_OB_ID to AG_POB2_ID)
// with the class's name, object size and messages.  Its copy gives null, its
// read and write -1, and for a geometric class its box getter, box setter and
// changes of shape -1; the other slots keep the abstract answers (agObject.h)
// until the class sets its own.  The class sets its check and check_print
// from AGI_check_record and AGI_check_print_record.
ag_class_record AGI_topology_record(int level, const char* name, int size, const ag_messages* messages);

// The result headers have no stream form: their read and write give -2.
void AGI_no_stream_form(ag_class_record* record);

// The class-record test that begins every check: 1 when the record of the
// object's id does not carry this parent, name and size, else 0.  The check
// with messages prints message 1 for it and answers 100, else 0.
int AGI_check_record(const ag_ob* ob, int parent, const char* name, int size);
int AGI_check_print_record(const ag_ob* ob, int indent, int parent, const char* name, int size);

// Takes item out of its ring, its neighbours joined and its own links nulled;
// when the holder's first-element field points at it, the field moves to its
// next element, or to null when it was alone.
template <typename T>
void AGI_leave_ring(T* item, T** first)
{
    T* next = item->next;
    if (first && *first == item)
        *first = next && next != item ? next : nullptr;
    AGI_unlink(item);
}

// Deletes every element of the ring at first: the ring is opened and each
// element's links and owner are cleared before its own delete runs, so that it
// touches the ring no more.
template <typename T>
void AGI_delete_ring(T* first)
{
    if (!first)
        return;
    if (first->prev)
        first->prev->next = nullptr;
    for (T* item = first; item;) {
        T* next = item->next == first ? nullptr : item->next;
        item->next = item->prev = nullptr;
        item->owner = nullptr;
        ag_delete(&item);
        item = next;
    }
}

// Calls visit(element) for each element of the ring at first, along next until
// the walk is back at first or meets a null link.  Returns the number of
// elements visited, negative (the count negated, less 1) when a null link ended
// the walk.
template <typename T, typename Visit>
int AGI_visit_ring(T* first, Visit visit)
{
    int n = 0;
    for (T* item = first; item;) {
        ++n;
        T* next = item->next;
        visit(item);
        if (next == first)
            return n;
        if (!next)
            return -n - 1;
        item = next;
    }
    return n;
}

// The size method's sum over a ring: ag_size of each element.
template <typename T>
int AGI_ring_size(T* first)
{
    int bytes = 0;
    AGI_visit_ring(first, [&](T* item) { bytes += ag_size(item); });
    return bytes;
}
