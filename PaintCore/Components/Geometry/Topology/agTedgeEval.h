#pragma once

// The point of a trimming edge and its derivatives, by whichever definition of
// its geometry applies (ag_def_tedge): its 3-D curve, a pedge on its face's
// surface or its twin's pedge on the twin's, the 3-D curve carried onto either
// surface along the normal, or where the two surfaces meet.

struct ag_cpoint;
struct ag_tedge;

// Definition kinds; a negative kind says that t is a parameter of the edge's
// 3-D curve (the pedge parameter is matched on the curve's normal plane), a
// positive one that t is a parameter of the curve that defines the edge.
enum
{
    AG_TE_BY_CURVE = 1,         // the 3-D curve
    AG_TE_BY_PEDGE = 2,         // the own pedge on the own surface
    AG_TE_BY_TWIN_PEDGE = 3,    // the twin's pedge on the twin's surface
    AG_TE_CURVE_ON_SRF = 4,     // the 3-D curve projected onto the own surface
    AG_TE_CURVE_ON_TWIN = 5,    // the 3-D curve projected onto the twin's surface
    AG_TE_SURFACES_MEET = 6,    // where the two surfaces meet
};

// Evaluates te at t to `order` derivatives into the chain `out` (order + 1
// nodes of three doubles, node k the k-th derivative), by `kind` (0: the
// negated kind of ag_def_tedge).  Without a chain only the point is made,
// into a chain of the call's own.  When given, uv1 and uv2 receive the (u, v)
// on the own and the twin's surface, and t1 and t2 the parameters on the own
// and the twin's pedge (a side without a pedge or surface leaves its outputs
// alone).  *status: 0; 3 for a kind outside 1 .. 6 or an order the kind
// cannot serve (below 0; above 3 for positive kinds 2 and 3; above 2 for
// kinds 4 and 5, negative kinds 2 and 3, and kind 6), nothing written; 1
// when a derivative projection met a singular correspondence (kind 6 then
// evaluates once more by the edge's other definition, whose status stands).
// *error: 0; 1 a missing edge, 3-D curve, pedge, face or surface that the
// kind needs, 2 a 3-D tangent of zero length, 3 an evaluation, matching or
// closest point that failed.  A failure leaves the chain's content undefined.
void ag_eval_te(int order, ag_tedge* te, int kind, ag_cpoint* out, double* uv1, double* uv2, double t,
                double* t1, double* t2, int* status, int* error);
