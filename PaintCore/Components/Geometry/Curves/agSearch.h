#pragma once

// Span and node searches, and span counters.  Each search starts from the
// object's last result (a curve's bs, a spline's node, a surface's node) and
// leaves it on what it found.  A parameter outside the domain is no failure:
// the search ends on the first or last span or patch and answers 0; so does a
// parameter that is not finite, without walking (every comparison with a NaN
// is false, so a walk would stop anywhere): on the last span for +infinity, on
// the first otherwise.  Closed objects of form 2 wrap the parameter first.

struct ag_cnode;
struct ag_curve;
struct ag_spline;
struct ag_surface;

// Sets the curve's bs to the spline holding t: 1 found, 0 outside the curve, -1
// without a curve or first spline.  At a joint between splines the left form
// takes the earlier spline and the right form the later one (plain search keeps
// the one it starts from); so the right form counts the curve's end as outside,
// the left form its start.  A forward search that fails leaves the last spline
// current (the first for the left and right forms), a backward one the first.
int ag_find_bs(ag_curve* crv, double t);
int ag_find_bs_l(ag_curve* crv, double t);
int ag_find_bs_r(ag_curve* crv, double t);

// Sets the spline's node to the start of the span holding t: 1 inside the
// domain, 0 outside, -1 without a spline or domain.  At a knot inside the
// domain a search that walked forward ends on the span that ends there, one
// that walked back on the span that starts there; the domain's end is in the
// last span.
int ag_find_cnode(ag_spline* bs, double t);

// Sets the surface's node to the patch holding (u, v): 1 when both are inside
// the domain, else 0; -1 without a surface or domain.  A parameter that is not
// finite leaves the first patch current.
int ag_find_snode(ag_surface* srf, double u, double v);

// The last node of the spline's chain; null for a missing spline.
ag_cnode* ag_f_bs_cnd_k(ag_spline* bs);
// The last control point (degree - 1 nodes after noden); null for a missing
// spline.
double* ag_Pw_bsk(ag_spline* bs);

// Spans of positive length: span_count when below 2, else the changes of knot
// record from node0 to noden; 0 for a missing spline.
int ag_n_sp_in_bs(ag_spline* bs);
// base plus the node steps forward from node until its knot record has changed k
// times (or the chain ends); base for k <= 0, 0 for a missing node.
int ag_n_node_sp(ag_cnode* node, int k, int base);
