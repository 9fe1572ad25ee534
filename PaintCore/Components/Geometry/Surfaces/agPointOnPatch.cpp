/*
 * Tests a point against one bi-Bezier patch by narrowing down where on it the point could be and
 * then solving for the perpendicular foot. ag_pt_on_sply rejects bad input and points away from
 * the patch's box, builds a subdivision tree for the call and frees it after the descent.
 * ag_pt_on_sply_tree prunes nodes by their slabs and hands flat ones to ag_pt_on_sply_it, which
 * iterates on the whole patch. The descent reports a converged foot whatever its distance, so the
 * comparison with eps comes last.
 */
#include "agPointOnPatch.h"

#include "agBox.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agPatchTree.h"
#include "agPatchRecord.h"
#include "agScalar.h"
#include "agSolve.h"
#include "agSurfaceKnots.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"

#include <cmath>

namespace {

constexpr int kDepthLimit = 16;
constexpr double kFlatEnough = 0.1;
constexpr int kSteps = 10;
// A step that still shrinks by more than this factor goes on below the
// tolerance.
constexpr double kShrink = 4.0;

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double norm1(const double* a)
{
    return std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(a[2]);
}

// Keeps x in range: true when it lay outside.  A foot on the box's edge is
// not clamped, so that a point on a patch's side is found from either patch.
bool keep(double& x, const double* range)
{
    const double kept = ag_fn_rlimit(x, range[0], range[1]);
    const bool moved = kept != x;
    x = kept;
    return moved;
}

// Releases the references a search took on the four children.
struct ChildRefs
{
    // The node must have been split before: the child pointers are followed without a null test.
    explicit ChildRefs(ag_sp2_tree* n) : node(n)
    {
        for (ag_sp2_tree* c : node->child)
            ++c->refs;
    }
    ~ChildRefs()
    {
        for (ag_sp2_tree*& c : node->child) {
            --c->refs;
            // ag_db_sp2_tr nulls the pointer it is given when it frees, so it gets a copy and the
            // parent's slot stays untouched.
            ag_sp2_tree* keep = c;
            ag_db_sp2_tr(&keep);   // attached to the parent: stays
        }
    }
    ChildRefs(const ChildRefs&) = delete;
    ChildRefs& operator=(const ChildRefs&) = delete;
    ag_sp2_tree* node;
};

} // namespace

int ag_pt_on_sply_it(ag_surface* patch, const double* P, double* uv, double* foot, double* dist)
{
    double urange[2] = {0, 0}, vrange[2] = {0, 0};
    ag_dom_def_srf(patch, urange, vrange);
    double u = uv[0], v = uv[1];
    double S[3], Su[3], Sv[3], Suu[3], Suv[3], Svv[3], d[3];
    double* out[] = {S, Su, Sv, Suu, Suv, Svv};
    // Large, so that a first step below the tolerance still gets a second pass.
    double prev = 100000.0;
    bool newton = true, clamped = false, converged = false;
    int pass = 0;
    for (; pass < kSteps; ++pass) {
        if (ag_eval2_n(patch, 1, 2, out, u, v) < 0)
            return -1;
        for (int k = 0; k < 3; ++k)
            d[k] = S[k] - P[k];
        // Newton on half the squared distance: its gradient is (Su.d, Sv.d), and a, b, c are its
        // second derivatives.
        const double a = dot(Su, Su) + dot(Suu, d), b = dot(Su, Sv) + dot(Suv, d), c = dot(Sv, Sv) + dot(Svv, d);
        double step = 0.0, X[2];
        if (ag_slv_2x2(X, a, b, -dot(Su, d), b, c, -dot(Sv, d)) == 1) {
            const double u0 = u, v0 = v;
            u += X[0];
            v += X[1];
            const bool cu = keep(u, urange), cv = keep(v, vrange);
            clamped = cu || cv;
            newton = true;
            // Measured after clamping, so a foot pressed against the edge gives step 0 and the
            // loop can end.
            step = std::fabs(u - u0) + std::fabs(v - v0);
        } else if (patch->poleu != 0 && a != 0.0) {
            // At a pole the tangent along v vanishes, but u still moves.
            const double u0 = u;
            u += -dot(Su, d) / a;
            clamped = keep(u, urange);
            newton = false;
            step = std::fabs(u - u0);
        } else if (patch->polev != 0 && c != 0.0) {
            const double v0 = v;
            v += -dot(Sv, d) / c;
            clamped = keep(v, vrange);
            newton = false;
            step = std::fabs(v - v0);
        } else {
            return -1;
        }
        const double size = norm1(Su) + norm1(Sv);
        // Turns the distance tolerance into a parameter one: with derivative sizes adding up to
        // 20, a step of AG_tol_dist / 20 moves the point by about AG_tol_dist at most. Size 0
        // gives tolerance 0, and the loop then runs on to its step limit.
        const double tol = size > 0.0 ? AG_tol_dist / size : 0.0;
        const bool goOn = step >= tol || kShrink * step < prev;
        prev = step;
        if (!goOn) {
            converged = true;
            ++pass;
            break;
        }
    }
    uv[0] = u;
    uv[1] = v;
    double* first[] = {S, Su, Sv};
    // The last evaluation predates the last step, so point and derivatives are taken again at the
    // final u and v.
    if (ag_eval2_n(patch, 1, 1, first, u, v) < 0)
        return -1;
    double n[3] = {Su[1] * Sv[2] - Su[2] * Sv[1], Su[2] * Sv[0] - Su[0] * Sv[2], Su[0] * Sv[1] - Su[1] * Sv[0]};
    double e[3];
    for (int k = 0; k < 3; ++k) {
        foot[k] = S[k];
        e[k] = P[k] - S[k];
    }
    const double e2 = dot(e, e), ne = dot(n, e);
    *dist = ne < 0.0 ? -std::sqrt(e2) : std::sqrt(e2);
    if (!newton || clamped)
        return 0;
    // By Cauchy-Schwarz the two products are equal just when e is parallel to the normal n. The
    // added tolerance absorbs rounding and admits a P on the patch, where both sides are near 0.
    if (ne * ne + AG_tol_dist2 > e2 * dot(n, n))
        return converged ? 1 : 2;
    return -1;
}

int ag_pt_on_sply_tree(ag_surface* patch, ag_sp2_tree* node, const double* P, int depth, double* uv,
                       double* foot, double eps, double* dist, int* error)
{
    if (depth >= kDepthLimit)
        return -1;
    double a = 0.0, b = 0.0;
    if (!ag_q_pt_on_sp2(node, P, eps, &a, &b))
        return 0;
    // A flat node gives a start; when the steps from it do not converge (the
    // place in the slab can be a poor guess of the parameters, on a rational
    // patch say), its children give closer ones.
    const ag_cake& cake = node->cake;
    if (cake.cone_measure < kFlatEnough) {
        // Linear map from slab to box: umin 0.5, umax 0.75, extent1 2 and a 1 give u = 0.625. A
        // zero extent starts at the low side.
        uv[0] = node->umin + (cake.extent1 > 0.0 ? (node->umax - node->umin) * a / cake.extent1 : 0.0);
        uv[1] = node->vmin + (cake.extent2 > 0.0 ? (node->vmax - node->vmin) * b / cake.extent2 : 0.0);
        if (ag_pt_on_sply_it(patch, P, uv, foot, dist) == 1)
            return 1;
    }
    if (ag_sp2_spl(node) != 0) {
        *error = 1;
        return -1;
    }
    ChildRefs refs(node);
    int found = 0;
    for (ag_sp2_tree* child : node->child) {
        found = ag_pt_on_sply_tree(patch, child, P, depth + 1, uv, foot, eps, dist, error);
        // Any nonzero result ends the scan, -1 from the depth limit or a failed split included.
        if (found != 0)
            break;
    }
    return found;
}

int ag_pt_on_sply(const double* P, ag_biply* patch, ag_pt_sply* result, int* error, double eps)
{
    if (error)
        *error = 0;
    if (!result)
        return 0;
    result->boundary[0].flag = 0;
    result->boundary[1].flag = 0;
    result->on = 0;
    int failed = 0;
    ag_surface* srf = patch ? (patch->Bezh ? patch->Bezh : patch->Bez) : nullptr;
    const bool finite = P && std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(P[2]);
    // The negated comparison refuses a NaN eps along with a negative one.
    if (!srf || srf->dim != 3 || !finite || !(eps >= 0.0)) {
        if (error)
            *error = 1;
        return 0;
    }
    const ag_mmbox* box = ag_box(srf);
    if (!box || !ag_box_pt_eps2(box, P, 3, eps * eps))
        return 0;
    ag_sp2_tree* tree = ag_sp2_tr_init(srf);
    if (!tree) {
        if (error)
            *error = 1;
        return 0;
    }
    const int found = ag_pt_on_sply_tree(srf, tree, P, 0, result->uv, result->foot, eps, &result->dist, &failed);
    ag_db_sp2_tr(&tree);
    if (failed) {
        if (error)
            *error = 1;
        return 0;
    }
    // The slab test bounds P's distance to a node, not to the foot, so the foot's own distance
    // decides here.
    if (found == 1)
        result->on = std::fabs(result->dist) <= eps ? 1 : 0;
    return result->on;
}
