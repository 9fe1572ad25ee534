#pragma once

// The object list (class AG_LIST): a ring of links with a cursor.  A link owns its
// object when its own flag is set and then deletes it with itself.

#include "agObject.h"

struct ag_link
{
    ag_link* next;
    ag_link* prev;
    ag_ob* ob;
    int own;
};

struct ag_list : ag_ob
{
    int dim;          // the largest dimension of any object added
    ag_mmbox* box;    // built on demand
    ag_link* link0;   // the first link
    ag_link* link;    // the cursor
    int length;
};

// Inserts ob after the cursor (at the end when the cursor is null) in a new link
// owning it when own & 1; the new link becomes the cursor.  0, or -1 for a null
// list or when the link cannot be allocated (ob then stays the caller's).
int ag_add_link(ag_list* list, ag_ob* ob, int own);

// Removes the cursor's link (deleting an owned object) and moves the cursor on.
// 0, also when the list is empty; -1 for a null list or a cursor that disagrees
// with the length (nothing is removed then).
int ag_del_link(ag_list* list);

// The cursor's object, moving the cursor on; null for a null or empty list or a
// null cursor.
ag_ob* ag_ob_list(ag_list* list);
