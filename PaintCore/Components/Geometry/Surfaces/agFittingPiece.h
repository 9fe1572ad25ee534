#pragma once

// Two small steps of fitting a space curve piece by piece: the chord of a piece
// and its type.

// A piece of the fitting: the points at its start, middle and end, their unit
// tangents and the knots the fitted span uses there (3-D; nothing is owned).
struct pcrv_quad
{
    int qtype;    // 0 general, 1 straight, tangent code + 1 for a usable tangent configuration
    double* P0;
    double* Pm;
    double* P1;
    double* T0;
    double* Tm;
    double* T1;
    double* k0;
    double* km;
    double* k1;
};
using PCRV_QUAD = pcrv_quad;

// The middle M of the chord P0 P1 and a direction D in which to look for the
// curve's middle: the chord's direction for tangent code 0; for code 1 (the end
// tangents meet at X1 = X2) the normal of the chord in the plane of X1, for
// other codes the normal of the plane through M, X1 and X2, whenever that
// normal's unit vector has a dot product of at least 0.25 in size with the
// chord's, else the chord's direction.
// 0 (nothing written) when P0 and P1 coincide, else 1.
int ag_pln_quad_midchd(const double* P0, const double* X1, const double* X2, const double* P1, int code,
                       double* M, double* D);
// Sets the piece's qtype: code + 1 for a positive code with the flag set; else
// 1 when the middle lies on both end tangent lines and both ends on the middle
// one (each within tol), else 0.  Answers the last distance measured, or tol.
double ag_qd_spsp_qtype_set(int code, int flag, pcrv_quad* quad, double tol);
