#pragma once

// The precision form of a spline: a record on the spline's sub-structure list
// (kind AG_SUB_SPLINE_PRECISE) saying how to evaluate the curve the spline stands
// for when that curve is known exactly but is no spline itself, such as the
// iso-curve of a surface.  The control points are then only an approximation;
// evaluation, the box and the searches of agPrecisionQueries.h ask the form.
//
// The creator's data is shared by the form it was built with (the origin) and
// every copy made of it.  The forms count their shares, and the data goes (by
// the form's delete routine) with the last of them, whichever that is.

struct ag_mmbox;
struct ag_spline;
struct ag_prc_bs;

// Position and nd derivatives of the exact curve at t into P[0..nd] (a null
// vector is skipped); 0 on success.
using ag_prc_eval_fn = int (*)(int nd, ag_spline* bs, double** P, double t);
// Optional overrides of the generic operations, with their arguments.
using ag_prc_copy_fn = int (*)(ag_spline* source, ag_spline* target, int flag);
using ag_prc_box_fn = int (*)(ag_spline* bs, int which, ag_mmbox* box);
using ag_prc_caps_fn = int (*)(ag_spline* bs, double* out, double* work, double a, double b);
using ag_prc_prp_fn = int (*)(const double* Q, ag_spline* bs, double* out, int max, double a, double b);
using ag_prc_plane_fn = int (*)(const double* P, const double* N, ag_spline* bs, double* out, int max, double tol);
// Frees the creator's data the form holds.
using ag_prc_delete_fn = void (*)(ag_prc_bs* form);

// The routines of a form, in their fixed order; only evaluate is required.
struct ag_prc_routines
{
    ag_prc_eval_fn evaluate;
    ag_prc_copy_fn copy;
    ag_prc_box_fn box;
    ag_prc_caps_fn caps;
    ag_prc_prp_fn projection;
    ag_prc_plane_fn plane;
    ag_prc_delete_fn destroy;
};

struct ag_prc_bs
{
    ag_spline* owner;   // the spline whose sub-structure list holds the form
    double value;       // kept for the form's routines
    int ident;          // the creator's identifier
    ag_prc_bs* origin;  // the form built by the creator; itself for that one
    void* data;         // the creator's, shared with the copies
    ag_prc_routines* routines;  // owned
    int* shares;        // forms holding data, one count for all of them
};

// 1 when the spline carries a precision form, else 0 (also for null).
int ag_q_bs_prc(ag_spline* bs);
// The spline's form, or null.
ag_prc_bs* ag_get_bs_prc(ag_spline* bs);
// The form's evaluate result (nd derivatives into P[0..nd]); 2 without a form.
int ag_eval_bs_prc(int nd, ag_spline* bs, double** P, double t);

// A new form with the fields given and an empty table but for evaluate and
// destroy; the caller attaches it (ag_sub_str_add with AG_SUB_SPLINE_PRECISE).
// Without an origin the form is its own and starts the count of its data's
// shares; with one it shares the origin's data count.  Null without evaluate or
// when memory is refused.
ag_prc_bs* ag_prc_bs_bld(ag_spline* bs, int ident, ag_prc_bs* origin, void* data, ag_prc_eval_fn evaluate,
                         ag_prc_delete_fn destroy, double value);
// Gives the target a copy of the source's form (replacing a form it had), with
// the source's form as its origin: 0; 1 when the source has none; -1 when memory
// is refused.  A form with a copy routine answers by it instead.
int ag_bs_copy_prc(ag_spline* source, ag_spline* target, int flag);
// Frees the form *form holds and nulls *form; the data goes with the last share.
// 0, also for null.  The sub-structure list calls it for its precision entries.
int ag_bs_db_prc(void** form);

// Moves every control point onto the exact curve at its node's knot (a rational
// point keeps its weight): 0; 1 without a form; -1 when an evaluation fails (the
// points before it are moved).
int ag_bs_prc_lin(ag_spline* bs);
