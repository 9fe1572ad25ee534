#pragma once

// The library's public entries (prefix Ag_): conversion of any curve-like
// object to one curve and of surface-like objects to a face or a shell, joining
// two objects or a whole list into one, the object tolerance and the check
// switch, and the two host callbacks with which the stroke engine follows a
// guide curve.
//
// Every entry works on copies: what it is given stays as it was (except the
// list given to Ag_join_list, which it edits in place), and a result is a new
// object the caller owns and deletes with ag_delete.  Results pass ag_check.
// Codes common to all: 0 success; -1 the output pointer is null; -2 an input
// object is null; -99 the result failed ag_check and was deleted.  The output
// pointer is nulled on entry and holds a result only with code 0.

struct ag_curve;
struct ag_face;
struct ag_ob;
struct ag_shell;

// The distance within which curve ends meet and faces or shells are joined.
constexpr double AG_OBJECT_TOLERANCE = 0.001;

// One curve from an AG_CURVE (a copy), an AG_SPLINE (a curve of a copy), an
// AG_CRVS_LIST of one curve, an AG_LIST of one convertible member or of several
// that join into one, a trimming edge (its edge curve, reversed when the edge
// runs against it) or a boundary (its edges' curves end to end).  The curve is
// split where its tangent breaks.  -3 whenever no curve is made (another class,
// a list that does not give one curve, an edge without a curve); for a
// boundary -6 without edges or with an open ring and -5 when an edge fails or
// none is used; -9 when the splines of the result do not join.
int Ag_convert_to_crv(ag_ob* ob, ag_curve** crv);
// A face from a face (a copy; -5 when that fails), a surface (over its whole
// parameter rectangle; -4), a shell of one face (-6 when the member is no face,
// -7 for another count) or a list of one member (-8 otherwise); -3 else.
int Ag_convert_to_face(ag_ob* ob, ag_face** face);
// A shell from a shell (a copy; -6), a face or surface (a shell of its face; -4
// when the face cannot be made, -3 when the shell cannot) or a list of one
// member (-99 when it cannot be converted, -3 for another count); -3 else.
int Ag_convert_to_sh(ag_ob* ob, ag_shell** sh);

// Joins two objects into a new one by their classes: curve kinds with curve
// kinds (Ag_join_crv_crv), surfaces, faces and shells with each other (two
// surfaces -5); -3 for any other pair.  The dispatched entry's code.
int Ag_join(ag_ob* a, ag_ob* b, ag_ob** out);
// Joins two open curves that meet end to end within the object tolerance,
// orienting them as needed; meeting at both ends gives a closed curve (form 1).
// -3 the same object twice, -4 a cannot be converted, -5 b cannot, -6 either is
// not open, they differ in dimension, or no pair of ends meets.
int Ag_join_crv_crv(ag_ob* a, ag_ob* b, ag_ob** out);
// The face of a joined into the shell of b along their shared edges (-3 a is no
// face, -4 b is no shell, -5 nothing joins); the shell.
int Ag_join_face_sh(ag_ob* a, ag_ob* b, ag_ob** out);
// The faces of b's shell joined into a's (-3, -4, -5 likewise); the shell.
int Ag_join_sh_sh(ag_ob* a, ag_ob* b, ag_ob** out);

// Joins the objects of the AG_LIST at *list in place, every pair that joins
// replaced by the joined object at the list's end.  0 when one object remains
// (it replaces the list, which is deleted); 1 when several remain (*list the
// edited list); -1 *list null; -2 not a list; -3 fewer than two objects; -99 the
// result failed its check (deleted, *list null).
int Ag_join_list(ag_ob** list);

// Stores the object tolerance: 0, or -1 without an output.
int Ag_get_object_tolerance(double* tol);
// 1: results are checked.
int Ag_get_check_status();

// Host callbacks of the stroke engine, which ignores their codes and paints with
// what they leave.  Both run on the thread that set the library up.
//
// The first derivative (not normalised; the curve's dimension of values) at t
// into tan.  0; -1 tan null; -2 crv null; -3 the evaluation failed or the
// derivative vanishes (a curve of one point).
int Ag_evaluate_crv_tangent(ag_curve* crv, double* tan, double t);
// The arc length from the curve's start to the parameter *t when given, else to
// the curve point nearest pt (as many coordinates as the curve has): 0 at the
// start point, the whole length at the end point (the start wins on a closed
// curve, whose seam both are).  A curve-like object other than a curve is
// measured on a temporary curve.  *len is 0 after every early failure: -1 len
// null; -2 ob null; -3 ob cannot be converted; -4 pt is not finite or its nearest
// point cannot be found; -5 the whole length reported trouble; -6 *t is not a
// number or the partial length reported trouble (with -5 and -6 *len holds the
// measured value).
int Ag_get_crv_length_to_pt(ag_ob* ob, const double* pt, const double* t, double* len);
