#pragma once

// Entries that the object system and the record builders call and whose own code
// comes with later parts of the library.  Their declarations are final; their
// definitions in agPlaceholders.cpp are placeholders that answer as for the plain
// case, until the part that builds each one moves it into its own file.

struct ag_ob;
struct ag_class_record;
struct ag_cp_list;
struct ag_curve;
struct ag_face;
struct ag_spline;
struct ag_surface;
struct ag_snode;
struct ag_tedge;
struct ag_xss_sing_pt;

// Draws a surface by its iso-parameter curves: 0, or -1 when any failed.
// Placeholder: a surface without spans draws nothing and gives 0.
int ag_display_pob2(ag_ob* ob);

// A new curve along side 0 to 3 of the surface's parameter rectangle: in the
// parameter plane (2-D) or on the surface (3-D).  Placeholders: no curve (null).
ag_curve* ag_crv_srf_uv_e(ag_surface* srf, int side);
ag_curve* ag_crv_srf_e(ag_surface* srf, int side);

// Prepares the trimming edges from first to last (along next) for tessellation;
// sets *status on failure.  Placeholder: nothing to prepare, 0.
int ag_tes_pre_bnd(ag_tedge* first, ag_tedge* last, ag_surface* srf, int* status);

// Unlinks and frees one singular point and nulls *p: 0, or 1 for a null record.
// Placeholder: nothing builds singular points yet, so only null records arrive.
int ag_db_xss_sing_pt(ag_xss_sing_pt** p);

// Release the precise definitions of a spline (sub-structure kind 23) and of a
// surface (kind 38), and a surface-of-revolution property record (kind 37, of
// `size` bytes), and null *data.  Placeholders: nothing attaches these kinds yet;
// the record alone is released.
void ag_bs_db_prc(void** data);
void ag_srf_db_prc(void** data);
void ag_db_srf_rev_pro(void** data, int size);

// The slots of a class record that the class's own later code fills: copy gives
// null; read and write give -1, and so do the box getter and setter and the four
// changes of a geometric class; the rest keep the abstract answers.
void ag_placeholder_slots(ag_class_record* record);

// The form of a spline or curve, computed and stored first when it is still -2.
// Placeholders: a spline is closed (1) when its end points meet within
// AG_tol_dist, periodic (2) when ag_q_bsp says so, else open; a curve is -1 when
// neighbours do not meet in point or knot, else the single spline's form, or
// closed when its last spline's end meets its first one's start, else open.
int ag_get_form_bs(ag_spline* bs);
int ag_get_form_crv(ag_curve* crv);

// 1 when the spline carries a precision form, which ag_eval_bs_prc then
// evaluates (nd derivatives into P[0..nd]): its result, 2 without a form.
// Placeholders: no spline carries one.
int ag_q_bs_prc(ag_spline* bs);
int ag_eval_bs_prc(int nd, ag_spline* bs, double** P, double t);
// 1 when the surface carries a precision form.  Placeholder: none does (0).
int ag_q_srf_prc(ag_surface* srf);

// The generic evaluation of curve-class objects through their eval slot:
// position; position and first derivative; up to the second; the unit tangent;
// position, unit tangent and curvature vector from a side.  Placeholders: no
// curve class evaluates through its slot yet (-1).
int ag_eval1_0(ag_ob* ob, double* P, double t);
int ag_eval1_1(ag_ob* ob, double* P, double* D1, double t);
int ag_eval1_2(ag_ob* ob, double* P, double* D1, double* D2, double t);
void ag_eval1_t(ag_ob* ob, double* T, double t);
int ag_eval1_0tk(ag_ob* ob, int side, double* P, double* T, double* K, double t);

// The crossings of the face's boundary with the line of constant u (v) in the
// parameter plane, as a list of one-coordinate points in entry and exit pairs;
// *error non-zero when the intersection fails.  Placeholders: the intersection
// code is not there yet, so it fails (no list, *error 1).
ag_cp_list* ag_x_bnd_rayu(ag_face* face, ag_cp_list** list, void* unused, int* error, double u);
ag_cp_list* ag_x_bnd_rayv(ag_face* face, ag_cp_list** list, void* unused, int* error, double v);

// The degree + 1 control points (with weights when rational) of the patch at
// node along u (direction 0) or v (1) into coef, and the 2 * degree knots of that
// span into knots; and such a span evaluated at t into P.  Placeholders: the
// surface evaluation is not there yet, so both fail (-1).
int ag_ld_uv_coef(ag_surface* srf, ag_snode* node, int direction, double* coef, double* knots);
int ag_eval_sp_ary(const double* coef, const double* knots, int degree, int pointSize, double t, double* P);

// 2 when the spline is periodic (its control points and knot intervals repeat
// across the seam within the tolerances), 1 when it is only closed, 0 when open.
// Placeholder: 2 for a stored form 2, else 0.
int ag_q_bsp(ag_spline* bs, double knotTol, double distTol);

// Marks the spline's form as not yet computed.  Placeholder: keeps the stored
// form, which ag_get_form_bs cannot compute yet.
void ag_set_form_bs_invalid(ag_spline* bs);

// Sets the spline's type code from its shape and returns it.  Placeholder: the
// type code stays, and is returned; -1 for a missing spline.
int ag_set_type_bs(ag_spline* bs);

// Removes one copy of the knot at the surface's current node in the direction
// (0 u, 1 v); the third argument must be -1, mode 0 removes and any other mode
// only measures.  *status is 1 when a knot was removed, else 0; the result is
// the largest deviation when measuring, else 0.  Placeholder: removes nothing.
double ag_srf_rem_kn(ag_surface* srf, int direction, int minusOne, int mode, int* status);

// The iso-curve of a surface carrying a precision form at u (direction 0) or v
// (direction 1), as a spline (bs when given) carrying a form that evaluates the
// surface.  Placeholder: no surface carries one yet (null).
ag_spline* ag_srf_prc_bs(ag_surface* srf, ag_spline* bs, int direction, double parameter);

// The feet of the perpendiculars from P on a spline carrying a precision form,
// in [lo, hi]: at most max parameters into out, ascending; their number.
// Placeholder: none (0).
int ag_prp_prc(const double* P, ag_spline* bs, double* out, int max, double lo, double hi);

// 1 when the spline's start (side 0) or end (side 1) knot is one double shared
// by its end node and the degree - 1 nodes beyond it (always for degree 1); 0
// otherwise or for a missing spline.  ag_q_bs_mek asks it of both ends.
int ag_q_bs_msek(ag_spline* bs, int side);
int ag_q_bs_mek(ag_spline* bs);

// 1 when the spline is one Bezier segment: one span and, unless its type says
// power or Bezier form (1 for 103 and 104, 0 for 101 and 102), both end knots of
// full multiplicity.
int ag_q_Bez(ag_spline* bs);

// Tangent continuity: of the spline at its interior knots (ag_q_G1), of A's end
// with B's start (ag_q_bs2_G1), and at the knot of the spline's node within the
// cosine tol (ag_q_node_G1).  Placeholders: continuous (1), or 0 for missing
// splines or, for two splines, other dimensions.
int ag_q_G1(ag_spline* bs);
int ag_q_bs2_G1(ag_spline* A, ag_spline* B);
int ag_q_node_G1(ag_spline* bs, double tol);

// Recounts the curve's splines along its ring from bs0 and stores the count.
int ag_set_nbs(ag_curve* crv);

// The parameter of the point of the spline nearest P into *t: non-zero when
// found; *error set on failure.  Placeholder: nothing found, *error 1.
int ag_cls_pt_bs(ag_spline* bs, const double* P, double* t, int* error);

// The polynomial-curve record of the intersection code, as far as the point
// test of a one-span spline needs it: it refers to a Bezier spline in its plain
// or its homogeneous slot.  Placeholders: the record is made and freed, and the
// test answers "not on" (0, no error).
struct ag_ply
{
    int dim;
    ag_spline* bs;
    ag_spline* bsh;
};
ag_ply* ag_bld_ply(int dim);
void ag_db_ply(ag_ply** ply);
int ag_pt_on_ply(ag_ply* ply, const double* P, double* t, int* error);
