/*
 * Fits an oblique box around the control net of a Bezier patch and answers distance queries
 * against it. buildCake takes a frame from the tangents at the patch's middle, measures every
 * control point in that frame, then moves the origin to the corner of the measured range.
 * Homogeneous points go through a real-coordinate copy first, and a procedural patch is handed to
 * another routine. The queries treat the box as its mid-plane parallelogram thickened by
 * half_thickness.
 */
#include "agCake.h"

#include "agBezStore.h"
#include "agCap.h"
#include "agDistance.h"
#include "agMemory.h"
#include "agNetWalk.h"
#include "agSubStructure.h"
#include "agSurfaceConversions.h"
#include "agSurfaceEval.h"
#include "agSurfaceKnots.h"
#include "agSurfaceProcedural.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Previous-row values kept on the stack; wider nets take an array.
constexpr int kStackColumns = 31;

// The frame at the middle: from both tangents when they span a plane, else
// from the one that survives, else the coordinate axes.
void frame(const double* Su, const double* Sv, double tol, ag_cake* cake)
{
    const double lu = ag_v_len(Su, 3), lv = ag_v_len(Sv, 3);
    if (lu >= tol && lv >= tol) {
        ag_V_aA(Su, cake->axis1, 3, 1.0 / lu);
        ag_V_aA(Sv, cake->axis2, 3, 1.0 / lv);
        ag_V_AxB(cake->axis1, cake->axis2, cake->normal);
        // Both axes are unit vectors here, so ln is the sine of the angle between them. Below tol
        // the tangents are too nearly parallel to span a plane, and control falls through to the
        // cases below, which set the whole frame again.
        const double ln = ag_v_len(cake->normal, 3);
        if (ln >= tol) {
            ag_V_aA(cake->normal, cake->normal, 3, 1.0 / ln);
            return;
        }
    }
    if (lu > tol) {
        ag_V_basis_3d(Su, cake->axis1, cake->axis2, cake->normal);
    } else if (lv > tol) {
        ag_V_basis_3d(Sv, cake->axis2, cake->normal, cake->axis1);
    } else {
        ag_V_set3(cake->axis1, 1.0, 0.0, 0.0);
        ag_V_set3(cake->axis2, 0.0, 1.0, 0.0);
        ag_V_set3(cake->normal, 0.0, 0.0, 1.0);
    }
}

// The slab of a patch whose points are real coordinates (a weight may follow).
int buildCake(ag_surface* patch, ag_cake* cake)
{
    const double tol = AG_tol_dist * 0.001;
    double u0, u1, v0, v1;
    if (AGI_srf_range(patch, 0, &u0, &u1) != 0 || AGI_srf_range(patch, 1, &v0, &v1) != 0)
        return -1;
    ag_spnode S, Su, Sv;
    double Su3[3], Sv3[3];
    ag_set_sp1(&S, &Su, &Sv, cake->origin, Su3, Sv3);
    patch->node = patch->node0;
    if (ag_eval_spsp(1, 1, patch, &S, 0.5 * (u0 + u1), 0.5 * (v0 + v1)) < 0)
        return -1;
    frame(Su3, Sv3, tol, cake);
    double r1[3], r2[3];
    ag_cake_reciprocals(cake->axis1, cake->axis2, cake->normal, r1, r2);

    const int columns = patch->mu + 1, rows = patch->mv + 1;
    double store[kStackColumns];
    double* above = columns <= kStackColumns ? store : ag_al_dbl(columns);
    if (!above)
        return -1;
    // The range starts at 0, so it takes in the origin, which is the evaluated middle of the
    // patch. Bounding the control points bounds the patch, since a Bezier patch lies in their
    // convex hull (given positive weights, if any).
    double lo[3] = {0.0, 0.0, 0.0}, hi[3] = {0.0, 0.0, 0.0};
    double smax = 0.0;
    bool monotone = true, complete = true;
    ag_snode* row = patch->node0;
    for (int j = 0; j < rows && complete; ++j, row = row ? row->vnext : nullptr) {
        ag_snode* n = row;
        double previous = 0.0;
        for (int i = 0; i < columns; ++i, n = n ? n->unext : nullptr) {
            if (!n || !n->Pw) {
                complete = false;
                break;
            }
            double X[3];
            ag_V_AmB(n->Pw, cake->origin, X, 3);
            const double a = ag_v_dot(r1, X, 3), b = ag_v_dot(r2, X, 3), c = ag_v_dot(cake->normal, X, 3);
            const double abc[3] = {a, b, c};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], abc[k]);
                hi[k] = std::max(hi[k], abc[k]);
            }
            // Here above[i] still holds b from the previous row, so this test must come before the
            // store below. A net that folds back in either direction gets no useful cone_measure.
            if ((i > 0 && a < previous) || (j > 0 && b < above[i]))
                monotone = false;
            previous = a;
            above[i] = b;

            // The legs to the next points in v and in u.
            const ag_snode* ends[2] = {j + 1 < rows ? n->vnext : nullptr, i + 1 < columns ? n->unext : nullptr};
            for (const ag_snode* e : ends) {
                if (!e || !e->Pw)
                    continue;
                double d[3];
                ag_V_AmB(e->Pw, n->Pw, d, 3);
                const double d2 = ag_v_len2(d, 3);
                if (d2 >= tol * tol) {
                    // The ratio is the squared sine of the leg's angle to the mid-plane: a leg (3,
                    // 0, 4) with normal (0, 0, 1) gives 16 / 25 = 0.64.
                    const double h = ag_v_dot(d, cake->normal, 3);
                    smax = std::max(smax, h * h / d2);
                }
            }
        }
    }
    if (above != store)
        ag_dal_dbl(&above, columns);
    if (!complete)
        return -1;

    // The coordinates were measured from the middle, so the origin moves only now. With c running
    // from -1 to 3 it shifts by 1 along the normal and half_thickness becomes 2.
    ag_V_aA_4sum(cake->axis1, cake->axis2, cake->normal, cake->origin, cake->origin, 3, lo[0], lo[1],
                 0.5 * (lo[2] + hi[2]), 1.0);
    cake->extent1 = hi[0] - lo[0];
    cake->extent2 = hi[1] - lo[1];
    cake->half_thickness = 0.5 * (hi[2] - lo[2]);
    if (!monotone || cake->extent1 < 10.0 * tol || cake->extent2 < 10.0 * tol) {
        cake->cone_measure = 1.0;
    } else {
        // For axes at right angles q is 0 and the measure is 2 smax / (1 + smax): 0 for a flat
        // net, about 0.78 for smax 0.64, 1 for a leg along the normal. Opposite axes (q = -1) make
        // R and Q both 0, hence the guard on the division.
        const double q = ag_v_dot(cake->axis1, cake->axis2, 3);
        const double R = 2.0 * smax * (q + 1.0);
        const double Q = (1.0 - q * q) * (1.0 - smax) + R;
        cake->cone_measure = Q != 0.0 ? R / Q : 1.0;
    }
    return 0;
}

} // namespace

ag_cake* ag_bld_cake()
{
    void* memory = ag_al_mem(sizeof(ag_cake));
    return memory ? new (memory) ag_cake : nullptr;
}

void ag_db_cake(ag_cake** cake)
{
    if (!cake || !*cake)
        return;
    void* memory = *cake;
    ag_dal_mem(&memory, sizeof(ag_cake));
    *cake = nullptr;
}

int ag_cake_Bez(ag_surface* patch, ag_cake* cake)
{
    if (!patch || !cake || !patch->node0 || !patch->noden)
        return -1;
    if (ag_q_srf_prc(patch))
        return ag_cake_prc_Bez(patch, cake);
    if (patch->dim != 3)
        return -1;
    if (!AGI_srf_homogeneous(patch))
        return buildCake(patch, cake);

    // Homogeneous points are bounded in real coordinates, on a copy.
    ag_surface* real = ag_get_bi_Bez(patch->mu, patch->mv, patch->ratu, patch->ratv, patch->dim);
    int result = -1;
    if (real && ag_srf_copy(patch, real)) {
        ag_srf_to_real(real);
        result = buildCake(real, cake);
    }
    ag_ret_bi_Bez(&real);
    return result;
}

int ag_q_pt_on_cake(const ag_cake* cake, const double* P, double* foot, double tol, double* d2)
{
    if (!cake || !P)
        return 0;
    double st[2];
    const double distance2 =
        ag_d2_prl_pt(cake->origin, cake->axis1, cake->axis2, cake->normal, P, st, cake->extent1, cake->extent2);
    if (foot)
        ag_V_aApbBpC(cake->axis1, cake->axis2, cake->origin, foot, 3, st[0], st[1]);
    if (d2)
        *d2 = distance2;
    // Each point of the slab lies within half_thickness of the parallelogram, so widening tol by
    // that much misses none. The same reach applies sideways past the edges: with half_thickness 2
    // and tol 0.5, squared distances up to 6.25 pass.
    const double reach = tol + cake->half_thickness;
    return distance2 <= reach * reach ? 1 : 0;
}

double ag_d_cap_cake(const ag_cap* cap, const ag_cake* cake)
{
    if (!cap || !cake)
        return 0.0;
    const double d = ag_d_prl_ln(cake->origin, cake->normal, cake->axis1, cake->axis2, cap->origin, cap->direction,
                                 cake->extent1, cake->extent2, cap->length);
    return std::max(d - (cap->radius + cake->half_thickness), 0.0);
}

int ag_cake_reciprocals(const double* axis1, const double* axis2, const double* normal, double* r1, double* r2)
{
    // Each cross product is perpendicular to the normal and to one axis, and the division scales
    // it to 1 along the other. For axis1 (1, 0, 0), axis2 (0.6, 0.8, 0) and normal (0, 0, 1), r1
    // is (1, -0.75, 0) and r2 is (0, 1.25, 0).
    double n2[3], n1[3];
    ag_V_AxB(normal, axis2, n2);
    ag_V_AxB(normal, axis1, n1);
    const double d1 = ag_v_dot(n2, axis1, 3), d2 = ag_v_dot(n1, axis2, 3);
    if (d1 == 0.0 || d2 == 0.0) {
        ag_V_zero(r1, 3);
        ag_V_zero(r2, 3);
        return 0;
    }
    ag_V_aA(n2, r1, 3, 1.0 / d1);
    ag_V_aA(n1, r2, 3, 1.0 / d2);
    return 1;
}
