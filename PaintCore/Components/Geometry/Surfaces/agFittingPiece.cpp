/*
 * Chooses the chord middle and search direction for fitting one piece of a space curve, and
 * classifies the piece by its tangents; the two functions share no state and write only to what
 * the caller passes in.
 */
#include "agFittingPiece.h"

#include "agRays.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>

int ag_pln_quad_midchd(const double* P0, const double* X1, const double* X2, const double* P1, int code,
                       double* M, double* D)
{
    double c[3];
    ag_V_AmB(P1, P0, c, 3);
    if (ag_v_len(c, 3) < AG_tol_mach)
        return 0;
    ag_V_norm(c, 3);
    ag_V_mid(P0, P1, M, 3);
    if (code == 0) {
        ag_V_copy(c, D, 3);
        return 1;
    }
    double toX1[3], candidate[3];
    ag_V_AmB(X1, M, toX1, 3);
    if (code == 1) {
        double chord[3], n[3];
        // The double product leaves the part of the chord perpendicular to M X1, scaled: chord
        // (2,0,0) and toX1 (0,1,0) give n = (0,0,2) and candidate (2,0,0).
        ag_V_AmB(P1, P0, chord, 3);
        ag_V_AxB(chord, toX1, n);
        ag_V_AxB(toX1, n, candidate);
    } else {
        double toX2[3];
        ag_V_AmB(X2, M, toX2, 3);
        ag_V_AxB(toX2, toX1, candidate);
    }
    // The products vanish when the points involved are collinear, and the chord's direction then
    // stands in.
    if (ag_v_len(candidate, 3) >= AG_tol_mach) {
        ag_V_norm(candidate, 3);
        if (std::fabs(ag_v_dot(candidate, c, 3)) >= 0.25) {
            ag_V_copy(candidate, D, 3);
            return 1;
        }
    }
    ag_V_copy(c, D, 3);
    return 1;
}

double ag_qd_spsp_qtype_set(int code, int flag, pcrv_quad* quad, double tol)
{
    if (!quad)
        return tol;
    quad->qtype = 0;
    if (code > 0 && flag) {
        quad->qtype = code + 1;
        return tol;
    }
    const double* points[4] = {quad->Pm, quad->Pm, quad->P0, quad->P1};
    const double* origins[4] = {quad->P0, quad->P1, quad->Pm, quad->Pm};
    const double* directions[4] = {quad->T0, quad->T1, quad->Tm, quad->Tm};
    double d = tol;
    for (int k = 0; k < 4; ++k) {
        d = ag_dist_pt_to_ray(points[k], origins[k], directions[k], 3);
        // Written as a negation so that a NaN distance also stops here, with qtype still 0.
        if (!(d < tol))
            return d;
    }
    quad->qtype = 1;
    return d;
}
