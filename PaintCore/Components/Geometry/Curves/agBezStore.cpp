/*
 * Keeps returned Bezier curves, patches and bounding boxes for reuse, so that the get calls build
 * new ones only when the store has none that fit. Curves and patches are keyed by degree and by
 * point size, the coordinates per control point with the weight included; boxes are keyed by plain
 * dimension. Returning a record strips it and pushes it on its key's chain, and a get pops it and
 * fills the fields in again. All of this happens under the lock hooks, and without both hooks
 * every record is built and freed directly.
 */
#include "agBezStore.h"

#include "agBox.h"
#include "agBuild.h"
#include "agHooks.h"
#include "agKnotShare.h"
#include "agLimits.h"
#include "agLinks.h"
#include "agProcess.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurfaceRecords.h"

#include <algorithm>
#include <cassert>

namespace {

// One more than the top degree, so a degree is used as an index without shifting.
constexpr int kDegrees = AG_MAX_DEGREE + 1;
// Sizes 0 to 4: a rational 3D point has size 4 and is stored, a rational 4D one has size 5 and is
// not.
constexpr int kPointSizes = 5;
constexpr int kPerKey = 10;
constexpr int kBoxesPerDim = 660;

struct CurveStore
{
    // True once ag_ws_log has accepted the store's free function; nothing is stored or taken
    // before that. The free function sets it back, so the next return registers again.
    bool present;
    ag_spline* head[kDegrees][kPointSizes];  // chained through next
    int count[kDegrees][kPointSizes];
};

struct PatchStore
{
    bool present;
    ag_surface* head[kDegrees][kDegrees][kPointSizes];  // chained through box
    int count[kDegrees][kDegrees][kPointSizes];
};

struct BoxStore
{
    bool present;
    ag_mmbox* boxes[kPointSizes][kBoxesPerDim];
    int count[kPointSizes];
};

CurveStore sm_curves;
PatchStore sm_patches;
BoxStore sm_boxes;

void assertSetupThread()
{
    assert(ag_q_setup_thread() && "the geometry library runs on the thread that set it up");
}

// Both hooks are needed; with only one set the store stays out of use.
bool storeInUse()
{
    return ag_lock && ag_unlock;
}

// Holds the lock hooks for its lifetime when they are set.
class Locked
{
public:
    Locked() : m_held(storeInUse())
    {
        if (m_held)
            ag_lock();
    }
    ~Locked()
    {
        if (m_held)
            ag_unlock();
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    // Whether the constructor locked, kept so that the destructor unlocks exactly when it did.
    bool m_held;
};

bool keyed(int degree, int pointSize)
{
    return degree >= 0 && degree < kDegrees && pointSize >= 0 && pointSize < kPointSizes;
}

// Stored patches chain through their box field, which a stored patch does not use.
ag_surface* nextPatch(const ag_surface* srf)
{
    // The field holds a patch pointer only while the patch is in a chain, so it must never be
    // treated as a box then.
    return reinterpret_cast<ag_surface*>(srf->box);
}

void setNextPatch(ag_surface* srf, ag_surface* next)
{
    srf->box = reinterpret_cast<ag_mmbox*>(next);
}

// A stored box of the dimension, taken under the caller's lock.
ag_mmbox* takeBox(int dim)
{
    if (!sm_boxes.present || dim < 1 || dim >= kPointSizes || sm_boxes.count[dim] == 0)
        return nullptr;
    // The last box returned is the first handed out.
    return sm_boxes.boxes[dim][--sm_boxes.count[dim]];
}

// A box for a record handed out, empty in every coordinate.
ag_mmbox* emptyBox(ag_mmbox* recycled, int dim)
{
    ag_mmbox* box = recycled ? recycled : ag_bld_mmbox(dim);
    if (box) {
        // A minimum of 1 above a maximum of -1 marks the box as empty, and overwrites what a
        // recycled box held.
        std::fill(box->min, box->min + dim, 1.0);
        std::fill(box->max, box->max + dim, -1.0);
    }
    return box;
}

// A record the store can hand out again as one span: both ends one shared knot
// of full multiplicity, every control point present.
bool oneClampedSpan(const ag_spline* bs)
{
    const ag_cnode* first = bs->node0;
    const ag_cnode* last = bs->noden;
    if (bs->span_count != 1 || !first || !last || first->next != last || !first->t || !last->t)
        return false;
    // Knots are compared by address, not by value: ag_Bez_get writes only through node0 and noden,
    // and sharing makes that one write reach every knot at that end. For degree 3, two nodes
    // before the first and two after the last must share its knot.
    const ag_cnode* n = first;
    for (int k = 1; k < bs->degree; ++k)
        if (!(n = n->prev) || n->t != first->t)
            return false;
    n = last;
    for (int k = 1; k < bs->degree; ++k)
        if (!(n = n->next) || n->t != last->t)
            return false;
    // From node0 to the end of the chain, which for degree 3 means at least four nodes, the
    // control points of one span.
    for (n = first; n; n = n->next)
        if (!n->Pw)
            return false;
    return true;
}

} // namespace

ag_spline* ag_Bez_get(int degree, int rat, int ctype, int dim)
{
    assertSetupThread();
    if (degree < 1 || degree > AG_MAX_DEGREE || dim < 1)
        return nullptr;
    // A rational 3D curve and a plain 4D one both have size 4, so either can reuse the other's
    // record.
    const int pointSize = dim + (rat != 0 ? 1 : 0);
    ag_spline* bs = nullptr;
    ag_mmbox* box = nullptr;
    if (storeInUse() && keyed(degree, pointSize)) {
        Locked lock;
        if (sm_curves.present && sm_curves.count[degree][pointSize] > 0) {
            bs = sm_curves.head[degree][pointSize];
            sm_curves.head[degree][pointSize] = bs->next;
            --sm_curves.count[degree][pointSize];
            // The box leaves out the weight, so it is looked up by dim and not by pointSize.
            // Finding none is fine, as emptyBox then builds one.
            box = takeBox(dim);
        }
    }
    if (bs) {
        // While stored, next was the chain link; the curve handed out is linked to itself alone.
        bs->next = bs->prev = bs;
        bs->rat = rat;
        bs->dim = dim;
        bs->ctype = ctype;
        bs->sub = nullptr;
    } else if (!(bs = ag_bld_bs_kn(dim, nullptr, nullptr, ctype, degree, 1, rat, 0, 1))) {
        return nullptr;
    }
    // The record's fields are already set, so ag_Bez_ret finds the right key, and the null box is
    // simply passed over.
    if (!(bs->box = emptyBox(box, dim))) {
        ag_Bez_ret(&bs);
        return nullptr;
    }
    *bs->node0->t = 0.0;
    *bs->noden->t = 1.0;
    bs->node = bs->node0;
    return bs;
}

int ag_Bez_ret(ag_spline** bs)
{
    assertSetupThread();
    if (!bs || !*bs)
        return 0;
    ag_spline* record = *bs;
    *bs = nullptr;
    // Read before the record is stored, because storing overwrites dim with the point size.
    const int degree = record->degree;
    const int pointSize = AGI_bs_point_size(record);
    const int boxDim = record->dim;
    ag_mmbox* box = nullptr;
    bool stored = false;
    if (storeInUse()) {
        Locked lock;
        // Registration happens on the first return and is tried again on a later one if it is
        // refused.
        if (!sm_curves.present)
            sm_curves.present = ag_ws_log(ag_Bez_store_free) == 0;
        // A record that has no key, finds ten already under its key or is not one clamped span is
        // freed instead.
        if (sm_curves.present && keyed(degree, pointSize) && sm_curves.count[degree][pointSize] < kPerKey &&
            oneClampedSpan(record)) {
            // Has to come before next is reused as the chain link below.
            AGI_unlink(record);
            ag_sub_str_clr(&record->sub);
            box = record->box;
            record->box = nullptr;
            // Stored as a plain curve whose dimension is the point size, so dim and rat agree with
            // the key whichever kind it was: 3D rational becomes dim 4, rat 0.
            record->rat = 0;
            record->ctype = 0;
            record->form = 0;
            record->dim = pointSize;
            record->next = sm_curves.head[degree][pointSize];
            sm_curves.head[degree][pointSize] = record;
            ++sm_curves.count[degree][pointSize];
            stored = true;
        }
    }
    // ag_ret_box takes the lock itself, so it is called after the block above has let go of it. It
    // needs boxDim, since record->dim may now count the weight.
    if (stored)
        ag_ret_box(&box, boxDim);
    else
        ag_db_bs(&record);
    return 0;
}

namespace {

// A net built while memory was refused can lack knot values on some nodes;
// such a patch is refused rather than handed out.
bool everyNodeHasKnots(const ag_surface* srf)
{
    for (const ag_snode* row = AGI_getFirstSurfaceNode(srf); row; row = row->vnext)
        for (const ag_snode* n = row; n; n = n->unext)
            if (!n->u || !n->v)
                return false;
    return true;
}

} // namespace

ag_surface* ag_get_bi_Bez(int udegree, int vdegree, int ratu, int ratv, int dim)
{
    assertSetupThread();
    if (udegree < 1 || udegree > AG_MAX_DEGREE || vdegree < 1 || vdegree > AG_MAX_DEGREE || dim < 1)
        return nullptr;
    // One weight is added when either direction is rational, and no second one when both are.
    const int pointSize = dim + (ratu != 0 || ratv != 0 ? 1 : 0);
    ag_surface* srf = nullptr;
    ag_mmbox* box = nullptr;
    if (storeInUse() && keyed(udegree, pointSize) && keyed(vdegree, pointSize)) {
        Locked lock;
        int& count = sm_patches.count[udegree][vdegree][pointSize];
        if (sm_patches.present && count > 0) {
            srf = sm_patches.head[udegree][vdegree][pointSize];
            // The link must be read before box is replaced further down.
            sm_patches.head[udegree][vdegree][pointSize] = nextPatch(srf);
            --count;
            box = takeBox(dim);
        }
    }
    if (srf) {
        srf->dim = dim;
        srf->ratu = ratu;
        srf->ratv = ratv;
        srf->sub_str = nullptr;
    } else {
        if (pointSize > AG_MAX_DIM)
            return nullptr;
        srf = ag_bld_srf_Bez(dim, 0, udegree, vdegree, ratu, ratv, 0, 0);
        if (!srf)
            return nullptr;
        // The corner nodes are dereferenced below, so a net without them is given up here.
        if (!srf->node0 || !srf->noden || !everyNodeHasKnots(srf)) {
            ag_db_srf(&srf);
            return nullptr;
        }
    }
    // The assignment also replaces the chain link of a recycled patch. If no box can be had it
    // leaves null, so ag_ret_bi_Bez does not mistake the next patch for a box.
    if (!(srf->box = emptyBox(box, dim))) {
        ag_ret_bi_Bez(&srf);
        return nullptr;
    }
    // Knots that the net carries are put at the ends of the unit square.
    for (double* knot : {srf->node0->u, srf->node0->v})
        if (knot)
            *knot = 0.0;
    for (double* knot : {srf->noden->u, srf->noden->v})
        if (knot)
            *knot = 1.0;
    srf->node = srf->node0;
    return srf;
}

void ag_ret_bi_Bez(ag_surface** srf)
{
    assertSetupThread();
    if (!srf || !*srf)
        return;
    ag_surface* patch = *srf;
    *srf = nullptr;
    const int pointSize = patch->dim + (patch->ratu != 0 || patch->ratv != 0 ? 1 : 0);
    const int boxDim = patch->dim;
    ag_mmbox* box = nullptr;
    bool stored = false;
    if (storeInUse()) {
        Locked lock;
        if (!sm_patches.present)
            sm_patches.present = ag_ws_log(ag_bi_Bez_free) == 0;
        // Only a single span in each direction with both corner nodes is kept, as ag_get_bi_Bez
        // writes to those corners without checking a recycled patch.
        if (sm_patches.present && keyed(patch->mu, pointSize) && keyed(patch->mv, pointSize) &&
            patch->nu == 1 && patch->nv == 1 && patch->node0 && patch->noden &&
            sm_patches.count[patch->mu][patch->mv][pointSize] < kPerKey) {
            ag_sub_str_clr(&patch->sub_str);
            // Taken out before setNextPatch reuses the field, or the box would be lost.
            box = patch->box;
            patch->ratu = patch->ratv = 0;
            patch->stype = 0;
            patch->formu = patch->formv = 0;
            patch->dim = pointSize;
            setNextPatch(patch, sm_patches.head[patch->mu][patch->mv][pointSize]);
            sm_patches.head[patch->mu][patch->mv][pointSize] = patch;
            ++sm_patches.count[patch->mu][patch->mv][pointSize];
            stored = true;
        }
    }
    if (stored)
        ag_ret_box(&box, boxDim);
    else
        ag_db_srf(&patch);
}

void ag_ret_box(ag_mmbox** box, int dim)
{
    assertSetupThread();
    if (!box || !*box)
        return;
    ag_mmbox* b = *box;
    *box = nullptr;
    bool stored = false;
    // Boxes without both arrays are not kept, because emptyBox fills min and max of a recycled box
    // unchecked.
    if (storeInUse() && dim >= 1 && dim < kPointSizes && b->min && b->max) {
        Locked lock;
        if (!sm_boxes.present)
            sm_boxes.present = ag_ws_log(ag_free_box_store) == 0;
        if (sm_boxes.present && sm_boxes.count[dim] < kBoxesPerDim) {
            sm_boxes.boxes[dim][sm_boxes.count[dim]++] = b;
            stored = true;
        }
    }
    // Reached when the store is out of use, the dimension is outside 1 to 4 or 660 boxes are
    // already held.
    if (!stored)
        ag_db_mmbox(&b, dim);
}

void ag_Bez_store_free()
{
    assertSetupThread();
    ag_spline* records = nullptr;
    {
        // Under the lock the chains are only moved to a private list. Freeing waits until the lock
        // is released, because ag_ret_box takes it again.
        Locked lock;
        for (int degree = 0; degree < kDegrees; ++degree)
            for (int size = 0; size < kPointSizes; ++size) {
                for (ag_spline* bs = sm_curves.head[degree][size]; bs;) {
                    // Saved first, since the next line redirects the link to the private list.
                    ag_spline* after = bs->next;
                    bs->next = records;
                    records = bs;
                    bs = after;
                }
                sm_curves.head[degree][size] = nullptr;
                sm_curves.count[degree][size] = 0;
            }
        sm_curves.present = false;
    }
    while (records) {
        ag_spline* bs = records;
        records = bs->next;
        // Links the curve to itself again, so that ag_db_bs does not follow the private list into
        // the other records.
        bs->next = bs->prev = bs;
        ag_ret_box(&bs->box, bs->dim);
        ag_db_bs(&bs);
    }
}

void ag_bi_Bez_free()
{
    assertSetupThread();
    ag_surface* patches = nullptr;
    {
        Locked lock;
        for (int u = 0; u < kDegrees; ++u)
            for (int v = 0; v < kDegrees; ++v)
                for (int size = 0; size < kPointSizes; ++size) {
                    for (ag_surface* srf = sm_patches.head[u][v][size]; srf;) {
                        ag_surface* after = nextPatch(srf);
                        // The private list runs through box too, so after has to be read before
                        // this.
                        setNextPatch(srf, patches);
                        patches = srf;
                        srf = after;
                    }
                    sm_patches.head[u][v][size] = nullptr;
                    sm_patches.count[u][v][size] = 0;
                }
        sm_patches.present = false;
    }
    while (patches) {
        ag_surface* srf = patches;
        patches = nextPatch(srf);
        // What is left in box is a link to another patch; cleared so that ag_db_srf cannot take it
        // for a box.
        srf->box = nullptr;
        ag_db_srf(&srf);
    }
}

void ag_free_box_store()
{
    assertSetupThread();
    // Held throughout, unlike in the two functions above, as boxes are freed directly without
    // going through ag_ret_box.
    Locked lock;
    for (int dim = 0; dim < kPointSizes; ++dim) {
        for (int i = 0; i < sm_boxes.count[dim]; ++i)
            ag_db_mmbox(&sm_boxes.boxes[dim][i], dim);
        sm_boxes.count[dim] = 0;
    }
    sm_boxes.present = false;
}
