#pragma once

// Distances between segments, parallelograms and points.  Segments are given by a
// start, a unit direction and a length; a parallelogram by a corner P, unit edge
// directions U and V with lengths lenU and lenV, and the unit normal N of its
// plane.  Null output pointers are skipped.

// Squared distance between the segments P0 + s D0 (s in [0, len0]) and P1 + u D1
// (u in [0, len1]) of dimension n.  *t0, *t1 receive the parameters of the closest
// pair.  Parallel segments set *parallel; when their projections overlap in more
// than one pair, *unique is 0 and the two end pairs of the overlap are (*t0, *t1)
// and (*t0b, *t1b), written only then.
double ag_d2_linlin(const double* P0, const double* D0, const double* P1, const double* D1, double* t0,
                    double* t1, double len0, double len1, double* t0b, double* t1b, int* parallel, int* unique,
                    int n);

// Squared distance from the point Q to the parallelogram (3-D); st receives the
// edge coordinates (s, t) of the closest point.
double ag_d2_prl_pt(const double* P, const double* U, const double* V, const double* N, const double* Q,
                    double st[2], double lenU, double lenV);

// Distance (not squared) from the segment L0 + r D (r in [0, lenL]) to the
// parallelogram (3-D).
double ag_d_prl_ln(const double* P, const double* N, const double* U, const double* V, const double* L0,
                   const double* D, double lenU, double lenV, double lenL);

// Moves Z, the centre of a circle through P0 and P1 (2-D), to the midpoint of the
// shorter arc between them; -1 (Z unchanged) when P0 and P1 lie opposite across Z.
int ag_2d_arc_center_to_midpoint(const double* P0, const double* P1, double* Z);
