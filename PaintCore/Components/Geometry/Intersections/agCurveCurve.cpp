/*
 * Finds where two curves come within a tolerance of each other. The entry point rejects curves
 * whose boxes do not meet, tries the closed forms when each curve has a single spline, and
 * otherwise walks the two span trees with an explicit stack of node pairs. Near pairs are split
 * until both nodes are leaves, whose records are then merged into the header's ordered list. One
 * node can sit in several stack entries at once, so its keep count must match the entries that
 * hold it. A last pass over the sorted list evens out the flags of neighbouring records.
 */
#include "agCurveCurve.h"

#include "agAllocate.h"
#include "agBox.h"
#include "agBuild.h"
#include "agCurve.h"
#include "agCurveCurveList.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agIntersectionRecords.h"
#include "agSpanRecord.h"
#include "agSpanSetup.h"
#include "agSpanSpan.h"
#include "agSpanTree.h"
#include "agLineCirclePairs.h"
#include "agSpline.h"
#include "agTolerance.h"

#include <cmath>

namespace {

// A curve of one span for the special pairs: only bs0 and bs are read.
struct SpanCurve
{
    explicit SpanCurve(ag_spline* bs)
    {
        // The wrapper borrows the spline, so it must not outlive the span record that owns it.
        crv.id = AG_CURVE_ID;
        crv.dim = bs->dim;
        crv.nbs = 1;
        crv.form = 0;
        crv.bs0 = crv.bs = bs;
    }
    ag_curve crv{};
};

double limitOf(const ag_xcc_header* header)
{
    // Squared, because it is compared with the results of ag_box_Xld2.
    const double r = header->eps + AG_tol_dist;
    return r * r;
}

// Codes at one place made equal: 0 where either is 0, else 1 where either is
// 1; true when something changed.
bool equalise(int* a, int* b)
{
    // For example 0 with 1 gives 0, 1 with -1 gives 1, and a pair holding neither 0 nor 1 gives
    // -1.
    const int v = (*a == 0 || *b == 0) ? 0 : (*a == 1 || *b == 1) ? 1 : -1;
    const bool changed = *a != v || *b != v;
    *a = *b = v;
    return changed;
}

bool consolidatePair(ag_ccxd* p, ag_ccxd* n)
{
    bool changed = false;
    if ((p->at_s_knot || n->at_s_knot) && (p->at_s_knot != 1 || n->at_s_knot != 1)) {
        p->at_s_knot = n->at_s_knot = 1;
        changed = true;
    }
    // The call stands before the || so that it still runs when an earlier field has already
    // changed.
    changed = equalise(&p->from, &n->from) || changed;
    changed = equalise(&p->to, &n->to) || changed;
    return changed;
}

void consolidate(ag_xcc_header* header)
{
    ag_ccxd* head = header->ccxd0;
    if (!head || head->next == head)
        return;
    const double tol = AG_tol_knot;
    double range[2] = {0, 0};
    const bool closed = ag_get_form_crv(header->crvA) > 0 && ag_domain_crv(header->crvA, range) == 0;
    // One pass carries a value only one record backwards, hence the repetition. With from codes
    // -1, -1, 0 at one place, the first pass gives -1, 0, 0, the second 0, 0, 0, and the third
    // finds no change and ends the loop.
    for (int pass = 0; pass < 1000; ++pass) {
        bool changed = false;
        for (ag_ccxd* p = head; p->next && p->next != head; p = p->next)
            if (p->s > p->next->s - tol)
                changed = consolidatePair(p, p->next) || changed;
        ag_ccxd* last = head->prev;
        // On a closed curve the two ends of the domain are one point, so the last and first
        // records are neighbours there although their s values lie a whole period apart.
        if (closed && last && last != head && last->s > range[1] - tol && head->s < range[0] + tol)
            changed = consolidatePair(last, head) || changed;
        if (!changed)
            break;
    }
}

// A leaf's span as a span record; the spline's current node is put back.
ag_ply* leafRecord(ag_scv_tree* leaf, bool* refined, int* err)
{
    ag_spline* bs = leaf->set ? leaf->set->bs : nullptr;
    ag_cnode* saved = bs ? bs->node : nullptr;
    ag_ply* ply = nullptr;
    *refined = ag_pdat_c_init(leaf, &ply, err) == 1;
    if (bs)
        bs->node = saved;
    return ply;
}

// Splits a node for the walk: its children, or the node itself for a leaf.
// -1 when it cannot be split.
int childrenOf(ag_scv_tree* node, ag_scv_tree* children[2], int* count, int dim)
{
    int status = 0;
    const int r = ag_scv_tr_spl(node, &status, children, dim);
    *count = r == 1 ? 1 : r == 0 ? 2 : 0;
    return r;
}

// Frees the stack, releasing the nodes it holds.
void clearStack(ag_ccx_entry** top, int dim)
{
    ag_scv_tree *a = nullptr, *b = nullptr;
    while (ag_ccx_pop(&a, &b, top)) {
        ag_scv_tr_del(a, dim);
        ag_scv_tr_del(b, dim);
    }
}

} // namespace

bool ag_ccx_push(ag_scv_tree* a, ag_scv_tree* b, ag_ccx_entry** top)
{
    ag_ccx_entry* entry = AGI_alloc_record<ag_ccx_entry>();
    if (!entry)
        return false;
    *entry = {*top, a, b};
    // A node pushed in several pairs is counted once for each of them.
    ++a->keep;
    ++b->keep;
    *top = entry;
    return true;
}

int ag_ccx_pop(ag_scv_tree** a, ag_scv_tree** b, ag_ccx_entry** top)
{
    *a = *b = nullptr;
    if (!*top)
        return 0;
    ag_ccx_entry* entry = *top;
    *a = entry->a;
    *b = entry->b;
    *top = entry->below;
    // The holds end here, so the caller takes over both nodes and has to pass them to
    // ag_scv_tr_del when done.
    --(*a)->keep;
    --(*b)->keep;
    AGI_free_record(&entry);
    return 1;
}

int ag_ccx_xspsp_eps(ag_scv_tree* a, ag_scv_tree* b, ag_xcc_header* header, int dim, int* err)
{
    *err = 0;
    bool refinedA = false, refinedB = false;
    int ea = 0, eb = 0;
    ag_ply* plyA = leafRecord(a, &refinedA, &ea);
    ag_ply* plyB = leafRecord(b, &refinedB, &eb);
    int stopped = 0;
    // When neither box was refined, the distance test is skipped, since the walk has already made
    // it with the same boxes.
    if (ea != 0 || eb != 0) {
        *err = 2;
    } else if (!((refinedA || refinedB) && ag_box_Xld2(a->box, b->box, dim) > limitOf(header))) {
        SpanCurve ca(plyA->Bez), cb(plyB->Bez);
        // A header of its own collects the pair's records, so that they form a separate ring
        // before they meet the main list.
        ag_xcc_header temp{};
        temp.eps = header->eps;
        temp.crvA = &ca.crv;
        temp.crvB = &cb.crv;
        int e = 0;
        const int handled = ag_x_bs_bs_spec_eps(&temp, &e);
        if (e != 0)
            *err = 1;
        ag_ccxd* found = temp.ccxd0;
        // A handled pair may have produced no records at all; that is an answer too, and the
        // subdivision is not run.
        if (!handled) {
            ag_ply_pair req{header->eps, plyA, plyB, nullptr, 0};
            ag_x_ply_ply_eps(&req, &e);
            if (e != 0)
                *err = 2;
            stopped = req.stopped;
            found = req.ccxd0;
        }
        // An empty list adopts the ring as it stands; otherwise each record is sorted in or merged
        // with an equal one.
        if (!header->ccxd0)
            header->ccxd0 = found;
        else
            ag_Hcc_merge(header, &found);
    }
    // Released only now, because the temporary curves point at the splines inside these records.
    ag_db_ply(&plyA);
    ag_db_ply(&plyB);
    return stopped;
}

int ag_ccx_tree_eps(ag_xcc_header* header, int* err)
{
    *err = 0;
    const int dim = header->crvA->dim;
    const double L = limitOf(header);
    if (ag_box_Xld2(ag_box(header->crvA), ag_box(header->crvB), dim) > L)
        return 0;
    ag_scv_tree* ra = ag_scv_tr_init(header->crvA);
    ag_scv_tree* rb = ra ? ag_scv_tr_init(header->crvB) : nullptr;
    ag_ccx_entry* top = nullptr;
    // Until the first push succeeds no stack entry refers to the roots, so they are deleted
    // directly.
    if (!ra || !rb || !ag_ccx_push(ra, rb, &top)) {
        ag_scv_tr_del(ra, dim);
        ag_scv_tr_del(rb, dim);
        *err = 2;
        return 0;
    }
    ag_scv_tree *a = nullptr, *b = nullptr;
    while (ag_ccx_pop(&a, &b, &top)) {
        // Pairs too far apart are dropped here with everything below them.
        if (ag_box_Xld2(a->box, b->box, dim) < L) {
            ag_scv_tree *ca[2] = {nullptr, nullptr}, *cb[2] = {nullptr, nullptr};
            int na = 0, nb = 0;
            const int sa = childrenOf(a, ca, &na, dim), sb = childrenOf(b, cb, &nb, dim);
            if (sa < 0 || sb < 0) {
                *err = 2;
            } else if (sa == 1 && sb == 1) {
                int e = 0;
                const int stop = ag_ccx_xspsp_eps(a, b, header, dim, &e);
                // A failed span pair does not end the walk: the remaining pairs are still
                // searched, and a later success does not clear the code.
                if (e != 0)
                    *err = e;
                if (stop) {
                    // The host asked to stop: the walk ends, the records stay.
                    ag_scv_tr_del(a, dim);
                    ag_scv_tr_del(b, dim);
                    clearStack(&top, dim);
                    return 1;
                }
            } else {
                // Splitting both nodes would give four pairs. When the box test holds, one node
                // stays whole and only the other is halved, which gives two.
                if (sb == 0 && ag_box_Xin(a->box, b->box, dim)) {
                    ca[0] = a;
                    na = 1;
                } else if (sa == 0 && ag_box_Xin(b->box, a->box, dim)) {
                    cb[0] = b;
                    nb = 1;
                }
                // The last pair pushed is the first one taken, so records do not arrive in order
                // of s; the merge puts them in order.
                for (int i = 0; i < na; ++i)
                    for (int j = 0; j < nb; ++j)
                        if (!ag_ccx_push(ca[i], cb[j], &top))
                            *err = 2;
            }
        }
        // This comes after the pushes, so a node that went back on the stack has its keep count
        // raised again by now.
        ag_scv_tr_del(a, dim);
        ag_scv_tr_del(b, dim);
    }
    return 0;
}

void ag_x_crv_crv_eps(ag_xcc_header* header, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!header || !header->crvA || !header->crvB || header->crvA == header->crvB)
        return;
    // Written as a negated comparison so that a NaN tolerance is replaced as well.
    if (!(header->eps >= AG_tol_dist))
        header->eps = AG_tol_dist;
    ag_curve* A = header->crvA;
    ag_curve* B = header->crvB;
    ag_mmbox* boxA = ag_box(A);
    ag_mmbox* boxB = ag_box(B);
    if (!boxA || !boxB) {
        *err = 3;  // a box refused by memory: nothing can be said of the pair
        return;
    }
    // Returning here leaves *err at 0, so bad joins or differing dimensions are reported only for
    // curves whose boxes meet.
    if (ag_box_Xover(boxA, boxB, A->dim, header->eps) == 0)
        return;
    if (ag_get_form_crv(A) < 0 || ag_get_form_crv(B) < 0) {
        *err = 1;
        return;
    }
    if (A->dim != B->dim) {
        *err = 4;
        return;
    }
    bool handled = false;
    if (A->nbs == 1 && B->nbs == 1) {
        // The closed forms read the current spline, which an earlier search may have left unset.
        A->bs = A->bs0;
        B->bs = B->bs0;
        int e = 0;
        handled = ag_x_bs_bs_spec_eps(header, &e) != 0;
        if (e != 0)
            *err = 2;
    }
    // A special pair that failed without handling the curves still goes to the walk; *err then
    // stays 2 unless the walk fails too and makes it 3.
    if (!handled) {
        int e = 0;
        const int stopped = ag_ccx_tree_eps(header, &e);
        if (e != 0 || stopped)
            *err = 3;
    }
    // Runs after a failure or a stop as well, so the records kept from a partial search have
    // consistent flags.
    consolidate(header);
}
