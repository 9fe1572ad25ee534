/*
 * Recognises a one-span bilinear patch and evaluates it from its four corner nodes. ag_eval_pln
 * does not repeat the test of ag_q_pln, so a caller must know the patch qualifies.
 */
#include "agPlanePatch.h"

#include "agSubStructure.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"

int ag_q_pln(ag_surface* srf)
{
    if (!srf || (srf->stype != 1 && srf->stype != 21) || ag_q_srf_prc(srf))
        return 0;
    return srf->mu == 1 && srf->mv == 1 && srf->nu == 1 && srf->nv == 1 && srf->ratu == 0 && srf->ratv == 0 ? 1
                                                                                                          : 0;
}

int ag_eval_pln(ag_surface* srf, double* P, double u, double v)
{
    const ag_snode* n00 = srf ? srf->node0 : nullptr;
    const ag_snode* n10 = n00 ? n00->unext : nullptr;
    const ag_snode* n01 = n00 ? n00->vnext : nullptr;
    const ag_snode* n11 = n10 ? n10->vnext : nullptr;
    if (!P || !n10 || !n01 || !n11 || !n00->Pw || !n10->Pw || !n01->Pw || !n11->Pw || !n00->u || !n10->u ||
        !n00->v || !n01->v)
        return 0;
    const double du = *n10->u - *n00->u, dv = *n01->v - *n00->v;
    if (!(du > 0.0) || !(dv > 0.0))
        return 0;
    // Fractions of the span: u = 3 between knots 2 and 6 gives a = 0.25.
    const double a = (u - *n00->u) / du, b = (v - *n00->v) / dv;
    for (int i = 0; i < srf->dim; ++i)
        P[i] = (1 - a) * (1 - b) * n00->Pw[i] + a * (1 - b) * n10->Pw[i] + (1 - a) * b * n01->Pw[i] +
               a * b * n11->Pw[i];
    // The tolerance applies to these fractions, not to knot units. P is already written, so a
    // point outside returns 0 with the extrapolated position.
    const double lo = -AG_tol_knot, hi = 1.0 + AG_tol_knot;
    return a >= lo && a <= hi && b >= lo && b <= hi ? 1 : 0;
}
