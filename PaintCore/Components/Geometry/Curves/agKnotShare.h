#pragma once

// The sharing of knot doubles.  The nodes of a multiple knot point at one
// double, so a knot's multiplicity is the length of the run of nodes that share
// it; in a surface every node of a column shares the column's u double and every
// node of a row the row's v double.  These routines copy such structures, give
// new nets uniform knots, and normalise the sharing of splines and surfaces that
// were filled one double per node (or per column and row).

struct ag_cnode;
struct ag_snode;
struct ag_spline;
struct ag_surface;

// The multiplicity of the node's knot: the length of the run of nodes sharing
// its double; 0 for a missing node or a node without knot.
int ag_mlt_kn_bs(const ag_cnode* node);

// The grid corner of a surface: the node reached from node0 walking back in u,
// then back in v; null for a missing surface or net.
ag_snode* AGI_getFirstSurfaceNode(const ag_surface* srf);

// Gives the target, of the source's degree and span count and built without
// knots, a copy of the source's knots: each run of source nodes sharing a double
// becomes one new double shared by the matching target nodes.  The target's
// knot pointers are overwritten, not freed.  Stops where memory is refused.
void ag_set_bs_dup_kn(const ag_spline* source, ag_spline* target);
// The same per column (u) and per row (v) of two surfaces of equal sizes.
void ag_set_srf_dup_knu(const ag_surface* source, ag_surface* target);
void ag_set_srf_dup_knv(const ag_surface* source, ag_surface* target);

// Uniform integer knots in u (v) for a net without knots: for form 2 column
// i = 1 - m .. n + m - 1 gets its own knot i; otherwise the knots are clamped
// uniform over [0, n], the first m columns sharing 0 and the last m sharing n.
void ag_set_srf_sim_knu(ag_surface* srf);
void ag_set_srf_sim_knv(ag_surface* srf);

// Normalises the knot sharing of a spline whose nodes may hold knots one double
// each: knots closer than the knot tolerance (relative to the knots' size for
// large values) share one double; the domain's ends keep doubles apart from
// their inner neighbours; a run longer than the degree gives up its surplus to a
// knot 1e-10 further on, and distinct knots closer than 1e-10 are moved apart.
void AGI_joinSplineKnotPointers(ag_spline* bs);
// The same on the u knots of a surface along its first row (v knots along its
// first column), each change applied to the whole column (row).
void AGI_joinKnotPointersInU(ag_surface* srf);
void AGI_joinKnotPointersInV(ag_surface* srf);

