#pragma once

// The exact closest point on curves, splines and power-form spans: a branch and
// bound in three levels (the splines of a curve, the spans of a spline, the
// candidates of a span).  The pieces of a level are visited in ascending order
// of a lower bound of their squared distance from the point, taken from the box
// of their control points in Euclidean coordinates, and the walk stops when the
// next bound exceeds the best squared distance found.  The candidates of a span
// are its two ends and the feet of the perpendiculars from the point.
//
// The search state passes from level to level: d2, the best squared distance so
// far (callers start it at -2; above -1 a best exists), t, the best parameter
// (written only when d2 improves), and err, cleared by the spline and span
// levels.  Ties go to the first candidate evaluated: the smaller parameter in a
// span, the piece visited first across pieces.  The curve's bs and the spline's
// node are left at the piece that holds the result.

struct ag_curve;
struct ag_spline;

// A candidate list of a power-form span: may point *list at its own parameters
// in [0, 1] and return their number, or return -1 for the default candidates.
using agClsCandidates = int (*)(ag_spline* span, void* data, double** list);
// Always -1.
int ag_cls_default_cands(ag_spline* span, void* data, double** list);

// 1 when a nearest point was found (t set, the curve's bs at its spline), else
// 0; also 0 at once for a point that is not finite.
int ag_cls_pt_crv(ag_curve* crv, const double* P, double* t, int* err);
// 1 when found (t set, the spline's node at its span), else 0; 0 for a point
// that is not finite.
int ag_cls_pt_bs(ag_spline* bs, const double* P, double* t, int* err);

// The levels with the caller's candidates and search state: 1 when this piece
// improved d2, else 0.  ag_cls_sp searches the span at the spline's node (t in
// knot units); ag_cls_pow a power-form span (t in its own parameter).
int ag_cls_crv(ag_curve* crv, agClsCandidates fn, void* data, const double* P, double* d2, double* t, int* err);
int ag_cls_bs(ag_spline* bs, agClsCandidates fn, void* data, const double* P, double* d2, double* t, int* err);
int ag_cls_sp(ag_spline* bs, agClsCandidates fn, void* data, const double* P, double* d2, double* t, int* err);
int ag_cls_pow(ag_spline* span, agClsCandidates fn, void* data, const double* P, double* d2, double* t);

// The nearest default candidate of a power-form span, in its own parameter: 1.
int ag_cls_pt_pow(ag_spline* span, const double* P, double* t);
// The nearest parameter in knot units of a power-form span over the knots of
// its node0 and noden: 1 when found, else 0.  The span's type code and knots
// are as they were afterwards.
int ag_cls_pt_powab(ag_spline* span, const double* P, double* t);
