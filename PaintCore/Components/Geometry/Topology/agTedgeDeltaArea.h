#pragma once

// The signed area that a parameter-plane curve sweeps: the orientation of a
// boundary is the sign of the sum over its pedges.

struct ag_curve;

// Half the sum of (y_i + y_i+1)(x_i - x_i+1) over a polyline along each spline
// of the 2-D curve: with n 0 the control polygon between the spline's end
// points, with n > 0 the spline sampled on every span of positive length (k =
// min(n, n / spans + 1) steps a span).  No closing segment: over the pedges of
// a closed loop the sums add to the area it encloses, positive when it runs
// counter-clockwise.  0, or -1 for a null curve, a failed evaluation or (n 0) a
// weight not above 0.
int ag_get_te_delta_area(ag_curve* curve, double* area, int n);
