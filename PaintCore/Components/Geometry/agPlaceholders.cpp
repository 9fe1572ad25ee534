/*
 * Answers curve and surface calls of the object system, many with a fixed result, and works out a
 * few properties from the records themselves. ag_get_form_crv takes the form of a single spline
 * from ag_get_form_bs and otherwise compares neighbouring end points through endPoint. The result
 * is kept in the form field, where -2 means not yet computed, so later calls return it without
 * evaluating. The walk over a curve relies on the count that ag_set_nbs stores, and the end knot
 * tests compare knot pointers, not values.
 */
#include "agPlaceholders.h"

#include "agMemory.h"
#include "agObject.h"
#include "agCurve.h"
#include "agSpline.h"
#include "agEvalSpan.h"
#include "agLimits.h"
#include "agTolerance.h"
#include "agVectorQuery.h"

#include <cmath>

int ag_display_pob2(ag_ob*)
{
    return 0;
}

ag_curve* ag_crv_srf_uv_e(ag_surface*, int)
{
    return nullptr;
}

ag_curve* ag_crv_srf_e(ag_surface*, int)
{
    return nullptr;
}

int ag_tes_pre_bnd(ag_tedge*, ag_tedge*, ag_surface*, int*)
{
    return 0;
}

int ag_db_xss_sing_pt(ag_xss_sing_pt** p)
{
    return p && *p ? 0 : 1;
}

void ag_bs_db_prc(void** data)
{
    ag_dal_mem(data, 0);
}

void ag_srf_db_prc(void** data)
{
    ag_dal_mem(data, 0);
}

void ag_db_srf_rev_pro(void** data, int size)
{
    // A negative size becomes 0 before the conversion, since std::size_t(-1) would be a huge
    // unsigned number.
    ag_dal_mem(data, size > 0 ? std::size_t(size) : 0);
}

namespace {

ag_ob* noCopy(ag_ob*) { return nullptr; }
int noRead(void*, ag_ob*) { return -1; }
int noWrite(ag_ob*, void*) { return -1; }
int noBoxGet(ag_ob*, double*, double*) { return -1; }
int noBoxSet(ag_ob*, const double*, const double*) { return -1; }
int noMirror(ag_ob*, const double*, const double*) { return -1; }
int noScale(ag_ob*, const double*, double) { return -1; }
int noTransform(ag_ob*, const double* const*) { return -1; }
int noTranslate(ag_ob*, const double*) { return -1; }

} // namespace

void ag_placeholder_slots(ag_class_record* r)
{
    r->copy = noCopy;
    r->read = noRead;
    r->write = noWrite;
    // A filled box_get slot marks a geometric class, so it is tested before it is overwritten.
    // Without one, the box and transform slots keep what they hold.
    if (!r->box_get)
        return;  // not a geometric class
    r->box_get = noBoxGet;
    r->box_set = noBoxSet;
    r->mirror = noMirror;
    r->scale = noScale;
    r->transform = noTransform;
    r->translate = noTranslate;
}

namespace {

bool knownNode(const ag_cnode* n)
{
    return n && n->t;
}

// The spline's point at its start or end, on the end span.
bool endPoint(ag_spline* bs, bool atEnd, double* P)
{
    // The end point is evaluated from the node before noden, so that node must exist as well as
    // both end knots.
    if (!knownNode(bs->node0) || !knownNode(bs->noden) || !bs->noden->prev)
        return false;
    // The evaluation works on the spline's current node, so the caller's node is put back
    // afterwards, even when the evaluation fails.
    ag_cnode* saved = bs->node;
    // A span is named by its left node: node0 for the first span and the node before noden for the
    // last.
    bs->node = atEnd ? bs->noden->prev : bs->node0;
    const int result = ag_eval_span_0(bs, P, atEnd ? *bs->noden->t : *bs->node0->t);
    bs->node = saved;
    return result == 0;
}

} // namespace

int ag_get_form_bs(ag_spline* bs)
{
    if (!bs)
        return -1;
    // When an end point cannot be evaluated, the form stays -2, is returned as such, and the next
    // call tries again.
    if (bs->form == -2) {
        // The buffers are fixed, so the spline's dim must not exceed AG_MAX_DIM.
        double P[AG_MAX_DIM], Q[AG_MAX_DIM];
        if (ag_q_bsp(bs, AG_tol_knot, AG_tol_dist) == 2)
            bs->form = 2;
        else if (endPoint(bs, false, P) && endPoint(bs, true, Q))
            bs->form = ag_q_dist2(P, Q, bs->dim, AG_tol_dist2) ? 1 : 0;
    }
    return bs->form;
}

int ag_get_form_crv(ag_curve* crv)
{
    if (!crv)
        return -1;
    // A curve without splines has nothing to compute from, so its stored form is returned even if
    // it is -2.
    if (crv->form != -2 || !crv->bs0)
        return crv->form;
    if (crv->nbs == 1)
        return crv->form = ag_get_form_bs(crv->bs0) == 2 ? 2 : ag_get_form_bs(crv->bs0);
    double P[AG_MAX_DIM], Q[AG_MAX_DIM];
    ag_spline* bs = crv->bs0;
    // Visits the nbs - 1 inner joints and leaves bs on the last spline: with nbs 3 it checks the
    // first with the second and the second with the third, and the closing joint is left for after
    // the loop.
    for (int i = 1; i < crv->nbs; ++i, bs = bs->next) {
        ag_spline* next = bs->next;
        // The order matters: next is tested before use, and a successful endPoint proves that the
        // end nodes and their knots exist before the knot values are read.
        if (!next || !endPoint(bs, true, P) || !endPoint(next, false, Q) ||
            !ag_q_dist2(P, Q, crv->dim, AG_tol_dist2) || std::fabs(*bs->noden->t - *next->node0->t) > AG_tol_knot)
            return crv->form = -1;
    }
    // Only points are compared at the closing joint. The knots differ there by the whole parameter
    // range: a closed curve over 0 to 3 ends at 3 and starts at 0.
    if (!endPoint(bs, true, P) || !endPoint(crv->bs0, false, Q))
        return crv->form = -1;
    return crv->form = ag_q_dist2(P, Q, crv->dim, AG_tol_dist2) ? 1 : 0;
}

int ag_q_bs_prc(ag_spline*)
{
    return 0;
}

int ag_eval_bs_prc(int, ag_spline*, double**, double)
{
    return 2;
}

int ag_q_srf_prc(ag_surface*)
{
    return 0;
}

int ag_eval1_0(ag_ob*, double*, double)
{
    return -1;
}

int ag_eval1_1(ag_ob*, double*, double*, double)
{
    return -1;
}

int ag_eval1_2(ag_ob*, double*, double*, double*, double)
{
    return -1;
}

void ag_eval1_t(ag_ob*, double*, double)
{
}

int ag_eval1_0tk(ag_ob*, int, double*, double*, double*, double)
{
    return -1;
}

ag_cp_list* ag_x_bnd_rayu(ag_face*, ag_cp_list** list, void*, int* error, double)
{
    // Both outputs are optional. The list is cleared so that the caller does not go on with an old
    // pointer after the failure.
    if (list)
        *list = nullptr;
    if (error)
        *error = 1;
    return nullptr;
}

ag_cp_list* ag_x_bnd_rayv(ag_face*, ag_cp_list** list, void*, int* error, double)
{
    if (list)
        *list = nullptr;
    if (error)
        *error = 1;
    return nullptr;
}

int ag_ld_uv_coef(ag_surface*, ag_snode*, int, double*, double*)
{
    return -1;
}

int ag_eval_sp_ary(const double*, const double*, int, int, double, double*)
{
    return -1;
}

int ag_q_bsp(ag_spline* bs, double, double)
{
    // The tolerances play no part. A form of -2 gives 0 here, which sends ag_get_form_bs on to
    // comparing the end points.
    return bs && bs->form == 2 ? 2 : 0;
}

void ag_set_form_bs_invalid(ag_spline*)
{
}

int ag_set_type_bs(ag_spline* bs)
{
    return bs ? bs->ctype : -1;
}

double ag_srf_rem_kn(ag_surface*, int, int, int, int* status)
{
    if (status)
        *status = 0;
    return 0.0;
}

ag_spline* ag_srf_prc_bs(ag_surface*, ag_spline*, int, double)
{
    return nullptr;
}

int ag_prp_prc(const double*, ag_spline*, double*, int, double, double)
{
    return 0;
}

int ag_q_bs_msek(ag_spline* bs, int side)
{
    if (!bs || !bs->node0 || !bs->noden)
        return 0;
    if (bs->degree == 1)
        return 1;
    // Walks outward from the end node, back from node0 or on from noden, for degree - 1 steps. For
    // degree 3 at the start, node0 and the two nodes before it must hold the same pointer; equal
    // values in separate doubles do not count.
    const ag_cnode* end = side == 0 ? bs->node0 : bs->noden;
    const ag_cnode* n = end;
    for (int i = 1; i < bs->degree; ++i) {
        n = side == 0 ? n->prev : n->next;
        if (!n || !end->t || n->t != end->t)
            return 0;
    }
    return 1;
}

int ag_q_bs_mek(ag_spline* bs)
{
    return ag_q_bs_msek(bs, 0) && ag_q_bs_msek(bs, 1) ? 1 : 0;
}

int ag_q_Bez(ag_spline* bs)
{
    if (!bs || bs->span_count != 1)
        return 0;
    // A type code in this range settles the question without a look at the knots; for other codes
    // the end knots decide.
    if (bs->ctype >= AG_POWER && bs->ctype <= AG_BEZIER01)
        return bs->ctype == AG_BEZIER || bs->ctype == AG_BEZIER01 ? 1 : 0;
    return ag_q_bs_mek(bs);
}

int ag_q_G1(ag_spline* bs)
{
    return bs ? 1 : 0;
}

int ag_q_bs2_G1(ag_spline* A, ag_spline* B)
{
    return A && B && A->dim == B->dim ? 1 : 0;
}

int ag_q_node_G1(ag_spline* bs, double)
{
    return bs ? 1 : 0;
}

int ag_set_nbs(ag_curve* crv)
{
    if (!crv)
        return 0;
    int count = 0;
    ag_spline* bs = crv->bs0;
    if (bs) {
        // The body runs before the test because the walk starts on bs0, the very spline that ends
        // it. A ring of three counts 1, 2, 3 and stops back at bs0; a null link also ends it, and
        // AG_MAX_COUNT bounds a chain that never returns to bs0.
        do {
            ++count;
            bs = bs->next;
        } while (bs && bs != crv->bs0 && count < AG_MAX_COUNT);
    }
    return crv->nbs = count;
}

int ag_cls_pt_bs(ag_spline*, const double*, double*, int* error)
{
    if (error)
        *error = 1;
    return 0;
}

ag_ply* ag_bld_ply(int dim)
{
    void* memory = ag_al_mem(sizeof(ag_ply));
    if (!memory)
        return nullptr;
    // The memory comes raw from the hook and no constructor runs, so each field has to be set by
    // hand.
    ag_ply* ply = static_cast<ag_ply*>(memory);
    ply->dim = dim;
    ply->bs = ply->bsh = nullptr;
    return ply;
}

// Frees the record alone and leaves the splines in bs and bsh untouched. Nulling the caller's
// pointer makes a second call return at once.
void ag_db_ply(ag_ply** ply)
{
    if (!ply || !*ply)
        return;
    void* memory = *ply;
    ag_dal_mem(&memory, sizeof(ag_ply));
    *ply = nullptr;
}

int ag_pt_on_ply(ag_ply*, const double*, double*, int* error)
{
    if (error)
        *error = 0;
    return 0;
}
