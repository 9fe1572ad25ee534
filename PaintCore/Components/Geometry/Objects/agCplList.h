#pragma once

// The list of control-point lists (class AG_CPL_LIST): a counted chain of point
// lists (agCpList.h), linked through the lists' own next and prev.  The surface
// and intersection code keeps point sets and pairs of points in it.

#include "agObject.h"

struct ag_cp_list;
struct ag_mmbox;

// n lists lead from cpl1 to cpln; cpl1->prev and cpln->next are null.  The box
// has three coordinates whatever the lists' dimension: lower dimensions fill the
// missing ones with 0.
struct ag_cpl_list : ag_ob
{
    int n;
    ag_cp_list* cpl1;
    ag_cp_list* cpln;
    ag_mmbox* box;
};

// Appends the list at the end of the chain (the list of lists owns it from then
// on) and marks the box invalid: 0, or -1 for a null argument or a full chain.
int AGI_cpl_append(ag_cpl_list* lists, ag_cp_list* list);
