/*
 * Finds the nearest point of a surface with a tree that halves the net's spans in u and v down to
 * single spans. as_clsp_srf_tree lets as_st_init build or reset the tree, drop regions by their
 * boxes and split the rest where needed; as_st_clsp_walk then solves the leaves that are left,
 * nearest first. A leaf is sampled by as_clsp_bisp and refined by Newton steps, with steepest
 * descent along a ray as the fallback. The tree stays with the caller, who can reuse it for
 * further points and frees it with as_db_st. Bounds and box distances here are plain, not squared.
 */
#include "agSurfaceClosestTree.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agNetWalk.h"
#include "agSurfaceConversions.h"
#include "agSurfaceQueries.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>
#include <limits>

static_assert(sizeof(AS_LEAF) == 15 * sizeof(double), "the iteration's data are 15 doubles");

namespace {

// The slack keeps rounding from dropping a region that ties with the bound: at a bound of 10 a
// region goes from 10.00001 on. At a bound of 0 every region counts as beyond, so an exact hit
// ends the search.
constexpr double kPrune = 1.000001;

bool beyond(const AS_ST* n, double bound)
{
    return n->dmin >= kPrune * bound;
}
// The kind tells how far a node is split: -2 an empty quarter, -1 not split yet, 0 split with
// unsplit parts below, 1 split down to the leaves, 2 a leaf of one span. It outlives the current
// point.
bool live(const AS_ST* n)
{
    return n && n->kind != -2;
}
// The state belongs to the current point: 0 not judged, 1 passed the box test, 2 chosen for the
// leaf walk, 3 gave a better answer, -1 dropped.
bool candidate(const AS_ST* n)
{
    return live(n) && n->state != -1;
}

// The start node of the span after the one starting at n.
ag_snode* nextSpan(ag_snode* n, int direction)
{
    // Ending on the last node of a run makes its next node the far end of the span, so repeated
    // knots do not form spans of their own. Null when the net ends.
    ag_snode* m = n ? AGI_snode_next(n, direction) : nullptr;
    return m ? AGI_snode_run_last(m, direction) : nullptr;
}
ag_snode* advanceSpans(ag_snode* n, int direction, int spans)
{
    for (; n && spans > 0; --spans)
        n = nextSpan(n, direction);
    return n;
}
// Net lines from the region's first span start to its last one's, the
// nodes sharing knots included.
int linesTo(ag_snode* n, int direction, int spans)
{
    // A single span gives 0 and three spans with simple knots give 2; a repeated knot in between
    // adds a line for each repetition. -1 means that the net ends before the last span.
    int lines = 0;
    ag_snode* last = advanceSpans(n, direction, spans - 1);
    for (; n && n != last; n = AGI_snode_next(n, direction))
        ++lines;
    return n ? lines : -1;
}

// The box of the control points that shape the region.
void controlBox(AS_ST* node, ag_surface* srf)
{
    // The inverted box stays when no point can be read. as_st_dist then yields infinite distances,
    // which can never lower the bound.
    for (int k = 0; k < 3; ++k) {
        node->bmin[k] = std::numeric_limits<double>::infinity();
        node->bmax[k] = -std::numeric_limits<double>::infinity();
    }
    const int cu = linesTo(node->corner, 0, node->nu), cv = linesTo(node->corner, 1, node->nv);
    if (cu < 0 || cv < 0)
        return;
    double lo[3], hi[3];
    ag_mmbox box{lo, hi};
    bool first = true;
    ag_snode* row = node->corner;
    // A span of degree m is shaped by m + 1 control points, counted on from its start node. Two
    // simple cubic spans have cu = 1 and so take the columns 0 to 4, five points.
    for (int j = 0; row && j <= cv + srf->mv; ++j, row = row->vnext) {
        ag_snode* n = row;
        for (int i = 0; n && i <= cu + srf->mu; ++i, n = n->unext) {
            if (!n->Pw || !AGI_srf_box_point(srf, n->Pw, &box, first))
                break;
            first = false;
        }
    }
    if (first)
        return;
    std::copy(lo, lo + 3, node->bmin);
    std::copy(hi, hi + 3, node->bmax);
}

// The leaf's box from its exact Bezier patch; the control points' box stays
// when the patch cannot be made.
void bezierBox(AS_ST* node, ag_surface* srf)
{
    // A Bezier patch's points hug the span more closely than the spline's control points, which
    // gives the leaf a smaller dmax and a larger dmin and so drops more leaves unsolved.
    ag_surface* patch = ag_get_bi_Bez(srf->mu, srf->mv, srf->ratu, srf->ratv, srf->dim);
    if (!patch)
        return;
    ag_snode* const saved = srf->node;
    // The conversion works on the span at srf->node, so that is set for the call and put back on
    // the way out.
    srf->node = node->corner;
    int error = 0;
    if (ag_srf_sp_to_Bez(srf, patch, &error) && error == 0) {
        patch->node = patch->node0;
        double lo[3], hi[3];
        ag_mmbox box{lo, hi};
        if (ag_box_spsp(patch, &box)) {
            std::copy(lo, lo + 3, node->bmin);
            std::copy(hi, hi + 3, node->bmax);
            // Marks that the box comes from the exact patch; as_st_bld sets 1 beforehand for the
            // control points' box.
            node->bez = -1;
        }
    }
    srf->node = saved;
    ag_ret_bi_Bez(&patch);
}

AS_ST* newNode()
{
    auto* n = static_cast<AS_ST*>(ag_al_mem(sizeof(AS_ST)));
    // The memory is cleared because the child pointers must be null: building, resetting and
    // freeing all test them.
    if (n)
        *n = AS_ST{};
    return n;
}

// ---- The leaf iteration ----

// The tolerances are globals that a caller may set, so read them late.
const double& kTiny = AG_tol_machsqrt;

// Names the four values of a box array, whose order is u min, v min, u max, v max.
struct Box
{
    double u0, v0, u1, v1;
    explicit Box(const double* b) : u0(b[0]), v0(b[1]), u1(b[2]), v1(b[3]) {}
};

// The data at (u, v), evaluated from inside the box where it ends on a knot.
bool evalLeaf(ag_surface* srf, const double* box, const double* P, double u, double v, AS_LEAF* D)
{
    // On the upper side of the box the derivatives are taken from below, since the knot there may
    // start another span with other derivatives. Quadrant 1 looks forward in both directions, 2
    // back in u, 3 back in both and 4 back in v. Without a box it is 1.
    const bool backU = box && u >= box[2], backV = box && v >= box[3];
    const int quadrant = backU ? (backV ? 3 : 2) : (backV ? 4 : 1);
    if (ag_eval2_1normal(srf, quadrant, D->S, D->Su, D->Sv, D->N, u, v) < 0)
        return false;
    double w[3];
    for (int k = 0; k < 3; ++k)
        w[k] = D->S[k] - P[k];
    // f is the squared distance and g its gradient: S - P = (1, 0, 0) and Su = (2, 0, 0) give f =
    // 1 and g[0] = 4.
    D->g[0] = 2.0 * (w[0] * D->Su[0] + w[1] * D->Su[1] + w[2] * D->Su[2]);
    D->g[1] = 2.0 * (w[0] * D->Sv[0] + w[1] * D->Sv[1] + w[2] * D->Sv[2]);
    D->f = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    return true;
}
// The rate of change of f along dir; negative means that the surface point comes nearer to P.
double slope(const AS_LEAF& D, const double* dir)
{
    return D.g[0] * dir[0] + D.g[1] * dir[1];
}
double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Where (u, v) sits on the box: 0 inside, 1 to 4 on the sides v = vmin,
// u = umax, v = vmax, u = umin, 5 to 8 on the corners (umax, vmin), (umax,
// vmax), (umin, vmax), (umin, vmin).
int position(const Box& b, double u, double v)
{
    // The corners are tested before the sides, because at a corner two of these flags are set and
    // a side alone would hide the other one.
    const bool lu = u <= b.u0 + kTiny, hu = u >= b.u1 - kTiny, lv = v <= b.v0 + kTiny, hv = v >= b.v1 - kTiny;
    if (hu && lv)
        return 5;
    if (hu && hv)
        return 6;
    if (lu && hv)
        return 7;
    if (lu && lv)
        return 8;
    return lv ? 1 : hu ? 2 : hv ? 3 : lu ? 4 : 0;
}
bool leavesThrough(int code, double du, double dv)
{
    // On a corner either component can lead out: at code 6, (umax, vmax), any positive du or dv
    // does. On side 2 just du > 0 counts, whatever dv is.
    const bool outU = (du > 0 && (code == 2 || code == 5 || code == 6)) ||
                      (du < 0 && (code == 4 || code == 7 || code == 8));
    const bool outV = (dv > 0 && (code == 3 || code == 6 || code == 7)) ||
                      (dv < 0 && (code == 1 || code == 5 || code == 8));
    return outU || outV;
}
bool outside(const Box& b, double u, double v)
{
    return u < b.u0 - kTiny || u > b.u1 + kTiny || v < b.v0 - kTiny || v > b.v1 + kTiny;
}

// How a pass ends after a move from (u0, v0): 1 a hit, -1 barely moved, else 0.
int moved(int hit, double u0, double v0, double u, double v)
{
    // Hit 3 means that f fell below AG_tol_mach, so nothing is left to gain. After other hits the
    // distance moved decides: 0 asks for a new pass, and -1 lets the caller try something else.
    if (hit == 3)
        return 1;
    return std::hypot(u - u0, v - v0) < std::sqrt(AG_tol_mach) ? -1 : 0;
}

// The steepest descent of a pass whose Newton step failed, with the box's
// sides as an active set: 1 ends the iteration, 0 starts the next pass.
int descend(ag_surface* srf, const double* box, const double* P, double* u, double* v, AS_LEAF* data, int c)
{
    const Box b(box);
    const double gu = data->g[0], gv = data->g[1], glen = std::hypot(gu, gv);
    if (glen == 0.0)
        return 1;
    double dir[2] = {-gu / glen, -gv / glen};
    const int code = position(b, *u, *v);
    // The free direction comes first. Where it leads out of the box or the march gives -1, the
    // code goes on to a move along one axis.
    if (!outside(b, *u, *v) && !leavesThrough(code, dir[0], dir[1])) {
        const int r = as_clsp_dir_march(u, v, P, srf, box, dir, data, c);
        if (r >= 0)
            return r == 1 ? 1 : 0;
    }
    if (glen < kTiny || outside(b, *u, *v))
        return 1;
    double step[2] = {0.0, 0.0};
    // Inside, the axis with the larger slope is taken. On a side just the parameter along that
    // side may move, and a slope of nearly 0 there means a minimum on the side, which ends the
    // iteration.
    switch (code) {
    case 0:
        if (std::fabs(gu) >= std::fabs(gv))
            step[0] = gu > 0 ? -1.0 : 1.0;
        else
            step[1] = gv > 0 ? -1.0 : 1.0;
        break;
    case 1:
    case 3:
        if (std::fabs(gu) <= kTiny)
            return 1;
        step[0] = gu > 0 ? -1.0 : 1.0;
        break;
    case 2:
    case 4:
        if (std::fabs(gv) <= kTiny)
            return 1;
        step[1] = gv > 0 ? -1.0 : 1.0;
        break;
    // Both gradients at or above 0 mean that no way into the box comes nearer. Otherwise the more
    // negative one wins: gu = -3 and gv = -1 give the step +u. The other corners work the same
    // with signs turned.
    case 8:  // (umin, vmin): +u or +v
        if (gu >= -kTiny && gv >= -kTiny)
            return 1;
        (gv <= gu ? step[1] : step[0]) = 1.0;
        break;
    case 5:  // (umax, vmin): -u or +v
        if (gu <= kTiny && gv >= -kTiny)
            return 1;
        if (gv <= -gu)
            step[1] = 1.0;
        else
            step[0] = -1.0;
        break;
    case 6:  // (umax, vmax): -u or -v
        if (gu <= kTiny && gv <= kTiny)
            return 1;
        (gu >= gv ? step[0] : step[1]) = -1.0;
        break;
    default:  // 7, (umin, vmax): +u or -v
        if (gu >= -kTiny && gv <= kTiny)
            return 1;
        if (-gv <= gu)
            step[1] = -1.0;
        else
            step[0] = 1.0;
        break;
    }
    // There is no further fallback, so a failed march or a tiny move ends the iteration just as a
    // hit does; 0 alone starts another pass.
    const int r = as_clsp_dir_march(u, v, P, srf, box, step, data, c);
    return r == 0 ? 0 : 1;
}

// The Newton step of a pass and what follows it: the pass's result, where
// -1 hands over to the steepest descent.
int newtonPass(ag_surface* srf, const double* box, const double* P, double* u, double* v, AS_LEAF* cur, int c)
{
    const Box b(box);
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3];
    if (ag_eval2_2(srf, S, Su, Sv, Suu, Suv, Svv, *u, *v) < 0)
        return -1;
    double w[3];
    for (int k = 0; k < 3; ++k)
        w[k] = P[k] - S[k];
    // The matrix is half the Hessian of f and (ru, rv) is minus half its gradient, solved by
    // Cramer's rule. On the plane S = (u, v, 0) with P = (3, 2, 5) and the start (0, 0) the matrix
    // is the unit matrix and the step (3, 2) lands on the foot at once.
    const double huu = dot3(Su, Su) - dot3(Suu, w), huv = dot3(Su, Sv) - dot3(Suv, w),
                 hvv = dot3(Sv, Sv) - dot3(Svv, w);
    const double ru = dot3(w, Su), rv = dot3(w, Sv), det = huu * hvv - huv * huv;
    if (std::fabs(det) < AG_tol_mach)
        return -1;
    const double nu = hvv * ru - huv * rv, nv = huu * rv - huv * ru;
    // A quotient above 1 / kTiny in size comes from a nearly singular matrix and is set to 0
    // rather than followed.
    double du = std::fabs(det) < std::fabs(nu) * kTiny ? 0.0 : nu / det;
    double dv = std::fabs(det) < std::fabs(nv) * kTiny ? 0.0 : nv / det;
    if (du == 0.0 && dv == 0.0)
        return -1;
    double len = std::hypot(du, dv);
    if (len < kTiny)
        return 1;
    double dir[2] = {du / len, dv / len};
    // Newton's step also heads for saddles and maxima, so it is accepted only when f falls along
    // it.
    if (slope(*cur, dir) > -kTiny || outside(b, *u, *v))
        return -1;
    if (leavesThrough(position(b, *u, *v), du, dv))
        return -1;

    // Keep the step inside the box.
    const double roomU = du > 0 ? b.u1 - *u : *u - b.u0, roomV = dv > 0 ? b.v1 - *v : *v - b.v0;
    const double adu = std::fabs(du), adv = std::fabs(dv);
    // The limit is the room along the larger component, reduced where the other side is met first,
    // and becomes the length of the step. With du = 4, dv = 3 and room for 2 in u and 10 in v it
    // is 2, and the step shrinks to (1.6, 1.2).
    if (len >= kTiny && !(roomV * adu < AG_tol_mach10 && roomU * adv < AG_tol_mach10)) {
        double limit, along;
        if (adu > adv) {
            limit = roomV * adu <= roomU * adv ? roomV * adu / adv : roomU;
            along = adu;
        } else {
            limit = roomU * adv <= roomV * adu ? roomU * adv / adu : roomV;
            along = adv;
        }
        if (limit >= AG_tol_mach10 && limit <= along) {
            du = dir[0] * limit;
            dv = dir[1] * limit;
            len = limit;
        }
    }
    const double tu = std::clamp(*u + du, b.u0, b.u1), tv = std::clamp(*v + dv, b.v0, b.v1);
    AS_LEAF trial;
    if (!evalLeaf(srf, box, P, tu, tv, &trial))
        return -1;
    const double u0 = *u, v0 = *v;
    const double trialSlope = slope(trial, dir);
    // The step came nearer and f is still falling there, so the search marches on in the same
    // direction from the new point.
    if (trial.f < cur->f && trialSlope <= 0.0) {
        *u = tu;
        *v = tv;
        *cur = trial;
        return as_clsp_dir_march(u, v, P, srf, box, dir, cur, c);
    }

    // A line search over the step from the current point.
    const double s0 = slope(*cur, dir);
    if (s0 > -kTiny)
        return -1;
    // f falls at the start, and the trial either lies no nearer or already rises, so the step is
    // searched between 0 and len.
    double lo = 0.0, hi = len, sLo = s0, sHi = trialSlope;
    AS_LEAF loData = *cur, hiData = trial;
    int hit = 0;
    // The cubic search needs an upper end where f rises. The interval is halved for as long as the
    // step answers -1, which means that the new upper end still does not rise.
    if (sHi <= kTiny) {
        int r = -1;
        while (r == -1 && hi - lo > kTiny) {
            int high = 0;
            r = as_clsp_ray_step(dir, P, srf, 1, &lo, &hi, u0, v0, 0.5, &sLo, &sHi, &loData, &hiData, &high);
        }
        if (r == -1 || r == -2)
            return -1;
        if (r == 1 || r == 3) {
            *u = u0 + lo * dir[0];
            *v = v0 + lo * dir[1];
            *cur = loData;
            return moved(r, u0, v0, *u, *v);
        }
    }
    // u and v still hold the ray's origin here, and a negative result leaves them and cur as they
    // were for the steepest descent.
    hit = as_clsp_ray_min(u, v, dir, P, srf, &loData, lo, hi, sLo, sHi, &hiData);
    if (hit < 0)
        return -1;
    *cur = loData;
    return moved(hit, u0, v0, *u, *v);
}

// The width of the knot span around t that a march in the given sense runs
// through, on the surface's knots of the direction.
double spanWidth(ag_surface* srf, int direction, double t, double sense)
{
    // On a knot the sense decides: with knots 0, 1, 3 and t = 1 a march upward gets the width 2,
    // one downward gets 1. The last span takes whatever was not placed before.
    ag_snode* n = srf->node0;
    ag_snode* last = srf->noden;
    const double* end = AGI_snode_knot(last, direction);
    for (ag_snode* m = nextSpan(n, direction); m && AGI_snode_knot(n, direction) != end; m = nextSpan(m, direction)) {
        const double a = *AGI_snode_knot(n, direction), b = *AGI_snode_knot(m, direction);
        if (t < b || (t == b && sense < 0) || AGI_snode_knot(m, direction) == end)
            return b - a;
        n = m;
    }
    return 0.0;
}

}  // namespace

// ---- The tree ----

int as_st_bld(AS_ST** slot, AS_ST* parent, ag_surface* srf, int nu, int nv, ag_snode* corner)
{
    // An empty quarter is either a null slot or a node of kind -2, and live rejects both. It is no
    // error, so the answer is 0; -1 is kept for refused memory.
    if (nu <= 0 || nv <= 0 || !corner) {
        if (*slot)
            (*slot)->kind = -2;
        return 0;
    }
    if (!*slot) {
        *slot = newNode();
        if (!*slot)
            return -1;
    }
    AS_ST* node = *slot;
    node->parent = parent;
    node->nu = nu;
    node->nv = nv;
    node->corner = corner;
    node->bez = 0;
    node->state = 0;
    // Only a region of one span in both directions is a leaf; one span by three is split further.
    node->kind = nu == 1 && nv == 1 ? 2 : -1;
    std::fill(node->uvbox, node->uvbox + 4, 0.0);
    controlBox(node, srf);
    if (node->kind == 2) {
        node->bez = 1;
        bezierBox(node, srf);
        // The corners found by nextSpan are the last of their knot run, so the next node in each
        // direction holds the span's other end.
        ag_snode* un = AGI_snode_next(corner, 0);
        ag_snode* vn = AGI_snode_next(corner, 1);
        node->uvbox[0] = *corner->u;
        node->uvbox[1] = *corner->v;
        node->uvbox[2] = un ? *un->u : *corner->u;
        node->uvbox[3] = vn ? *vn->v : *corner->v;
    }
    return 0;
}

void as_st_dist(AS_ST* node, const double* P)
{
    double near2 = 0.0, far2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double a = P[k] - node->bmin[k], b = node->bmax[k] - P[k];
        // Per axis the near part is the gap to the box, or 0 within it, and the far part reaches
        // to the farther side: for the range 1 to 3 and P = 0 they are 1 and 3. Some surface point
        // lies within dmax, which is what allows dmax to lower the bound.
        const double nearK = a < 0 ? a : (b < 0 ? b : 0.0);
        const double farK = std::max(std::fabs(a), std::fabs(b));
        near2 += nearK * nearK;
        far2 += farK * farK;
    }
    node->dmin = std::sqrt(near2);
    node->dmax = std::sqrt(far2);
}

void as_st_reset(AS_ST* node)
{
    if (!live(node))
        return;
    // Just the states are cleared. The splits and boxes do not depend on P, which is the gain of
    // reusing a tree.
    node->state = 0;
    for (AS_ST* c : node->child)
        as_st_reset(c);
}

void as_db_st(AS_ST** tree)
{
    if (!tree || !*tree)
        return;
    // The children go first, since their pointers are lost with the node.
    for (AS_ST*& c : (*tree)->child)
        as_db_st(&c);
    void* block = *tree;
    ag_dal_mem(&block, sizeof(AS_ST));
    *tree = nullptr;
}

// Judges the nodes that exist already, without splitting any, so that the bound is as low as
// possible before as_st_expand allocates new ones. Returns 1 when something in the region can
// still hold the answer.
int as_st_prune(AS_ST* node, const double* P, double* bound)
{
    if (node->kind == 2 || node->kind == -1) {
        as_st_dist(node, P);
        node->state = beyond(node, *bound) ? -1 : 1;
        if (node->dmax < *bound)
            *bound = node->dmax;
        return node->state == 1 ? 1 : 0;
    }
    for (AS_ST* c : node->child)
        if (live(c)) {
            as_st_dist(c, P);
            if (beyond(c, *bound))
                c->state = -1;
        }
    // The child with the smallest dmax goes first because it lowers the bound most and may rule
    // out its siblings before they are entered.
    for (;;) {
        AS_ST* pick = nullptr;
        for (AS_ST* c : node->child) {
            if (!live(c) || c->state != 0)
                continue;
            if (beyond(c, *bound))
                c->state = -1;
            else if (!pick || c->dmax < pick->dmax)
                pick = c;
        }
        if (!pick)
            break;
        as_st_prune(pick, P, bound);
        // Makes sure that the same child is not picked again, which would keep the loop from
        // ending.
        if (pick->state == 0)
            pick->state = 1;
    }
    bool any = false;
    double dmin = 0.0, dmax = 0.0;
    for (AS_ST* c : node->child) {
        if (!candidate(c))
            continue;
        // The bound may have come down after a child passed, so each is judged again. The node
        // then takes the smallest dmin and the smallest dmax of those kept, since one child's
        // guarantee holds for the whole region.
        c->state = beyond(c, *bound) ? -1 : 1;
        if (c->state != 1)
            continue;
        dmin = any ? std::min(dmin, c->dmin) : c->dmin;
        dmax = any ? std::min(dmax, c->dmax) : c->dmax;
        any = true;
    }
    if (!any) {
        node->state = -1;
        return 0;
    }
    node->dmin = dmin;
    node->dmax = dmax;
    node->state = 1;
    return 1;
}

// For regions already split down to their leaves: chooses whatever was not dropped, so that the
// leaf walk visits it, and lowers the bound on the way.
void as_st_mark(AS_ST* node, double* bound)
{
    if (!candidate(node))
        return;
    node->state = 2;
    if (node->dmax < *bound)
        *bound = node->dmax;
    for (AS_ST* c : node->child)
        as_st_mark(c, bound);
}

// Splits a region just as far as the bound requires. Returns 1 when a part of it remains, 0 when
// it is dropped and -1 when memory is refused.
int as_st_expand(AS_ST* node, ag_surface* srf, const double* P, double* bound)
{
    if (!candidate(node))
        return 0;
    if (beyond(node, *bound)) {
        node->state = -1;
        return 0;
    }
    if (node->kind == 1 || node->kind == 2) {
        as_st_mark(node, bound);
        return 1;
    }
    if (node->kind == -1) {
        node->kind = 0;
        // The lower half takes the odd span, and a direction with one span leaves its upper half
        // empty: 5 by 1 becomes 3 by 1, 2 by 1 and two empty quarters. The quarters run (low,
        // low), (high, low), (high, high), (low, high) in (u, v), and the three arrays must keep
        // that order.
        const int lu = node->nu - node->nu / 2, lv = node->nv - node->nv / 2;
        ag_snode* hu = advanceSpans(node->corner, 0, lu);
        ag_snode* hv = advanceSpans(node->corner, 1, lv);
        ag_snode* huv = advanceSpans(hu, 1, lv);
        const int nus[4] = {lu, node->nu / 2, node->nu / 2, lu}, nvs[4] = {lv, lv, node->nv / 2, node->nv / 2};
        ag_snode* corners[4] = {node->corner, hu, huv, hv};
        for (int i = 0; i < 4; ++i) {
            if (as_st_bld(&node->child[i], node, srf, nus[i], nvs[i], corners[i]) != 0)
                return -1;
            if (live(node->child[i])) {
                if (node->child[i]->kind == 2)
                    node->kind = 1;
                as_st_dist(node->child[i], P);
            }
        }
    }
    for (AS_ST* c : node->child) {
        if (!candidate(c))
            continue;
        // All the children lower the bound before the first is entered, so distant ones are
        // dropped without being split.
        c->state = beyond(c, *bound) ? -1 : 1;
        if (c->state == 1 && c->dmax < *bound)
            *bound = c->dmax;
    }
    for (;;) {
        AS_ST* pick = nullptr;
        for (AS_ST* c : node->child) {
            if (!live(c) || c->state != 1)
                continue;
            if (beyond(c, *bound))
                c->state = -1;
            else if (!pick || c->dmax < pick->dmax)
                pick = c;
        }
        if (!pick)
            break;
        if (pick->dmax < *bound)
            *bound = pick->dmax;
        // Set before the descent, so that the child leaves the pool of state 1; the call itself
        // may still change it to -1.
        pick->state = 2;
        if (as_st_expand(pick, srf, P, bound) < 0)
            return -1;
    }
    bool any = false, chosen = false, full = true;
    double dmin = 0.0, dmax = 0.0;
    for (AS_ST* c : node->child) {
        if (!live(c))
            continue;
        // An unsplit child keeps the node open even when dropped for this point.
        if (c->kind != 1 && c->kind != 2)
            full = false;
        if (c->state != -1 && beyond(c, *bound))
            c->state = -1;
        if (c->state == -1)
            continue;
        dmin = any ? std::min(dmin, c->dmin) : c->dmin;
        dmax = any ? std::min(dmax, c->dmax) : c->dmax;
        any = true;
        chosen = chosen || c->state == 2;
    }
    if (any) {
        node->dmin = dmin;
        node->dmax = dmax;
    }
    // With kind 1 the next search marks this region at once and does not look for parts to split.
    node->kind = full ? 1 : 0;
    node->state = chosen ? 2 : -1;
    return any ? 1 : 0;
}

int as_st_init(AS_ST** tree, ag_surface* srf, const double* P, double* bound, int keep_bound, int reuse_tree)
{
    // The nodes point into the net of srf, so a tree may be reused only for the same surface with
    // its net unchanged.
    if (*tree && reuse_tree) {
        as_st_reset(*tree);
    } else {
        as_db_st(tree);
        if (as_st_bld(tree, nullptr, srf, ag_n_spu_in_srf(srf), ag_n_spv_in_srf(srf), srf->node0) != 0)
            return -1;
        // A surface without spans leaves the tree null, which the caller has to test besides the
        // return value.
        if (!*tree)
            return 0;
    }
    AS_ST* root = *tree;
    if (!live(root))
        return 0;
    as_st_dist(root, P);
    // Some point of the surface lies within the root's dmax, so this is a valid first bound when
    // the caller gives none.
    if (!keep_bound)
        *bound = root->dmax;
    // The order matters: pruning uses the splits of earlier searches to lower the bound, and the
    // expansion then creates fewer nodes.
    as_st_prune(root, P, bound);
    return as_st_expand(root, srf, P, bound) < 0 ? -1 : 0;
}

// Solves the chosen leaves, the most promising first. Returns 1 when one of them came nearer than
// *bound, which then holds the distance and uv the place.
int as_st_clsp_walk(ag_surface* srf, AS_ST* node, const double* P, int udeg, int vdeg, double* bound, double* uv)
{
    if (!node || node->kind < 0 || node->state == -1 || beyond(node, *bound))
        return 0;
    if (node->kind == 2) {
        double u = 0.0, v = 0.0, d = 0.0;
        // A leaf counts only when it is strictly nearer than the bound; otherwise it is dropped,
        // and uv and the bound stay.
        if (as_clsp_bisp(srf, node->uvbox, P, udeg, vdeg, &u, &v, &d) == 1 && d < *bound) {
            node->dmin = node->dmax = d;
            *bound = d;
            uv[0] = u;
            uv[1] = v;
            node->state = 3;
            return 1;
        }
        node->state = -1;
        return 0;
    }
    for (;;) {
        AS_ST* pick = nullptr;
        for (AS_ST* c : node->child) {
            if (!live(c) || c->state != 2)
                continue;
            if (c->dmin > kPrune * *bound)
                c->state = -1;
            else if (!pick || c->dmax < pick->dmax)
                pick = c;
        }
        if (!pick)
            break;
        // Either way the child leaves state 2, so the loop ends after at most one visit to each
        // child.
        if (as_st_clsp_walk(srf, pick, P, udeg, vdeg, bound, uv) == 1)
            pick->state = 3;
        else if (pick->state == 2)
            pick->state = -1;
    }
    bool improved = false;
    for (AS_ST* c : node->child)
        improved = improved || (live(c) && c->state == 3);
    node->state = improved ? 3 : -1;
    return improved ? 1 : 0;
}

int as_clsp_srf_tree(ag_surface* srf, const double* P, double* bound, AS_ST** tree, int keep_bound, int reuse_tree,
                     double* uv)
{
    if (!srf || srf->dim != 3 || !srf->node0 || !srf->noden || !P || !bound || !tree || !uv)
        return 0;
    if (!std::isfinite(P[0]) || !std::isfinite(P[1]) || !std::isfinite(P[2]))
        return 0;
    ag_snode* const saved = srf->node;
    // as_st_init lowers the bound by box distances, which are not answers. A caller's own bound is
    // therefore put back: given 5 and lowered to 3 by boxes, the leaves are again compared with 5.
    // Without keep_bound the lowered value stays, so after a result of 0 it is no distance to a
    // found point.
    const double callers = *bound;
    const int init = as_st_init(tree, srf, P, bound, keep_bound, reuse_tree);
    srf->node = saved;
    if (keep_bound)
        *bound = callers;
    if (init != 0 || !*tree)
        return 0;
    return as_st_clsp_walk(srf, *tree, P, std::max(srf->mu, 1), std::max(srf->mv, 1), bound, uv);
}

// ---- The leaf solver ----

int as_clsp_bisp(ag_surface* srf, const double* box, const double* P, int a, int b, double* u, double* v, double* d)
{
    double best = 0.0;
    bool first = true;
    // Samples a + 2 by b + 2 points, the sides included, so a bicubic span is tried at 0, 1/4,
    // 1/2, 3/4 and 1 of its width both ways. The nearest sample starts the iteration, and one that
    // practically hits P ends the sampling.
    for (int i = 0; i <= a + 1 && !(best < AG_tol_mach && !first); ++i)
        for (int j = 0; j <= b + 1; ++j) {
            const double s = box[0] + i * (box[2] - box[0]) / (a + 1), t = box[1] + j * (box[3] - box[1]) / (b + 1);
            double S[3];
            if (ag_eval2_0(srf, S, s, t) < 0)
                return 0;
            const double f = (S[0] - P[0]) * (S[0] - P[0]) + (S[1] - P[1]) * (S[1] - P[1]) +
                             (S[2] - P[2]) * (S[2] - P[2]);
            if (first || f < best) {
                first = false;
                best = f;
                *u = s;
                *v = t;
            }
            if (best < AG_tol_mach)
                break;
        }
    *d = std::sqrt(best);
    if (*d < AG_tol_machsqrt)
        return 1;
    // The last count is one less than the higher degree, so that a march crosses the box in as
    // many steps as that degree. A result of -1 still answers 1, with the sample and its distance;
    // 0, no end within 40 passes, gives no answer.
    const int r = as_clsp_bisp_it(srf, box, P, u, v, std::max(a, b) - 1, d);
    return r != 0 ? 1 : 0;
}

int as_clsp_bisp_it(ag_surface* srf, const double* box, const double* P, double* u, double* v, int c, double* d)
{
    AS_LEAF cur;
    if (!evalLeaf(srf, box, P, *u, *v, &cur))
        return -1;
    for (int pass = 0; pass < 40; ++pass) {
        double w[3];
        for (int k = 0; k < 3; ++k)
            w[k] = P[k] - cur.S[k];
        // What is left of P - S without its part along the unit normal is 0 where P lies on the
        // normal line: (0.3, 0, 2) with N = (0, 0, 1) leaves (0.3, 0, 0). A minimum on the box's
        // side does not meet this test, and descend ends it there.
        const double along = dot3(w, cur.N);
        double off[3];
        for (int k = 0; k < 3; ++k)
            off[k] = w[k] - along * cur.N[k];
        int r = std::sqrt(dot3(off, off)) <= kTiny ? 1 : newtonPass(srf, box, P, u, v, &cur, c);
        if (r == -1)
            r = descend(srf, box, P, u, v, &cur, c);
        if (r != 0) {
            *d = std::sqrt(cur.f);
            return 1;
        }
    }
    return 0;
}

int as_clsp_dir_march(double* u, double* v, const double* P, ag_surface* srf, const double* box, double* dir,
                      AS_LEAF* data, int c)
{
    double h = 0.0;
    if (c >= 0) {
        // The length of the ray across the box in each direction; 0 stands for a direction it does
        // not move in. For a box of 1 by 2, dir = (0.6, 0.8) and c = 2 these are 1.667 and 2.5,
        // and the step is 1.667 / 3 = 0.556.
        const double lu = std::fabs(dir[0]) <= AG_tol_mach10 ? 0.0 : std::fabs((box[2] - box[0]) / dir[0]);
        const double lv = std::fabs(dir[1]) <= AG_tol_mach10 ? 0.0 : std::fabs((box[3] - box[1]) / dir[1]);
        if (lu == 0.0 && lv == 0.0)
            return -1;
        h = (lu == 0.0 ? lv : lv == 0.0 ? lu : std::min(lu, lv)) / (c + 1);
    } else {
        // With a negative c the step follows the knot span around the point instead of the box,
        // divided by the higher degree plus 1.
        const double wu = std::fabs(dir[0]) <= AG_tol_mach10 ? 0.0 : spanWidth(srf, 0, *u, dir[0]) / std::fabs(dir[0]);
        const double wv = std::fabs(dir[1]) <= AG_tol_mach10 ? 0.0 : spanWidth(srf, 1, *v, dir[1]) / std::fabs(dir[1]);
        if (wu == 0.0 && wv == 0.0)
            return -1;
        h = (wu == 0.0 ? wv : wv == 0.0 ? wu : std::min(wu, wv)) / (std::max(srf->mu, srf->mv) + 1);
    }
    // The ray works on copies, so a failure leaves the caller's point and data untouched.
    double su = *u, sv = *v;
    AS_LEAF copy = *data;
    const int r = as_clsp_pspace_ray(&su, &sv, dir, P, srf, box, h, &copy);
    if (r < 0)
        return -1;
    const double u0 = *u, v0 = *v;
    *u = su;
    *v = sv;
    *data = copy;
    return moved(r, u0, v0, su, sv);
}

int as_clsp_pspace_ray(double* u, double* v, double* dir, const double* P, ag_surface* srf, const double* box,
                       double h, AS_LEAF* data)
{
    // A nearly axial direction is made exactly axial, in the caller's array too.
    if (std::fabs(dir[0]) < kTiny) {
        dir[0] = 0.0;
        dir[1] = dir[1] < 0 ? -1.0 : 1.0;
    } else if (std::fabs(dir[1]) < kTiny) {
        dir[1] = 0.0;
        dir[0] = dir[0] < 0 ? -1.0 : 1.0;
    }
    if (data->f < AG_tol_mach)
        return 3;
    // A direction in which f rises is refused with -1, while a flat one means that the start is
    // already stationary, 1. The other results are 3 for f below AG_tol_mach and 2 for a stop on
    // the box's side.
    const double s0 = slope(*data, dir);
    if (s0 > kTiny)
        return -1;
    if (s0 > -kTiny)
        return 1;
    const double u0 = *u, v0 = *v;
    // The distances along the ray to the sides it heads for, infinite where it does not move. The
    // max with 0 below covers a start slightly outside.
    const double roomU = dir[0] > 0 ? (box[2] - u0) / dir[0] : dir[0] < 0 ? (u0 - box[0]) / -dir[0] : HUGE_VAL;
    const double roomV = dir[1] > 0 ? (box[3] - v0) / dir[1] : dir[1] < 0 ? (v0 - box[1]) / -dir[1] : HUGE_VAL;
    const double tmax = std::max(0.0, std::min(roomU, roomV));
    const auto at = [&](double t, AS_LEAF* D) {
        return evalLeaf(srf, box, P, std::clamp(u0 + t * dir[0], box[0], box[2]),
                        std::clamp(v0 + t * dir[1], box[1], box[3]), D);
    };
    double tFinal = 0.0;
    const auto finish = [&](double t, const AS_LEAF& D, int r) {
        tFinal = t;
        *data = D;
        *u = std::clamp(u0 + tFinal * dir[0], box[0], box[2]);
        *v = std::clamp(v0 + tFinal * dir[1], box[1], box[3]);
        return r;
    };
    // The cubic search moves its own origin; it starts from the ray's.
    const auto bracket = [&](double lo, double hi, const AS_LEAF& loD, double sLo, double sHi, AS_LEAF hiD) {
        double ru = u0, rv = v0;
        AS_LEAF found = loD;
        // The cubic search evaluates without the box, so its result is clamped afterwards. hiD
        // comes by value because the search overwrites it.
        const int r = as_clsp_ray_min(&ru, &rv, dir, P, srf, &found, lo, hi, sLo, sHi, &hiD);
        if (r < 0)
            return -1;
        *u = std::clamp(ru, box[0], box[2]);
        *v = std::clamp(rv, box[1], box[3]);
        *data = found;
        return r;
    };
    if (tmax < kTiny) {
        AS_LEAF D;
        if (!at(tmax, &D))
            return -1;
        return finish(tmax, D, 2);
    }
    AS_LEAF cur = *data, D;
    double tPrev = 0.0, sPrev = s0, t = h;
    int halvings = 0;
    // Walks on while f falls. cur, tPrev and sPrev hold the last accepted point, the lower end of
    // a bracket as soon as the slope turns positive.
    while (t < tmax) {
        if (!at(t, &D))
            return -1;
        if (D.f < AG_tol_mach)
            return finish(t, D, 3);
        const double s = slope(D, dir);
        if (s > kTiny)
            return bracket(tPrev, t, cur, sPrev, s, D);
        if (std::fabs(s) <= kTiny)
            return finish(t, D, 1);
        if (t - tPrev < kTiny)
            return finish(tPrev, cur, 1);
        // No nearer although f falls here means that a rise was stepped over. The step is halved
        // and taken back: from tPrev = 0.4 with h = 0.4, t goes from 0.8 to 0.6 and then 0.5. The
        // halvings count over the whole ray, and the fifth gives up.
        if (!(D.f < cur.f)) {
            h /= 2.0;
            t -= h;
            if (++halvings == 5)
                return -1;
            continue;
        }
        tPrev = t;
        cur = D;
        sPrev = s;
        t += h;
    }
    if (!at(tmax, &D))
        return -1;
    if (D.f < AG_tol_mach)
        return finish(tmax, D, 3);
    double s = slope(D, dir);
    if (s > kTiny)
        return bracket(tPrev, tmax, cur, sPrev, s, D);
    if (std::fabs(s) <= kTiny)
        return finish(tmax, D, 1);
    // Still falling and nearer at the side: the minimum on this ray is cut off by the box.
    if (D.f < cur.f)
        return finish(tmax, D, 2);
    // t equals tPrev + h throughout the loop above, so this is half the way from tPrev to the
    // side. With 0.8 and 1.0 the points tried are 0.9, 0.85 and so on, until the slope turns
    // positive.
    h = (h - t + tmax) / 2.0;
    t = tmax - h;
    for (int backOff = 0; backOff < 5; ++backOff) {
        if (!at(t, &D))
            return -1;
        if (D.f < AG_tol_mach)
            return finish(t, D, 3);
        s = slope(D, dir);
        if (s > kTiny)
            return bracket(tPrev, t, cur, sPrev, s, D);
        if (std::fabs(s) <= kTiny || t - tPrev < kTiny)
            return finish(tPrev, cur, 1);
        if (D.f < cur.f)
            return -1;
        h /= 2.0;
        t -= h;
    }
    return -1;
}

int as_clsp_ray_step(const double* dir, const double* P, ag_surface* srf, int fractional, double* lo, double* hi,
                     double u0, double v0, double c, double* loSlope, double* hiSlope, AS_LEAF* loData,
                     AS_LEAF* hiData, int* hitHigh)
{
    // Either a weighted mean of the ends, where c = 0.5 is the middle, or the ray parameter
    // itself.
    const double t = fractional ? c * *lo + (1.0 - c) * *hi : c;
    AS_LEAF D;
    if (!evalLeaf(srf, nullptr, P, u0 + t * dir[0], v0 + t * dir[1], &D))
        return -2;
    const double s = slope(D, dir);
    // A hit closes the interval on t and puts the point into the lower end, which is where the
    // callers read the result.
    if (D.f < AG_tol_mach || std::fabs(s) < kTiny) {
        *lo = *hi = t;
        *loData = D;
        *loSlope = s;
        return D.f < AG_tol_mach ? 3 : 1;
    }
    // The point becomes the upper end when f rises there or when it is no nearer than the lower
    // end, so the lower end is the nearest point so far. -1 warns that the upper end does not rise
    // yet, which the cubic needs.
    if (s > 0.0 || !(D.f < loData->f)) {
        *hi = t;
        *hiData = D;
        *hiSlope = s;
        *hitHigh = 1;
        if (s <= 0.0)
            return -1;
    } else {
        *lo = t;
        *loData = D;
        *loSlope = s;
    }
    return *hi - *lo < kTiny ? 1 : 0;
}

int as_clsp_ray_min(double* u, double* v, const double* dir, const double* P, ag_surface* srf, AS_LEAF* loData,
                    double lo, double hi, double loSlope, double hiSlope, AS_LEAF* hiData)
{
    const double u0 = *u, v0 = *v;
    const auto moveTo = [&](double t, int r) {
        *u = u0 + t * dir[0];
        *v = v0 + t * dir[1];
        return r;
    };
    // The minimum must be enclosed: f may not rise at the lower end or fall at the upper one.
    if (loSlope > 0.0 || hiSlope < 0.0)
        return -1;
    if (std::fabs(loSlope - hiSlope) < kTiny)
        return moveTo(lo, 1);
    int hitHigh = 0;
    for (int round = 0; round < 999; ++round) {
        // The stationary point of the cubic through both ends' values and slopes.
        const double w = hi - lo, df = hiData->f - loData->f;
        // With s counted from lo the cubic is f(lo) + loSlope s + B s^2 + C s^3. For w = 1, slopes
        // -1 and 2 and equal values, C = 1, B = 0 and disc = 3, and the root within the interval
        // is s = 0.577.
        const double C = (loSlope + hiSlope) / (w * w) - 2.0 * df / (w * w * w);
        const double B = (3.0 * df / w - 2.0 * loSlope - hiSlope) / w;
        double t = 0.5 * (lo + hi);
        const double disc = B * B - 3.0 * C * loSlope;
        // When the cubic term vanishes or there is no real root, the middle of the interval is
        // used, which also avoids dividing by C.
        if (std::fabs(C * w) >= kTiny && disc >= 0.0) {
            const double root = std::sqrt(disc);
            const double s1 = (-B - root) / (3.0 * C), s2 = (-B + root) / (3.0 * C);
            if (s1 > 0.0 && s1 < w)
                t = lo + s1;
            else if (s2 > 0.0 && s2 < w)
                t = lo + s2;
        }
        if (t < lo + kTiny)
            return moveTo(lo, 1);
        // The callers take the result from loData, so the upper end's data have to be moved there.
        if (t > hi - kTiny) {
            *loData = *hiData;
            return moveTo(hi, 1);
        }
        int r = as_clsp_ray_step(dir, P, srf, 0, &lo, &hi, u0, v0, t, &loSlope, &hiSlope, loData, hiData, &hitHigh);
        if (r == 1 || r == 3)
            return moveTo(lo, r);
        if (r == -2)
            return -2;
        // Halves the interval until its upper end rises again, since the next round's cubic relies
        // on that.
        while (r == -1) {
            r = as_clsp_ray_step(dir, P, srf, 1, &lo, &hi, u0, v0, 0.5, &loSlope, &hiSlope, loData, hiData,
                                 &hitHigh);
            if (r > 0)
                return moveTo(lo, r);
            if (r == -2)
                return -2;
            if (r == -1 && hi - lo < kTiny)
                return moveTo(lo, 1);
        }
    }
    return -1;
}
