#pragma once

// The intersection of two whole curves of one dimension (2 or 3) within a
// distance tolerance, into the ordered list of a curve-curve header
// (agCurveCurveList.h): lines and arcs in closed form (agLineCirclePairs.h), all
// other curves span pair by span pair over their span trees (agSpanTree.h),
// each pair by the span-span intersection (agSpanSpan.h).

struct ag_scv_tree;
struct ag_xcc_header;

// One entry of the walk's stack of node pairs.
struct ag_ccx_entry
{
    ag_ccx_entry* below;
    ag_scv_tree* a;
    ag_scv_tree* b;
};

// Intersects crvA and crvB of the header (eps raised to AG_tol_dist and
// written back) and adds the results to its list, with the flags of records at
// one place of crvA (and at a closed crvA's seam) made equal.  *err: 0; 1 a
// curve's splines do not join end to end; 2 the special pairs failed; 3 the
// walk failed or the host asked to stop (the walk then stops at once); 4 the
// curves have other dimensions.  Records found before a failure stay.
void ag_x_crv_crv_eps(ag_xcc_header* header, int* err);

// The walk over both span trees; *err the last failure of a span pair (1 or
// 2), else 0.  1 when the host asked to stop (the walk ended there), else 0.
int ag_ccx_tree_eps(ag_xcc_header* header, int* err);

// Pushes a pair, holding both nodes (their keep count) while it is on the
// stack; false when memory is refused (nothing pushed).
bool ag_ccx_push(ag_scv_tree* a, ag_scv_tree* b, ag_ccx_entry** top);
// 1 with the top pair (its holds released, the entry freed), or 0 with both
// null for an empty stack.
int ag_ccx_pop(ag_scv_tree** a, ag_scv_tree** b, ag_ccx_entry** top);

// Intersects the single spans of two leaves and merges the results into the
// header's list.  *err 0, 1 (special pair failed) or 2 (span-span failed).  1
// when the host asked the subdivision to stop, else 0.
int ag_ccx_xspsp_eps(ag_scv_tree* a, ag_scv_tree* b, ag_xcc_header* header, int dim, int* err);
