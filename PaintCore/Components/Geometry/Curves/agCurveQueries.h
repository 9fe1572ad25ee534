#pragma once

// Yes/no and classification queries on curves and splines.  Null objects give
// the neutral answer (0) unless stated.  An end knot is clamped when degree
// nodes share it (from node0 backwards, or from noden forwards).

struct ag_curve;
struct ag_spline;

// 1 when the four 3-D points lie in one plane within AG_tol_dist (always when
// the first three are collinear).
int ag_q_copln_4pt(const double* P0, const double* P1, const double* P2, const double* P3);

// 1 when two parallelograms (3-D) come within tol of each other, else 0.  Each
// is a corner P, the unit normal N of its plane and two unit edge directions U
// and V with their lengths, as ag_d_prl_ln takes them.
int ag_q_prl_prl_eps(const double* P1, const double* N1, const double* U1, const double* V1, double lenU1,
                     double lenV1, const double* P2, const double* N2, const double* U2, const double* V2,
                     double lenU2, double lenV2, double tol);

// 1 when the curve's start and end points coincide within AG_tol_dist2 squared.
int ag_q_crv_clsd(ag_curve* crv);
// The start (end 0) or end point of a curve or spline into P: the end control
// point of a clamped end, else the end span evaluated.  0, or -1 on failure.
int ag_q_crv_soe(ag_curve* crv, int end, double* P);
int ag_set_pt_soe_bs(ag_spline* bs, int end, double* P);
int ag_set_pt_soe_crv(ag_curve* crv, int end, double* P);
// -1 when P is the curve's start within tol (t set), 1 its end, else 0.
int ag_q_pt_on_crv_soe(const double* P, ag_curve* crv, double* t, double tol);

int ag_q_bs_msek(ag_spline* bs, int end);   // 1 when that end is clamped (or degree <= 1)
int ag_q_bs_mek(ag_spline* bs);             // 1 when both are
// -1 when t is within AG_tol_knot of the first knot, 1 of the last, else 0;
// -2 for null.
int ag_q_bs_endknot(ag_spline* bs, double t);
// 1 when t lies within AG_tol_knot of a knot.
int ag_q_bs_at_knot(ag_spline* bs, double t);
// The tangent-continuity test at the knot of the spline's node, when that knot
// has full multiplicity (else 1); node is as it was afterwards.
int ag_q_node_G1(ag_spline* bs, double tol);
// 1 when bs2 starts where bs1 ends, with tangent continuity.
int ag_q_bs2_G1(ag_spline* bs1, ag_spline* bs2);
// 1 the same curve in the same direction (knots may differ by a shift), -1 the
// same curve reversed, 0 different; also written to *direction when given.
int ag_q_bs_same(ag_spline* bs1, ag_spline* bs2, int* direction, double tol);
// 1 when the spline is a single Bezier span.
int ag_q_Bez(ag_spline* bs);
int ag_q_Bez_eq_end(ag_spline* bs1, ag_spline* bs2, int end1, int end2, double tol);
int ag_q_Bez_eq_dir(ag_spline* bs1, ag_spline* bs2, int direction, double tol);

// 2 when the spline is periodic (its control points and knot intervals repeat
// across the seam within the tolerances), 1 when it is only closed, 0 when open;
// a spline smaller than AG_tol_dist is open.
int ag_q_bsp(ag_spline* bs, double knotTol, double distTol);

// The turning direction where curve 1 at t1 (reversed when rev1) meets curve 2
// at t2, about the unit normal N (null for 2-D curves): 1 counter-clockwise, -1
// clockwise, 0 straight on, 2 undecided at a cusp, 4 no turn to be had; 99 on
// failure with *err 1 or 2 (a tangent) or 3 or 4 (a tangent out of the plane).
int ag_turn_at_V(const double* N, int rev1, ag_curve* crv1, int rev2, ag_curve* crv2, double* T1, double t1,
                 double t2, double* T2, int* err);

// The diagonal of the box of the spline's control points in Euclidean
// coordinates; -1 without points.
double AGI_bs_hull_diagonal(const ag_spline* bs);
