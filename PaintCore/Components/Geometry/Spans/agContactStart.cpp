#include "agContactStart.h"

#include "agVector.h"

#include <algorithm>

int ag_sbx_tuv(const ag_span_segment* crv, const ag_patch_parallelogram* srf, double* t, double* u, double* v,
               double r)
{
    if (!crv || !srf)
        return -1;
    const double L = crv->L;
    double W[3];
    if (r < 0) {
        // The line A + sD meets the plane through O with normal N at
        // s = -((A - O).N) / (D.N).
        ag_V_AmB(crv->A, srf->O, W, 3);
        const double DN = ag_v_dot(crv->D, srf->N, 3);
        r = DN == 0.0 || !(L > 0.0) ? 0.5 : std::clamp(-ag_v_dot(W, srf->N, 3) / DN, 0.0, L) / L;
    }

    // The foot of X on the parallelogram, in fractions of its edges: W = aU + bV
    // solved with the edges' Gram matrix.
    double X[3];
    ag_V_ApbB(crv->A, crv->D, X, 3, L * r);
    ag_V_AmB(X, srf->O, W, 3);
    const double c = ag_v_dot(srf->U, srf->V, 3);
    const double k = 1.0 - c * c;
    double a = 0.0, b = 0.0;
    if (k != 0.0) {
        const double WU = ag_v_dot(W, srf->U, 3), WV = ag_v_dot(W, srf->V, 3);
        a = srf->Lu != 0.0 ? (WU - c * WV) / (srf->Lu * k) : 0.0;
        b = srf->Lv != 0.0 ? (WV - c * WU) / (k * srf->Lv) : 0.0;
    }
    if (a < 0.0 || a > 1.0 || b < 0.0 || b > 1.0) {
        a = std::clamp(a, 0.0, 1.0);
        b = std::clamp(b, 0.0, 1.0);
        double Y[3];
        ag_V_ApbBpcC(srf->O, srf->U, srf->V, Y, 3, a * srf->Lu, b * srf->Lv);
        if (L > 0.0)
            r = std::clamp(ag_v_difdot(Y, crv->A, crv->D, 3) / L, 0.0, 1.0);
    }

    if (t)
        *t = crv->t0 + r * (crv->t1 - crv->t0);
    if (u)
        *u = srf->umin + a * (srf->umax - srf->umin);
    if (v)
        *v = srf->vmin + b * (srf->vmax - srf->vmin);
    return 0;
}
