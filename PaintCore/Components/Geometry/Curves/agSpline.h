#pragma once

// The spline (class AG_SPLINE): a B-spline curve of any degree m and dimension,
// polynomial or rational, with its knots and control points in a chain of nodes
// (ag_cnode, agCurveRecords.h).
//
// The chain holds 2m + n - 1 nodes for n spans, in parameter order: m - 1
// knot-only nodes, then node0, then m + n - 1 more; the m + n nodes from node0 on
// carry the control points, and noden, n nodes after node0, ends the domain.
// The two outermost knots of the classical knot vector are left out.  Equal
// knots are one shared double: consecutive nodes of a multiple knot point at the
// same t, no knot has a multiplicity above m, and distinct knots grow by more
// than AG_tol_knot.

#include "agCurveRecords.h"
#include "agObject.h"

struct ag_mmbox;
struct ag_sub_str;

struct ag_spline : ag_ob
{
    ag_spline* next;   // the ring of the curve the spline belongs to; itself alone
    ag_spline* prev;
    int ctype;         // AG_BS_... type code, 0 to 255
    int dim;           // coordinates of a control point, at least 1
    int degree;        // m, at least 1
    int span_count;    // n, empty spans included, at least 1
    int rat;           // 0 polynomial, 1 rational (coordinates, then the weight),
                       // -1 homogeneous rational (coordinates times the weight, then it)
    int form;          // -2 not yet known, 0 open, 1 closed, 2 closed and periodic
    ag_cnode* node0;   // the first control node; its knot starts the domain
    ag_cnode* noden;   // span_count nodes after node0; its knot ends the domain
    ag_cnode* node;    // the start of the span found last; not owned
    ag_mmbox* box;     // kept on demand, marked invalid when the spline changes
    ag_sub_str* sub;   // derived data (lengths, precision forms)
};

// Type codes of ctype.  101 to 105 mark control data in power or Bezier form; the
// unit-interval forms 102 and 104 take their domain as [0, 1] whatever their
// knots say.
enum
{
    AG_BS_GENERAL = 0,
    AG_BS_LINE = 1,
    AG_BS_PARABOLA = 2,
    AG_BS_CIRCLE = 3,
    AG_BS_ELLIPSE = 4,
    AG_BS_HYPERBOLA = 5,
    AG_BS_C2_CUBIC = 10,
    AG_POWER = 101,
    AG_POWER01 = 102,
    AG_BEZIER = 103,
    AG_BEZIER01 = 104,
    AG_POWER_STD = 105,
};

// The name the print form shows for a type code: "nothing special", "LINE", ...,
// "?UNKNOWN?" for a code without one.
const char* AGI_bs_type_name(int ctype);

// Doubles per control point: dim, and the weight of a rational spline.
inline int AGI_bs_point_size(const ag_spline* bs)
{
    return bs->dim + (bs->rat != 0 ? 1 : 0);
}

// Builders.  Each gives null for a degree outside 1..AG_MAX_DEGREE, a span count
// outside 1..AG_MAX_COUNT, a dimension below 1, a point (weight included) of more
// than AG_MAX_DIM doubles, or when memory is refused (nothing is left behind).
// A spline built with a neighbour is linked into its ring (agLinks.h: ring
// insertion), else it stands alone.  Control points are allocated and zero.
//
// The full builder: m + n control nodes and m - 1 knot-only nodes in front.
// With make_knots the nodes from node0 to noden get knots 0, 1, .., n; the
// nodes outside them continue the numbering both ways for form 2 and share the
// end knots otherwise (a clamped uniform knot vector).  Without, knots are null.
ag_spline* ag_bld_bs_kn(int dim, ag_spline* next, ag_spline* prev, int ctype, int degree, int span_count,
                        int rat, int form, int make_knots);
// ag_bld_bs_kn without knots.
ag_spline* ag_bld_bs(int dim, ag_spline* next, ag_spline* prev, int ctype, int degree, int span_count, int rat,
                     int form);
// The record alone, with the values stored and no nodes; the caller adds them.
ag_spline* ag_bld_bs_won(int dim, ag_spline* next, ag_spline* prev, int ctype, int degree, int span_count,
                         int rat, int form);
// The source's degree and span count and a copy of its knots, consecutive knots
// within tol of the value of their run sharing one double; null without a source
// or when the source's node chain is short of knots.
ag_spline* ag_bld_bskn(const ag_spline* source, int dim, ag_spline* next, ag_spline* prev, int ctype, int rat,
                       double tol, int form);

// A spline of degree m with n spans from plain arrays, as the guides build their
// curves.  knots (optional) holds the n + 2m - 1 knots of the node chain;
// without it the knots are clamped uniform over [0, n].  points (optional) holds
// m + n control points, each dim coordinates followed by the weight when
// rational, point k starting at points + k * stride (stride <= 0: packed);
// without it point k is (k, 0, .., 0) with weight 1.  A rational spline keeps its
// points as given (rat 1).  *error is 0, or on refusal (null, nothing
// allocated): -1 degree outside 1..AG_MAX_DEGREE; -2 span count outside
// 1..AG_MAX_COUNT; -3 knots that give a domain no longer than the knot
// tolerance, fall back by more than it or repeat more than m times; -4 a
// dimension outside 1..AG_MAX_DIM (weight included), a knot or coordinate that
// is not finite, or a weight that is not positive and finite.  A memory refusal
// gives null with -4 as well.
ag_spline* ag_bs_array(int degree, int span_count, const double* knots, int stride, const double* points,
                       int dim, int rational, int* error);

// Destroyers.  ag_db_bs deletes the spline (leaving its ring joined); 0.
// ag_db_bs_loop deletes the whole ring the spline belongs to: 0, or -1 when a
// spline could not be deleted.  Both null *bs.
int ag_db_bs(ag_spline** bs);
int ag_db_bs_loop(ag_spline** bs);

// The class's reading methods, as functions.
// The domain: [0, 1] for the types 102 and 104, else from the knot of node0 to
// that of noden; 0, or -1 (range [0, 0]) when a node or knot is missing.
int ag_domain_bs(const ag_spline* bs, double range[2]);
// Where t lies in the domain [a, b], with c = |b - a| * AG_tol_knot: 1 inside
// (always for a closed or periodic spline), 2 on an end within c, 3 outside
// within c, 0 farther out (or not a number).
int ag_param_test_bs(ag_spline* bs, double t);
// The same answers for the domain [a, b], closed or not aside.
int AGI_param_test(double a, double b, double t);
// Spans of positive length: the span count less the coincident pairs of
// consecutive interior knots; a spline of fewer than 3 spans answers its count.
int ag_span_count_bs(const ag_spline* bs);
// Writes the distinct knots from node0 to noden in order; returns their number
// (the non-empty spans plus one).  T needs room for span_count + 1 values.
int ag_span_vector_bs(const ag_spline* bs, double* T);

// The first node of the chain (the first knot-only node for m >= 2); null for
// a missing spline.
ag_cnode* AGI_getFirstSplineNode(const ag_spline* bs);

// Registers the class with the slots of this file (creation, deletion, the ring,
// counts, size, the domain and the span queries).  The set-up then fills in the
// geometric methods (AGI_spline_class_methods, agSplineClass.h), which stand on
// the editing code above this part.
void ag__register_SPLINE_ID(ag_class_record** table);
