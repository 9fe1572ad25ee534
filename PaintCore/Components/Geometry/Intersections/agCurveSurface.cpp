/*
 * Finds where a curve comes within a tolerance of a surface. After box tests, planes, quadrics,
 * tori and planar quads are handled span by span through the special routine. Other surfaces, and
 * those for which no spline's box met the surface, go to a recursive descent over a curve tree and
 * a surface tree that ends in span-patch pairs. That second road leaves provisional side codes, so
 * finishCodes must run on its records before ag_csxd_set_lr. A caller may lend or receive the two
 * trees; otherwise the descent deletes nodes as it leaves them.
 */
#include "agCurveSurface.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agBuild.h"
#include "agCurve.h"
#include "agCurveSurfaceList.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agIntersectionRecords.h"
#include "agPatchRecord.h"
#include "agPatchSetup.h"
#include "agPrecisionForm.h"
#include "agSearch.h"
#include "agSpanAnalytic.h"
#include "agSpanForm.h"
#include "agSpanPatch.h"
#include "agSpanRecord.h"
#include "agSpanSetup.h"
#include "agSpanTree.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurface.h"
#include "agSurfaceSpanTree.h"
#include "agSurfaceType.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>
#include <initializer_list>

namespace {

// The start of the span after the one at node, past the nodes of a multiple
// knot.
ag_cnode* nextSpan(const ag_spline* bs, ag_cnode* node)
{
    node = node ? node->next : nullptr;
    // With knots 0, 1, 1, 2 the step from 0 lands on the first 1 and moves on to the second, where
    // the span from 1 to 2 begins. Stopping at the first would give a span of zero length.
    while (node && node != bs->noden && node->next && node->t == node->next->t)
        node = node->next;
    return node;
}

// The curve as one straight segment (one polynomial span of degree 1 without
// a precision form): true with its two control points.
bool straightSegment(ag_curve* crv, const double** P0, const double** P1)
{
    ag_spline* bs = crv->bs0;
    // With rat 0 and no precision form, Pw can be used directly as a point of the line.
    if (crv->nbs != 1 || !bs || bs->degree != 1 || bs->rat != 0 || ag_n_sp_in_bs(bs) != 1 || ag_q_bs_prc(bs))
        return false;
    if (!bs->node0 || !bs->node0->next || !bs->node0->Pw || !bs->node0->next->Pw)
        return false;
    *P0 = bs->node0->Pw;
    *P1 = bs->node0->next->Pw;
    return true;
}

// The work of one call of the subdivision road.
struct Subdivision
{
    ag_xcs_header* header;
    ag_surface* srf;
    double e;           // eps + AG_tol_dist
    bool straight;
    // Set only when straight is true; they point into the curve's own nodes.
    const double* P0;
    const double* P1;
    // When set, nodes of that tree are not deleted on the way out, because the tree goes back to
    // the caller.
    bool keepCurve;
    bool keepSurface;
    // Shared by the whole recursion: a nonzero value keeps further child pairs from being visited.
    int* err;
};

// The control net of the patch, seen across the straight span from start to
// end, must reach the span's line within r.
bool netReachesLine(ag_surface* patch, const double* start, const double* end, double r)
{
    double dir[3], U[3], e1[3], e2[3];
    ag_V_AmB(end, start, dir, 3);
    // e1 and e2 span the plane across the line, where the line itself shrinks to the origin.
    ag_V_basis_3d(dir, U, e1, e2);
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    bool first = true;
    const bool homogeneous = patch->ratu < 0 || patch->ratv < 0;
    for (ag_snode* row = patch->node0; row; row = row->vnext) {
        for (ag_snode* n = row; n; n = n->unext) {
            if (!n->Pw)
                continue;
            const double w = homogeneous ? n->Pw[3] : 1.0;
            double Q[3];
            for (int k = 0; k < 3; ++k)
                Q[k] = n->Pw[k] / w;
            double SQ[3], QS[3];
            ag_V_AmB(start, Q, SQ, 3);
            ag_V_AmB(Q, start, QS, 3);
            // The two coordinates are taken with opposite signs, which does not matter because the
            // window from -r to r is symmetric.
            const double ab[2] = {ag_v_dot(SQ, e2, 3), ag_v_dot(QS, e1, 3)};
            for (int k = 0; k < 2; ++k) {
                lo[k] = first ? ab[k] : std::fmin(lo[k], ab[k]);
                hi[k] = first ? ab[k] : std::fmax(hi[k], ab[k]);
            }
            first = false;
            // The range of the net is tested, not the single points: with r 1, coordinates -3 and
            // 5 reach the line although neither is within 1. Ranges only grow as points are added,
            // so a hit can end the search early.
            if (lo[0] <= r && hi[0] >= -r && lo[1] <= r && hi[1] >= -r)
                return true;
        }
    }
    return false;
}

// Moves the records of a pair's list into the header, freeing those merged.
void takeRecords(ag_csxd** list, ag_xcs_header* header)
{
    while (ag_csxd* x = *list) {
        *list = x->next != x ? x->next : nullptr;
        // The record is cut out to a ring of one before it is offered to the header's list.
        x->prev->next = x->next;
        x->next->prev = x->prev;
        x->next = x->prev = x;
        // A result of 0 means that the list did not take the record, so it is freed here.
        if (ag_csxd_add_data(x, header) == 0)
            ag_db_csxd_eps(&x);
    }
}

// One leaf pair: a curve span against a surface patch.
void leafPair(Subdivision& w, ag_scv_tree* c, spa_tree* s)
{
    ag_ply_biply_pair pair{w.e, nullptr, nullptr, nullptr};
    ag_spline* bs = c->set ? c->set->bs : nullptr;
    // Current nodes are saved because setting up the records may move them, and other code reads
    // them as the current span and patch.
    ag_cnode* savedNode = bs ? bs->node : nullptr;
    ag_snode* savedPatch = w.srf->node;
    int ec = 0, es = 0;
    const bool tightC = ag_pdat_c_init(c, &pair.ply, &ec) == 1;
    // Not tried once the curve side has failed; tightS is then false and the pair is given up
    // below.
    const bool tightS = ec == 0 && ag_pdat_s_init(s, w.srf, &pair.biply, &es) == 1;
    if (bs)
        bs->node = savedNode;
    w.srf->node = savedPatch;
    if (ec != 0 || es != 0) {
        *w.err = 1;
    } else {
        const double far = w.header->eps + 2.0 * AG_tol_dist;
        // Testing again pays only when a box was refined, since otherwise pairStep has just
        // compared the same two. The limit is one AG_tol_dist wider than the one used there.
        const bool apart = (tightC || tightS) && ag_box_Xld2(c->box, s->box, 3) > far * far;
        if (!apart) {
            ag_spline* span = pair.ply->Bez;
            ag_surface* patch = pair.biply->Bez;
            bool meet = true;
            if (span->degree == 1 && span->rat == 0 && !ag_q_bs_prc(span) && !ag_q_srf_prc(patch)) {
                const double* a = span->node0->Pw;
                const double* b = span->node0->next->Pw;
                double d[3];
                ag_V_AmB(b, a, d, 3);
                // A span shorter than the tolerance along all three axes gives no dependable
                // direction, so the net test is skipped and the pair goes to the full
                // intersection.
                if (std::fabs(d[0]) >= AG_tol_dist || std::fabs(d[1]) >= AG_tol_dist || std::fabs(d[2]) >= AG_tol_dist)
                    meet = netReachesLine(patch, a, b, std::fmax(AG_tol_dist, far));
            }
            if (meet) {
                int e = 0;
                ag_x_ply_biply_eps(&pair, &e);
                if (e != 0)
                    *w.err = e;
            }
        }
    }
    // Reached on success and failure alike, so records found before an error still get to the
    // header.
    ag_db_ply(&pair.ply);
    ag_db_biply(&pair.biply);
    takeRecords(&pair.csxd0, w.header);
}

// Handles one pair of nodes and recurses into their children while they are near each other. Each
// level holds its two nodes during the recursion and gives them up at the end, so the outermost
// call also disposes of the roots unless they are to be kept.
void pairStep(Subdivision& w, ag_scv_tree* c, spa_tree* s)
{
    ++c->keep;
    ++s->use_count;
    // For a straight curve the surface box must also come near the line itself, which drops pairs
    // where only the curve's box is close, as with a long diagonal segment.
    const bool near = ag_box_Xld2(c->box, s->box, 3) < w.e * w.e &&
                      (!w.straight || ag_q_box_line(s->box, w.P0, w.P1, 3, w.e));
    if (near) {
        const bool leafC = c->set && c->set->node && c->set->n <= 1;
        const bool leafS = s->range && s->range->n_u <= 1 && s->range->n_v <= 1;
        if (leafC && leafS) {
            leafPair(w, c, s);
        } else {
            int status = 0, count = 0;
            ag_scv_tree* cs[2] = {nullptr, nullptr};
            spa_tree* ss[2] = {nullptr, nullptr};
            const int rc = ag_scv_tr_spl(c, &status, cs, 3);
            // The surface node is left unsplit when the curve node failed, and -1 stands for that
            // in the test below.
            const int rs = rc < 0 ? -1 : ag_spa_tr_spl(w.srf, s, &count, ss);
            if (rc < 0 || rs < 0) {
                *w.err = 1;
            } else {
                // A result of 1 means a node that cannot be divided further and counts as its own
                // single child; 0 means two halves.
                int nc = rc == 1 ? 1 : 2, ns = rs == 1 ? 1 : 2;
                // When the box test holds, one node stays whole and only the other is divided,
                // giving two pairs in place of four.
                if (rs == 0 && ag_box_Xin(c->box, s->box, 3)) {
                    cs[0] = c;
                    nc = 1;
                } else if (rc == 0 && ag_box_Xin(s->box, c->box, 3)) {
                    ss[0] = s;
                    ns = 1;
                }
                for (int i = 0; i < nc && *w.err == 0; ++i)
                    for (int j = 0; j < ns && *w.err == 0; ++j)
                        pairStep(w, cs[i], ss[j]);
            }
        }
    }
    // Taken down on every path, failures included, so that the trees can go.
    --c->keep;
    --s->use_count;
    // The child pairs have finished by now, and a node still held by an outer level has a count
    // above zero.
    if (!w.keepCurve)
        ag_scv_tr_del(c, 3);
    if (!w.keepSurface)
        ag_spa_tr_del(&s);
}

// The final side codes of the subdivision road's records.
void finishCodes(ag_xcs_header* header)
{
    ag_csxd* head = header->csxd0;
    if (!head)
        return;
    double range[4];
    const bool domain = ag_domain(header->srf, range) == 0;
    const double tk = AG_tol_knot, m = AG_tol_machsqrt;
    ag_csxd* x = head;
    do {
        // The provisional codes become final ones: -4 to -2, -3 to -1, 3 to 1 and 4 to 0, while
        // other values stay.
        for (int* code : {&x->from, &x->to})
            *code = *code == -4 ? -2 : *code == -3 ? -1 : *code == 3 ? 1 : *code == 4 ? 0 : *code;
        // The domain is stored as low u, low v, high u, high v. If it could not be read all four
        // tests are false and only the code mapping above applies.
        const bool atU0 = domain && std::fabs(x->uv[0] - range[0]) < tk;
        const bool atU1 = domain && std::fabs(x->uv[0] - range[2]) < tk;
        const bool atV0 = domain && std::fabs(x->uv[1] - range[1]) < tk;
        const bool atV1 = domain && std::fabs(x->uv[1] - range[3]) < tk;
        double T[3], P[3], Su[3], Sv[3];
        // Only tangential records on the border of the domain are looked at further, and an
        // evaluation that fails leaves their codes as they are.
        if (x->parallel && (atU0 || atU1 || atV0 || atV1) && ag_eval1_t(header->crv, T, x->t) >= 0 &&
            ag_eval2_1(header->srf, P, Su, Sv, x->uv[0], x->uv[1]) >= 0) {
            const double dU = ag_v_dot(T, Su, 3), dV = ag_v_dot(T, Sv, 3);
            int from = x->from, to = x->to;
            // Leaving the domain at its low end means running to lower values.
            auto edge = [&](bool low, double d) {
                // At the low u edge a dU of -0.5 makes the curve leave, so to becomes 2, and 0.5
                // makes it enter, so from becomes 2. Between -m and m it runs along the edge and
                // neither changes.
                if (low ? d < -m : d > m)
                    to = 2;
                if (low ? d > m : d < -m)
                    from = 2;
            };
            if (atU0)
                edge(true, dU);
            if (atU1)
                edge(false, dU);
            if (atV0)
                edge(true, dV);
            if (atV1)
                edge(false, dV);
            // Codes 1 and -1 take precedence over the border code 2.
            if (x->from != 1 && x->from != -1)
                x->from = from;
            if (x->to != 1 && x->to != -1)
                x->to = to;
        }
        x = x->next;
    } while (x && x != head);
}

} // namespace

void ag_x_bs_srf_spec_eps(ag_spline* bs, ag_xcs_header* header, int* err)
{
    *err = 0;
    if (!bs || !header || !header->srf)
        return;
    const ag_mmbox* sbox = ag_box(header->srf);
    const double e = header->eps + AG_tol_dist;
    const int n = ag_n_sp_in_bs(bs);
    ag_cnode* node = bs->node0;
    for (int i = 0; i < n && node; ++i, node = nextSpan(bs, node)) {
        // The conversion below works on the spline's current node, so it has to be set for each
        // span.
        bs->node = node;
        ag_spline* bez = ag_bs_sp_to_Bez(bs, nullptr);
        if (!bez) {
            *err = 1;
            // One span that cannot be converted does not stop the others; the error is still
            // reported.
            continue;
        }
        if (sbox && ag_box_Xover(ag_box(bez), sbox, 3, e)) {
            int spanErr = 0;
            ag_x_Bez_srf_spec_eps(bez, header, &spanErr);
            if (spanErr != 0)
                *err = 1;
        }
        ag_Bez_ret(&bez);
    }
    // The current node ends at the first one, whatever it was before the call.
    bs->node = bs->node0;
}

void ag_crvsrf_x_eps(ag_xcs_header* header, ag_scv_tree** ctree, spa_tree** stree, int keep_c, int keep_s, int* err)
{
    ag_curve* crv = header->crv;
    ag_surface* srf = header->srf;
    const double e = header->eps + AG_tol_dist;
    // Leaves before the tree pointers are touched, so trees lent by the caller remain as they
    // were.
    if (ag_box_Xld2(ag_box(crv), ag_box(srf), 3) > e * e)
        return;
    ag_scv_tree* c = ctree && *ctree ? *ctree : ag_scv_tr_init(crv);
    spa_tree* s = stree && *stree ? *stree : ag_spa_tr_init(srf);
    const bool keepC = ctree && keep_c > 0, keepS = stree && keep_s > 0;
    // The caller's pointer is settled before the descent: it gets the tree if it is to be kept,
    // else null, because the nodes will be deleted.
    if (ctree)
        *ctree = keepC ? c : nullptr;
    if (stree)
        *stree = keepS ? s : nullptr;
    if (!c || !s) {
        if (!keepC)
            ag_scv_tr_del(c, 3);
        if (!keepS)
            ag_spa_tr_del(&s);
        *err = 1;
        return;
    }
    // A lent tree may carry counts from earlier use; the descent expects to start from zero.
    c->keep = 0;
    s->use_count = 0;
    Subdivision w{header, srf, e, false, nullptr, nullptr, keepC, keepS, err};
    w.straight = straightSegment(crv, &w.P0, &w.P1);
    pairStep(w, c, s);
}

void ag_x_crv_srf_dat(ag_xcs_header* header, int* status, ag_scv_tree** ctree, spa_tree** stree)
{
    int local = 0;
    if (!status)
        status = &local;
    *status = 0;
    if (!header || !header->crv || !header->srf)
        return;
    ag_curve* crv = header->crv;
    ag_surface* srf = header->srf;
    if (crv->dim != 3 || srf->dim != 3) {
        *status = 2;
        return;
    }
    const double e = header->eps + AG_tol_dist;
    const ag_mmbox* sbox = ag_box(srf);
    if (!sbox || !ag_box_Xover(sbox, ag_box(crv), 3, e))
        return;
    const double *P0 = nullptr, *P1 = nullptr;
    // A diagonal segment can have a box that overlaps the surface's while its line misses it, so
    // this test ends such cases early.
    if (straightSegment(crv, &P0, &P1) && !ag_q_box_line(sbox, P0, P1, 3, e))
        return;

    switch (ag_get_srf_type(srf)) {
    case AG_SRF_PLANE:
    case AG_SRF_CYLINDER:
    case AG_SRF_CONE:
    case AG_SRF_SPHERE:
    case AG_SRF_TORUS:
    case AG_SRF_PLNQUAD: {
        bool processed = false;
        ag_spline* bs = crv->bs0;
        for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next) {
            // The whole curve's box may meet the surface where the box of this spline does not.
            if (!ag_box_Xover(ag_box(bs), sbox, 3, e))
                continue;
            processed = true;
            int err = 0;
            ag_x_bs_srf_spec_eps(bs, header, &err);
            if (err != 0)
                *status = 1;
        }
        // If no spline's box met the surface, control falls through to the subdivision, although
        // the surface is of a special type.
        if (processed) {
            ag_csxd_set_lr(header);
            return;
        }
        break;
    }
    default: break;
    }

    int err = 0;
    // A tree is kept exactly when the caller passed an address for it.
    ag_crvsrf_x_eps(header, ctree, stree, ctree ? 1 : 0, stree ? 1 : 0, &err);
    // Done before the error is looked at, so records of an incomplete search also get final codes.
    finishCodes(header);
    if (err != 0)
        *status = 2;
    ag_csxd_set_lr(header);
}

// Without tree addresses both trees are built for this call and deleted during the descent.
void ag_x_crv_srf_eps(ag_xcs_header* header, int* status) { ag_x_crv_srf_dat(header, status, nullptr, nullptr); }
