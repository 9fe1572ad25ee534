/*
 * Keeps the records of a curve-curve intersection in a ring ordered by s and then t. Insertion
 * compares the new record with the one under a cursor, walks forwards or backwards from there, and
 * either links it in or merges it into an equal one. Merging a whole list reuses one cursor, so
 * records that arrive in order need only short searches. A separate pass computes tangent, knot
 * and foot flags from the geometry and relies on each curve's current spline being the one the
 * parameters belong to.
 */
#include "agCurveCurveList.h"

#include "agBuild.h"
#include "agCurve.h"
#include "agCurveQueries.h"
#include "agEval.h"
#include "agIntersectionRecords.h"
#include "agLinks.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>

namespace {

enum class Place { Before, After, Same };

// Where the listed record x stands against the new record n; a record whose s
// ties with n's is snapped onto it on the side it stands, so that s stays
// non-decreasing.
Place placeOf(ag_ccxd* x, const ag_ccxd* n)
{
    const double tol = AG_tol_knot;
    if (x->s < n->s - tol)
        return Place::Before;
    // The tie range is half open: s from n->s - tol up to but not including n->s + tol counts as
    // equal, and t then decides.
    if (x->s >= n->s + tol)
        return Place::After;
    if (x->t < n->t - tol) {
        // With a tolerance of 0.01, a listed s of 1.005 and a new s of 1.0, a listed record with
        // the smaller t stays in front and its s drops to 1.0. Without this s would step down from
        // 1.005 to 1.0 along the list.
        if (x->s > n->s)
            x->s = n->s;
        return Place::Before;
    }
    if (x->t >= n->t + tol) {
        if (x->s < n->s)
            x->s = n->s;
        return Place::After;
    }
    return Place::Same;
}

// A definite code (0 or 1) of the new record completes the listed one's: 0
// always, 1 where the listed record had no information (-1).
void mergeCode(int* listed, int added)
{
    // A definite 1 does not replace a listed 0, and added codes other than 0 and 1 are ignored.
    if (added == 0)
        *listed = 0;
    else if (added == 1 && *listed == -1)
        *listed = 1;
}

void mergeInto(ag_ccxd* listed, ag_ccxd** rec)
{
    const ag_ccxd* n = *rec;
    mergeCode(&listed->from, n->from);
    mergeCode(&listed->to, n->to);
    // The foot flags are only filled in: a listed value other than 0 is kept.
    if (listed->md_A_to_B == 0 && n->md_A_to_B != 0)
        listed->md_A_to_B = n->md_A_to_B;
    if (listed->md_B_to_A == 0 && n->md_B_to_A != 0)
        listed->md_B_to_A = n->md_B_to_A;
    ag_db_ccxd_eps(rec);
}

// The unit-free tangent at t: the first derivative, or the second where the
// first vanishes; false when both do.
bool tangentAt(ag_spline* bs, double t, double* P, double* T)
{
    double D2[3] = {0, 0, 0};
    const int dim = bs->dim;
    if (ag_eval_bs_1(bs, P, T, t) < 0)
        return false;
    // T is not normalised, but on success its length is at least AG_tol_mach10, so callers can
    // divide by it.
    if (ag_v_len(T, dim) >= AG_tol_mach10)
        return true;
    if (ag_eval_bs_2(bs, P, T, D2, t) < 0)
        return false;
    for (int i = 0; i < dim; ++i)
        T[i] = D2[i];
    return ag_v_len(T, dim) >= AG_tol_mach10;
}

// The spline found last, or the first of a curve not yet searched.
ag_spline* currentSpline(ag_curve* crv)
{
    return !crv ? nullptr : crv->bs ? crv->bs : crv->bs0;
}

} // namespace

void ag_ccxd_ins_eps(ag_xcc_header* header, ag_ccxd** cursor, ag_ccxd** rec)
{
    if (!header || !cursor || !rec || !*rec)
        return;
    ag_ccxd* n = *rec;
    // With no neighbours to link to, the record becomes a ring of one and the head of the list.
    if (!*cursor || !header->ccxd0) {
        AGI_ring_insert(n, static_cast<ag_ccxd*>(nullptr), static_cast<ag_ccxd*>(nullptr));
        header->ccxd0 = *cursor = n;
        return;
    }
    ag_ccxd* r = *cursor;
    // The comparison at the cursor fixes the direction of the search, which then does not turn
    // round.
    const Place place = placeOf(r, n);
    if (place == Place::Same) {
        mergeInto(r, rec);
        return;
    }
    if (place == Place::Before) {
        for (;;) {
            ag_ccxd* next = r->next;
            // Coming round to the head means that r is the last record, so the new one goes at the
            // end and the head stays.
            if (!next || next == header->ccxd0) {
                AGI_ring_insert(n, header->ccxd0, r);
                return;
            }
            const Place p = placeOf(next, n);
            if (p == Place::Same) {
                *cursor = next;
                mergeInto(next, rec);
                return;
            }
            if (p == Place::After) {
                AGI_ring_insert(n, next, r);
                return;
            }
            *cursor = r = next;
        }
    }
    for (;;) {
        // The new record precedes the whole list: it is linked between the old tail and the old
        // head, and the header must then point to it.
        if (r == header->ccxd0 || !r->prev) {
            AGI_ring_insert(n, r, r->prev);
            header->ccxd0 = n;
            return;
        }
        ag_ccxd* prev = r->prev;
        const Place p = placeOf(prev, n);
        if (p == Place::Same) {
            *cursor = prev;
            mergeInto(prev, rec);
            return;
        }
        if (p == Place::Before) {
            AGI_ring_insert(n, r, prev);
            return;
        }
        *cursor = r = prev;
    }
}

void ag_Hcc_merge(ag_xcc_header* header, ag_ccxd** list)
{
    if (!header || !list)
        return;
    ag_ccxd* cursor = header->ccxd0;
    while (*list) {
        ag_ccxd* rec = *list;
        // The successor is read before unlinking, and a record that is its own successor is the
        // last one.
        ag_ccxd* rest = rec->next && rec->next != rec ? rec->next : nullptr;
        AGI_unlink(rec);
        *list = rest;
        ag_ccxd_ins_eps(header, &cursor, &rec);
    }
}

void ag_ccxd_prop(ag_xcc_header* header, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    ag_spline* bsA = header ? currentSpline(header->crvA) : nullptr;
    ag_spline* bsB = header ? currentSpline(header->crvB) : nullptr;
    const int dim = bsA ? bsA->dim : 0;
    if (!bsA || !bsB || dim < 1 || dim > 3 || bsB->dim != dim) {
        *err = 1;
        return;
    }
    // Just below 1: tangents count as parallel only when the cosine of their angle exceeds this,
    // and as opposed when it is below its negative.
    const double k = 1.0 - 0.01 * AG_tol_machsqrt;
    for (ag_ccxd* x = header->ccxd0; x;) {
        double PA[3], TA[3], PB[3], TB[3];
        if (!tangentAt(bsA, x->s, PA, TA) || !tangentAt(bsB, x->t, PB, TB)) {
            *err = 1;
        } else {
            x->at_s_knot = ag_q_bs_at_knot(bsA, x->s) ? 1 : 0;
            x->at_t_knot = ag_q_bs_at_knot(bsB, x->t) ? 1 : 0;
            const double la = ag_v_len(TA, dim), lb = ag_v_len(TB, dim);
            const double c = ag_v_dot(TA, TB, dim) / (la * lb);
            x->parallel = c > k ? 1 : c < -k ? -1 : 0;
            if (x->at_s_knot || x->at_t_knot) {
                double D[3];
                ag_V_AmB(PA, PB, D, dim);
                // D is projected on the unit tangent of the other curve; a foot point leaves
                // almost nothing. With TB (1, 0, 0), D (0, 0, 2) projects to 0 and sets the flag,
                // while D (0.5, 0, 2) projects to 0.5 and clears it.
                x->md_A_to_B = std::fabs(ag_v_dot(D, TB, dim)) / lb < AG_tol_machsqrt ? 1 : 0;
                x->md_B_to_A = std::fabs(ag_v_dot(D, TA, dim)) / la < AG_tol_machsqrt ? 1 : 0;
            } else {
                // Away from knots both feet are taken as given, without measuring.
                x->md_A_to_B = x->md_B_to_A = 1;
            }
        }
        x = x->next == header->ccxd0 ? nullptr : x->next;
    }
}
