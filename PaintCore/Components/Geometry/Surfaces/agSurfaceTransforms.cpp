/*
 * Moves a surface by rewriting its control points in place; the knots are left alone. Each entry
 * point first has wholeNet walk the net, then clears the sub-structure list, runs its change over
 * the points through eachPoint, and settles the box last. Homogeneous points store coordinates
 * already multiplied by the weight in X[dim], so fixed offsets are multiplied by that weight too.
 */
#include "agSurfaceTransforms.h"

#include "agBox.h"
#include "agLimits.h"
#include "agSubStructure.h"
#include "agSurfaceConversions.h"
#include "agNetWalk.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>

namespace {

// The control net is whole: nv + mv rows of nu + mu points from node0.
bool wholeNet(const ag_surface* srf)
{
    if (!srf || srf->dim < 1 || srf->mu + srf->nu < 2 || srf->mv + srf->nv < 2 || !srf->node0)
        return false;
    const long long rows = AGI_srf_control_lines(srf, 1), columns = AGI_srf_control_lines(srf, 0);
    if (rows < 1 || columns < 1)
        return false;
    const ag_snode* row = srf->node0;
    // The counts end both loops, not a null link, so the link after the last row or column is
    // never examined.
    for (long long j = 0; j < rows; ++j, row = row->vnext) {
        if (!row)
            return false;
        const ag_snode* n = row;
        for (long long i = 0; i < columns; ++i, n = n->unext)
            if (!n || !n->Pw)
                return false;
    }
    return true;
}

// Calls change(Pw) on every control point of a whole net.
template <typename Change>
void eachPoint(ag_surface* srf, Change change)
{
    // Links are followed unchecked here, so wholeNet must have accepted the surface first.
    const long long rows = AGI_srf_control_lines(srf, 1), columns = AGI_srf_control_lines(srf, 0);
    ag_snode* row = srf->node0;
    for (long long j = 0; j < rows; ++j, row = row->vnext) {
        ag_snode* n = row;
        for (long long i = 0; i < columns; ++i, n = n->unext)
            change(n->Pw);
    }
}

void invalidateBox(ag_surface* srf)
{
    // An inverted first axis, 1 above -1, is the mark; the box keeps its storage.
    if (srf->box && srf->box->min && srf->box->max) {
        srf->box->min[0] = 1.0;
        srf->box->max[0] = -1.0;
    }
}

} // namespace

int ag_mirror_srf(ag_surface* srf, const double* P, const double* N)
{
    if (!P || !N || !wholeNet(srf))
        return -1;
    ag_sub_str_clr(&srf->sub_str);
    const int dim = srf->dim;
    const bool homogeneous = AGI_srf_homogeneous(srf);
    const double pn = ag_v_dot(P, N, dim);
    eachPoint(srf, [&](double* X) {
        const double w = homogeneous ? X[dim] : 1.0;
        // With P and N both (0,0,1), z = 3 gains 2(1 - 3) = -4 and lands on -1. At weight 2 the
        // stored 6 gains 2(2 - 6) = -8, and -2 / 2 is -1 again.
        ag_V_peq(N, X, dim, 2.0 * (w * pn - ag_v_dot(X, N, dim)));
    });
    invalidateBox(srf);
    return 0;
}

int ag_scale_srf(ag_surface* srf, const double* P, double f)
{
    if (!P || !wholeNet(srf))
        return -1;
    ag_sub_str_clr(&srf->sub_str);
    const int dim = srf->dim;
    const bool homogeneous = AGI_srf_homogeneous(srf);
    eachPoint(srf, [&](double* X) {
        const double w = homogeneous ? X[dim] : 1.0;
        for (int i = 0; i < dim; ++i)
            X[i] = f * (X[i] - w * P[i]) + w * P[i];
    });
    if (ag_q_box_valid(srf->box))
        ag_tr_box_scl(srf->box, P, dim, f);
    return 0;
}

int ag_translate_srf(ag_surface* srf, const double* D)
{
    if (!D || !wholeNet(srf))
        return -1;
    ag_sub_str_clr(&srf->sub_str);
    const int dim = srf->dim;
    const bool homogeneous = AGI_srf_homogeneous(srf);
    // The weight stays as it is: at weight 2, a stored 6 moved by 1 becomes 8, so the point goes
    // from 3 to 4.
    eachPoint(srf, [&](double* X) { ag_V_peq(D, X, dim, homogeneous ? X[dim] : 1.0); });
    if (ag_q_box_valid(srf->box))
        ag_tr_box_trn(srf->box, D, dim);
    return 0;
}

int ag_transform_srf(ag_surface* srf, const double* const* M)
{
    if (!M || !wholeNet(srf) || srf->dim + 1 > AG_MAX_DIM)
        return -1;
    const int dim = srf->dim;
    for (int r = 0; r <= dim; ++r)
        if (!M[r])
            return -1;
    // Stays 1 for rational surfaces, whose weight takes up the last row instead. For a last row of
    // 0, 0, 0, 2 it is 0.5, and a row sum of 6 is stored as 3.
    double e = 1.0;
    if (!AGI_srf_rational(srf)) {
        bool projective = false;
        for (int c = 0; c < dim; ++c)
            projective = projective || std::fabs(M[dim][c]) > AG_tol_dist;
        if (!projective) {
            if (M[dim][dim] == 0.0)
                return -1;
            e = 1.0 / M[dim][dim];
        } else if (ag_srf_to_rat(srf) != 0) {
            return -1;
        }
    }
    ag_sub_str_clr(&srf->sub_str);
    const bool rational = AGI_srf_rational(srf);
    const bool converted = rational && !AGI_srf_homogeneous(srf);
    if (converted)
        ag_srf_to_hom(srf);
    double X[AG_MAX_DIM + 1];
    bool positive = true;
    eachPoint(srf, [&](double* Pw) {
        // Later rows still need the old coordinates while Pw is being overwritten.
        std::copy(Pw, Pw + dim, X);
        X[dim] = rational ? Pw[dim] : 1.0;
        for (int r = 0; r <= dim; ++r) {
            if (r == dim && !rational)
                break;
            double sum = 0.0;
            for (int c = 0; c <= dim; ++c)
                sum += M[r][c] * X[c];
            Pw[r] = rational || e == 1.0 ? sum : sum * e;
        }
        // Written as a negated test so that a NaN weight also counts as not positive.
        positive = positive && !(rational && !(Pw[dim] > 0.0));
    });
    if (converted && positive)
        ag_srf_to_real(srf);
    invalidateBox(srf);
    return 0;
}
