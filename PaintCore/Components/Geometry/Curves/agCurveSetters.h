#pragma once

// Setters of curve data: chains of control-point nodes over coordinate buffers,
// the spline count of a curve, the form of a spline or curve (-2 not yet known,
// -1 a curve whose splines do not join, 0 open, 1 closed, 2 periodic), the type
// code of a spline, and filling a spline node by node.

struct ag_cpoint;
struct ag_curve;
struct ag_spline;

// Chains of 2, 3 or 4 nodes (first prev and last next null) over the points
// given; each returns the first node.
ag_cpoint* ag_set_cp1(ag_cpoint* c1, ag_cpoint* c2, double* P1, double* P2);
ag_cpoint* ag_set_cp2(ag_cpoint* c1, ag_cpoint* c2, ag_cpoint* c3, double* P1, double* P2, double* P3);
ag_cpoint* ag_set_cp3(ag_cpoint* c1, ag_cpoint* c2, ag_cpoint* c3, ag_cpoint* c4, double* P1, double* P2,
                      double* P3, double* P4);
// Chains the n + 1 nodes of an array; node i points at coordinates + i * dim.
ag_cpoint* ag_set_cpn(ag_cpoint* nodes, double* coordinates, int n, int dim);
// ag_set_cpn at the cursors, which then move past the nodes and coordinates used.
ag_cpoint* ag_set_cpn_inc(ag_cpoint** nodes, double** coordinates, int n, int dim);

// Counts the ring from bs0 (until bs0 comes back or a link is null) into nbs.
int ag_set_nbs(ag_curve* crv);

void ag_set_form_bs_invalid(ag_spline* bs);
void ag_set_form_crv_invalid(ag_curve* crv);
// The form, computed and stored first when it is -2; -2 for null.
int ag_get_form_bs(ag_spline* bs);
int ag_get_form_crv(ag_curve* crv);
// Computes the form of a spline still at -2, with the distance and knot
// tolerances scaled down for a spline smaller than 1 or a domain shorter than
// 1; a single Bezier span of degree 2 or less is always open.  Returns it.
int ag_set_form_bs(ag_spline* bs);
// Computes the form of a curve (a form of 2 stays), bringing its splines' forms
// up to date; stores it when it was -2, and -1 whenever the splines do not join.
int ag_set_form_crv(ag_curve* crv);

// Computes and stores the type code: 1 a line (degree 1, one span), 2 a
// parabola, 4 an ellipse, 5 a hyperbola (quadratic spans, by their weights),
// else 0; a spline with a precision form keeps its code.  -1 for null.
int ag_set_type_bs(ag_spline* bs);

// Filling a spline: ag_set_cnode_1 makes node0 current and gives it and the
// degree - 1 nodes before it a new knot t, P (dim coordinates) and, when
// rational, the weight w; ag_set_cnode_2 moves to the next node and gives it a
// new knot *knot, or the previous node's knot for null.  0, or -1 without a
// spline, node or point, or when memory is refused (nothing changed).
int ag_set_cnode_1(ag_spline* bs, const double* P, double t, double w);
int ag_set_cnode_2(ag_spline* bs, const double* knot, const double* P, double w);
