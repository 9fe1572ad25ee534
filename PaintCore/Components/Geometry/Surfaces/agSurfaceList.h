#pragma once

// The surface list class (AG_SRFS_LIST): an owning chain of surfaces.  Its
// slots: check (9 messages) and compare (4), copy, creation and deletion, the
// print form, the stream form (for each member I 1 and the member as a whole
// object, then I 0; a member read that is not a surface refuses the list,
// since its users take every member as one), the member at an index (taken
// modulo the count) and the count, size, display, the box of all members
// (box_get only: the list keeps none), the largest member dimension, and the
// transforms applied to every member (-1 when one failed).

#include "agObject.h"

struct ag_class_record;
struct ag_surface;

struct ag_srfs
{
    ag_srfs* next;  // null after the last
    ag_srfs* prev;  // null before the first
    ag_surface* srf;  // owned
};

struct ag_srfs_list : ag_ob
{
    int n;           // members
    ag_srfs* srfs0;  // the first
    ag_srfs* srfs;   // the current one, or null; not owned
};
using AG_SRFS_LIST = ag_srfs_list;

// Appends the surface, which the list then owns: 0, or -1 for a missing
// argument or when memory is refused (the surface stays the caller's).
int AGI_srfs_append(ag_srfs_list* list, ag_surface* srf);

void ag__register_SRFS_LIST_ID(ag_class_record** table);
