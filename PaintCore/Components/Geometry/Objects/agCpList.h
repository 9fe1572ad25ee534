#pragma once

// Loose points: the point chain that evaluation writes its results into, and the
// control-point list (class AG_CP_LIST), a counted chain of points of one
// dimension.

#include "agObject.h"

struct ag_mmbox;

// A point of a chain (null at both ends).  Evaluation results go into a chain
// of these, one per derivative order, position first; a point without coordinates
// receives nothing.
struct ag_cpoint
{
    ag_cpoint* next;
    ag_cpoint* prev;
    double* point;   // dim doubles, owned by the chain's builder
};

// n points lead from cp1 along next to cpn; an empty list has neither.  Lists
// chain through next and prev when a list of lists (agCplList.h) holds them.
struct ag_cp_list : ag_ob
{
    ag_cp_list* next;
    ag_cp_list* prev;
    int dim;
    int n;
    ag_cpoint* cp1;
    ag_cpoint* cpn;
    ag_mmbox* box;   // kept on demand
};

// Points are made with the marker value 999 in every coordinate, which they hold
// until the caller writes real values.
constexpr double AG_CP_UNSET = 999.0;

// A new list of n points of dim coordinates (none for dim 0), chained between
// prev and next (agLinks.h: chain insertion); null for n or dim outside
// 0..AG_MAX_COUNT and 0..AG_MAX_DIM or when memory is refused.
ag_cp_list* ag_bld_cpl(ag_cp_list* next, ag_cp_list* prev, int n, int dim);
// One new point chained between prev and next; null as above.
ag_cpoint* ag_bld_cpt(ag_cpoint* next, ag_cpoint* prev, int dim);
// Deletes the list and nulls *list; 0.
int ag_db_cpl(ag_cp_list** list);
// Frees the whole chain the point belongs to (a chain closed into a ring is cut
// before the given point) with dim coordinates each, and nulls *point.
void ag_db_cpts(ag_cpoint** point, int dim);

// For a list of an even number of points, taken as consecutive pairs: points
// *first and *second at the coordinates of the pair farthest apart (the first on
// ties) and returns 1 when their squared distance is at least tol, else 0.  A
// null list, fewer than two points or an odd number give 0 and leave the outputs.
int ag_cpl_max_rng(ag_cp_list* list, double** first, double** second, double tol);


// Sorted lists of parameter values (one coordinate per point).  ag_cpl_ins
// puts value before the first point, from the second on, whose value is not
// below it (so a value equal to the first point's follows it), or first when
// it is below the first, or last: 1, or 0 when memory is refused (the list
// unchanged).  ag_cpl_bld_ins first makes an empty one-coordinate list when
// *list holds none; a missing pointer gives 0.
int ag_cpl_ins(ag_cp_list* list, double value);
int ag_cpl_bld_ins(ag_cp_list** list, double value);
