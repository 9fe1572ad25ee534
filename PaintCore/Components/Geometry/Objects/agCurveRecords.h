#pragma once

// The plain records that curves are made of and that curve caches keep.  The
// spline and curve objects themselves are declared here only by name.

struct ag_spline;
struct ag_curve;

// A node of a spline: the nodes form a chain (null at both ends) in parameter
// order.  Pw points at the control point (dim doubles, then the weight when the
// spline is rational; null on the knot-only nodes), t at the knot.  The nodes of
// a multiple knot point at one shared double, and a knot's multiplicity is the
// length of the run of nodes sharing it.
struct ag_cnode
{
    ag_cnode* next;
    ag_cnode* prev;
    double* Pw;
    double* t;
};

// A node of a curve list: a chain (null at both ends) of curves the list owns.
struct ag_crvs
{
    ag_crvs* next;
    ag_crvs* prev;
    ag_curve* crv;
};

// A span's length, in a ring in span order; node starts the span.
struct ag_lsp
{
    ag_lsp* next;
    ag_lsp* prev;
    ag_cnode* node;
    double length;
};

// A spline's measured length and its spans' lengths, with the tolerance they were
// measured to and the number of spans whose measurement did not converge.
struct ag_lbs
{
    double tolerance;
    double length;
    ag_lsp* first_span;
    int errors;
};
