#pragma once

// A surface defined by a procedure of the library's user: the B-spline net then
// only gives the parameter structure (domain, spans, forms), and the
// definition, kept in the surface's sub-structure list (kind
// AG_SUB_SURFACE_PRECISE, agSubStructure.h), evaluates it.  Whether a surface
// has one: ag_q_srf_prc (agSubStructure.h).  What reads the net elsewhere asks
// the definition here instead: evaluation, iso-curves, boxes, slabs, copies,
// splits and poles, each by the definition's own operation or, without one, by
// sampling its evaluator (agSurfaceSampling.h).

struct ag_cake;
struct ag_mmbox;
struct ag_prc_bs;
struct ag_spline;
struct ag_spnode;
struct ag_surface;
struct ag_srf_prc;

// The definition's operations; an empty entry selects the library's own
// behaviour.
struct ag_srf_prc_ops
{
    // The iso-curve at a fixed u (fixedV 0) or v, into bs when given.
    ag_spline* (*iso_curve)(ag_surface* srf, ag_spline* bs, int fixedV, double parameter);
    // Derivatives into a derivative grid (agSurfaceEval.h); negative on failure.
    int (*eval)(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v);
    int (*copy)(ag_surface* source, ag_surface* target, int mode);
    void* reserved;
    int (*box)(ag_surface* srf, int mode, ag_mmbox* box);
    int (*cake)(ag_surface* srf, ag_cake* cake);
    // Frees the user's data; the record itself is the library's.
    void (*destroy)(ag_srf_prc** record);
};

// How many definitions hold the user's data, and whether it is theirs to free.
struct ag_srf_prc_shares
{
    int count;
    int owned;
};

// The definition.  Its user makes it from the memory hooks (sizeof(ag_srf_prc),
// shares null) and attaches it to the surface as kind AG_SUB_SURFACE_PRECISE in
// mode 1.  The record owns the user's data when data2 holds its own address;
// copies share the data words, and the data is destroyed once, with the last
// of the records that hold it.
struct ag_srf_prc
{
    ag_surface* owner;
    double param;    // the user's, copied with the definition
    void* data1;     // the user's data, copied unchanged
    void* data2;
    void* data3;
    ag_srf_prc_ops ops;          // the record's own copy
    ag_srf_prc_shares* shares;   // made with the first copy; null for a record alone
};
using SRF_PRC = ag_srf_prc;
using SRF_PRC_OPS = ag_srf_prc_ops;

// The definition of a procedural iso-curve: the surface and the fixed value of
// u (dir 0) or v.  The curve's precision form (agPrecisionForm.h) holds it.
struct ag_srf_prc_iso
{
    int dir;
    double param;
    ag_surface* srf;
};
using SRF_PRC_ISO = ag_srf_prc_iso;

// Evaluation by the definition's eval entry into a derivative grid
// (agSurfaceEval.h): its result; 0 without a definition, -1 for a definition
// without an eval entry.
int ag_eval_srf_prc(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v);

// The iso-curve at a fixed u (fixedV 0) or v: the iso_curve entry's answer,
// else bs (its sub-structures cleared) or a new iso-curve of the net, carrying
// a precision form that evaluates the surface, its control points moved onto
// the surface and its box computed.  Null without a definition, when the
// net's curve cannot be built, memory is refused or the surface cannot be
// evaluated at a control point (a new curve is then deleted).
ag_spline* ag_srf_prc_bs(ag_surface* srf, ag_spline* bs, int fixedV, double parameter);
// The precision form's evaluation of such a curve: the surface's derivatives
// along it, orders 0 .. nd into P[0 .. nd].  0; 2 when the spline has no iso
// definition or its surface has lost its definition; -1 when the evaluation
// fails or nd is above 32.
int ag_srf_prc_bs_ev(int nd, ag_spline* bs, double** P, double t);
// The precision form's release of its SRF_PRC_ISO.
void ag_srf_prc_bs_db(ag_prc_bs* form);

// The box of the whole surface (mode 0) or of the span at its node (mode 1):
// the box entry's answer, else that of ag_srf_box_gen; 1 without a definition.
int ag_srf_box_prc(ag_surface* srf, int mode, ag_mmbox* box);
// The target's sub-structures are cleared and it gets the source's definition:
// the copy entry's answer (it receives the mode), else 0 with a new record for
// the target that shares the user's data.  1 when the source has none; -1 for
// a missing or the same target or when memory is refused.
int ag_srf_copy_prc(ag_surface* source, ag_surface* target, int mode);
// Releases the definition *record holds and nulls *record: the destroy entry
// runs when the records' data is theirs and no other record holds it.  0.
int ag_srf_db_prc(void** record);

// The slab of a procedural patch (agCake.h), by sampling: the cake entry's
// answer, else 0; 2 when the patch has no tangent frame at its middle (the
// slab is then partly filled); -1 for a missing patch or slab, a surface that
// is not 3-D or whose sampling fails.  cone_measure is 1 where the normal
// turns more than 30 degrees from the middle one, else the largest sampled
// squared sine of the turn.
int ag_cake_prc_Bez(ag_surface* patch, ag_cake* cake);
// Splits a procedural patch at value in u (direction 0) or v as a plain patch
// (ag_Bezs_spl_u), gives the second patch a copy of the definition, then moves
// every control point of both onto the surface at its knots and works out
// their forms and poles again; both become type 0.  0, or 1 without a
// definition.
int ag_Bezs_prc_spl(ag_surface* patch, int direction, ag_surface* second, double value);
// Sets poleu and polev from the collapsed sides found by sampling each side's
// distance from its first corner (to 1e-5, or to AG_tol_dist times the box's
// largest extent above 10).  Nothing without a definition.
void ag_set_pole_prc(ag_surface* srf);
