#pragma once

// Where two lines meet.  A line is a point and a direction of dim coordinates
// (2 or 3 in practice, at most AG_MAX_DIM: any other dim gives 0 and writes
// nothing); output points may be any of the inputs.

// The distance from P to the line Q + t D, for a unit direction D:
// |P - (Q + ((P - Q).D) D)|.  0 for an unusable dim.
double ag_dist_pt_to_ray(const double* P, const double* Q, const double* D, int dim);

// The closest points QA on the line A + s a and QB on the line B + t b, for unit
// directions a and b, and their distance into *distance (when given).  Lines
// with 1 - (a.b)^2 below AG_tol_machsqrt count as parallel: QA and QB are then
// taken half way along the mutual projections of B - A, and the result is 1;
// otherwise 0.
int ag_dist_ray_ray(const double* A, const double* a, const double* B, const double* b, double* distance,
                    double* QA, double* QB, int dim);

// The meeting point X of the lines A + s a and B + t b (unit directions): the
// midpoint of their closest points.  1 when the lines are not parallel and those
// points lie closer than AG_tol_dist, else 0 (X is the midpoint all the same).
int ag_x_ray_ray(const double* A, const double* a, const double* B, const double* b, double* X, int dim);

// The apex of the tangent lines at the two ends of an arc: the least-squares
// meeting of P1 + t1 D1 and P2 - t2 D2 (the second direction runs forward from
// P2, so the apex lies behind it).  1 with the apex P1 + t1 D1 when both t1 and
// t2 exceed AG_tol_dist10; otherwise (parallel lines included) 0 with the
// midpoint of P1 and P2.
int ag_tri_rayray(const double* P1, const double* D1, const double* P2, const double* D2, double* apex, int dim);

// The apex of the tangent lines at the ends of a conic span (3-D, unit
// directions; the second line runs backwards from P2): X1 = P1 + t1 D1 and
// X2 = P2 - t2 D2, the lines' closest points.  1 when they meet (within
// AG_tol_dist), 2 when they pass each other; both need t1 and t2 above
// AG_tol_dist10 and the apex between a tenth and nine tenths of the way,
// t1 / (t1 + t2).  Otherwise (parallel lines included) 0 with X1 = X2 the
// midpoint of P1 and P2.
int ag_quad_rayray(const double* P1, const double* D1, const double* P2, const double* D2, double* X1, double* X2);
