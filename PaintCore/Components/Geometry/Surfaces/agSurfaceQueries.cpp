/*
 * Walks the node net of a spline surface to answer yes-or-no and counting questions, without
 * changing the surface. Most public functions are thin: the u and v variants pass direction 0 or 1
 * to one shared helper, and both plane tests end in onPlane. The edge questions share walkEdge,
 * which hands control points to a visitor, and edgePoint, which removes the weight. Tolerances for
 * collapsed edges scale with the stored bounding box when it is valid, so that box influences the
 * answers.
 */
#include "agSurfaceQueries.h"

#include "agBox.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurface.h"
#include "agNetWalk.h"
#include "agSurfaceNormal.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <cmath>

namespace {

// Repeated knots produce no change and so are not counted: with three spans and knots 0, 1, 1, 2
// from node0 on, the answer is 2. A net that ends early gives the changes found so far.
int nonEmptySpans(ag_surface* srf, int d)
{
    if (!srf)
        return 0;
    const int n = AGI_srf_spans(srf, d);
    if (n <= 1)
        return n;
    int changes = 0;
    ag_snode* node = srf->node0;
    for (int k = 0; k < n && node && AGI_snode_next(node, d); ++k, node = AGI_snode_next(node, d))
        if (AGI_snode_knot(AGI_snode_next(node, d), d) != AGI_snode_knot(node, d))
            ++changes;
    return changes;
}

// 1 when `count` nodes from n along `step` (+1 or -1) share n's knot.
bool shares(ag_snode* n, int d, int step, int count)
{
    ag_snode* m = n;
    for (int k = 0; k < count; ++k) {
        m = AGI_snode_step(m, d, step);
        if (!m || AGI_snode_knot(m, d) != AGI_snode_knot(n, d))
            return false;
    }
    return true;
}

// node0 and noden sit at the two ends of the domain and count as one knot each, so m - 1 further
// nodes outwards must repeat their knot. For degree 3 that is two nodes before node0 and two after
// noden.
int clampedEnds(ag_surface* srf, int d)
{
    if (!srf)
        return 0;
    const int m = AGI_srf_degree(srf, d);
    if (m <= 1)
        return 1;
    if (!srf->node0 || !srf->noden)
        return 0;
    return shares(srf->node0, d, -1, m - 1) && shares(srf->noden, d, 1, m - 1) ? 1 : 0;
}

bool validEdge(const ag_surface* srf, int edge)
{
    return srf && edge >= AG_EDGE_VMIN && edge <= AG_EDGE_UMIN;
}

// Whether the pole flags mark the edge as collapsed.
bool flaggedCollapsed(const ag_surface* srf, int edge)
{
    // poleu speaks for the edges at the ends of u, polev for those at the ends of v. In either
    // flag 1 means the start, 2 the end and 3 both.
    const int flag = edge == AG_EDGE_UMAX || edge == AG_EDGE_UMIN ? srf->poleu : srf->polev;
    const bool start = edge == AG_EDGE_VMIN || edge == AG_EDGE_UMIN;
    return flag == 3 || flag == (start ? 1 : 2);
}

// The control points of an edge, walked from the first of its row or column:
// visit(node) answers false to stop.  False when the net ends early.
template <typename Visit>
bool walkEdge(ag_surface* srf, int edge, Visit visit)
{
    // An edge at an end of v runs along u (0), and one at an end of u runs along v (1). The steps
    // below therefore go across the edge, to the last control line.
    const int along = edge == AG_EDGE_VMIN || edge == AG_EDGE_VMAX ? 0 : 1;
    ag_snode* n = srf->node0;
    if (edge == AG_EDGE_VMAX)
        n = AGI_snode_step(n, 1, int(AGI_srf_control_lines(srf, 1)) - 1);
    else if (edge == AG_EDGE_UMAX)
        n = AGI_snode_step(n, 0, int(AGI_srf_control_lines(srf, 0)) - 1);
    const long long count = AGI_srf_control_lines(srf, along);
    for (long long k = 0; k < count; ++k, n = AGI_snode_next(n, along)) {
        if (!n || !n->Pw)
            return false;
        // A visitor that stops early still gives true; false is kept for a missing node or control
        // point. Callers must hold their own finding in captured variables.
        if (!visit(n))
            return true;
    }
    return true;
}

// The edge point's coordinates: homogeneous ones divided by a weight that is
// not 0.
void edgePoint(const ag_surface* srf, const double* Pw, double* P)
{
    const int dim = srf->dim;
    const double w = AGI_srf_homogeneous(srf) && Pw[dim] != 0.0 ? Pw[dim] : 1.0;
    for (int i = 0; i < dim; ++i)
        P[i] = Pw[i] / w;
}

double boxDiagonal(const ag_surface* srf)
{
    // -1 cannot be a real length, so callers test for >= 0 before scaling a tolerance with it.
    return ag_q_box_valid(srf->box) ? ag_v_dist(srf->box->min, srf->box->max, srf->dim) : -1.0;
}

// Every control point within tol of the plane through P with unit normal N.
int onPlane(ag_surface* srf, const double* P, const double* N, double tol, double* distance)
{
    double last = 0.0;
    bool on = true;
    double X[3];
    for (ag_snode* row = srf->node0; row && on; row = row->vnext)
        for (ag_snode* n = row; n && on; n = n->unext) {
            if (!n->Pw || !AGI_srf_real_point(srf, n->Pw, X)) {
                on = false;
                break;
            }
            // On failure this is the distance of the first point found off the plane, as both
            // loops stop there. On success it belongs to the last point visited and is not the
            // largest distance.
            last = std::fabs(ag_v_difdot(X, P, N, 3));
            on = last <= tol;
        }
    if (distance)
        *distance = last;
    return on ? 1 : 0;
}

} // namespace

int ag_n_spu_in_srf(ag_surface* srf)
{
    return nonEmptySpans(srf, 0);
}

int ag_n_spv_in_srf(ag_surface* srf)
{
    return nonEmptySpans(srf, 1);
}

int ag_q_srf_mek_u(ag_surface* srf)
{
    return clampedEnds(srf, 0);
}

int ag_q_srf_mek_v(ag_surface* srf)
{
    return clampedEnds(srf, 1);
}

int ag_srf_mek_mult(ag_surface* srf, int edge)
{
    if (!validEdge(srf, edge) || !srf->node0 || !srf->noden)
        return 0;
    const int d = edge == AG_EDGE_VMIN || edge == AG_EDGE_VMAX ? 1 : 0;
    const bool start = edge == AG_EDGE_VMIN || edge == AG_EDGE_UMIN;
    ag_snode* end = start ? srf->node0 : srf->noden;
    int count = 1;
    // Walks outwards from the domain's end. The count is capped at degree + 1: for degree 3 the
    // loop ends at 4 even if more nodes share the knot.
    for (ag_snode* n = AGI_snode_step(end, d, start ? -1 : 1);
         n && AGI_snode_knot(n, d) == AGI_snode_knot(end, d) && count <= AGI_srf_degree(srf, d);
         n = AGI_snode_step(n, d, start ? -1 : 1))
        ++count;
    return count;
}

int ag_q_srf_sing(ag_surface* srf, int edge)
{
    if (!validEdge(srf, edge))
        return 0;
    if (srf->poleu != 0 || srf->polev != 0)
        return flaggedCollapsed(srf, edge) ? 1 : 0;
    const int degree = edge == AG_EDGE_UMAX || edge == AG_EDGE_UMIN ? srf->mu : srf->mv;
    // Without full multiplicity the surface need not pass through the edge's control points, so
    // their coinciding would prove nothing. The dimension limit protects the three-element arrays
    // below.
    if (ag_srf_mek_mult(srf, edge) < degree || srf->dim < 1 || srf->dim > 3)
        return 0;
    const double diagonal = boxDiagonal(srf);
    // Both choices are squared lengths, to match the squared distance that ag_q_dist2 tests.
    const double tol2 = diagonal >= 0.0 ? diagonal * diagonal * AG_tol_mach : AG_tol_dist2;
    double first[3], P[3];
    bool started = false, collapsed = true;
    const bool walked = walkEdge(srf, edge, [&](ag_snode* n) {
        edgePoint(srf, n->Pw, started ? P : first);
        // Each point is compared with the first, not with its neighbour, so many small steps
        // cannot add up to a long edge that passes as a point.
        if (started && !ag_q_dist2(first, P, srf->dim, tol2))
            collapsed = false;
        started = true;
        return collapsed;
    });
    return walked && collapsed ? 1 : 0;
}

int ag_q_srf_sing_e(ag_surface* srf, int edge)
{
    if (!srf)
        return 0;
    const double diagonal = boxDiagonal(srf);
    return ag_q_srf_sing_eps(srf, edge, diagonal >= 0.0 ? diagonal * AG_tol_mach : AG_tol_dist);
}

int ag_q_srf_sing_eps(ag_surface* srf, int edge, double tol)
{
    if (!validEdge(srf, edge) || srf->dim < 1 || srf->dim > 3)
        return 0;
    // Only an edge flagged as collapsed is turned away here. Flags that concern another edge do
    // not stop the test, unlike in ag_q_srf_sing.
    if ((srf->poleu != 0 || srf->polev != 0) && flaggedCollapsed(srf, edge))
        return 0;
    double before[3], P[3];
    bool started = false, found = false;
    walkEdge(srf, edge, [&](ag_snode* n) {
        // This must come before edgePoint, which would divide by the tiny weight.
        if (AGI_srf_homogeneous(srf) && std::fabs(n->Pw[srf->dim]) <= AG_tol_mach) {
            found = true;
            return false;
        }
        edgePoint(srf, n->Pw, P);
        if (started && ag_q_dist(before, P, srf->dim, tol)) {
            found = true;
            return false;
        }
        ag_V_copy(P, before, srf->dim);
        started = true;
        return true;
    });
    return found ? 1 : 0;
}

int ag_q_srf_plnr(ag_surface* srf, double* P, double* N, double tol)
{
    if (!srf || !P || !N || srf->dim != 3 || ag_q_srf_prc(srf))
        return 0;
    // P and N are written here, before flatness is tested, so they may hold new values even when
    // the answer is 0.
    if (ag_eval_srf_norm_mid(srf, P, N) < 0)
        return 0;
    return onPlane(srf, P, N, tol, nullptr);
}

int ag_q_srf_on_pln(ag_surface* srf, const double* P, const double* N, double tol, double* distance)
{
    if (!srf || !P || !N || srf->dim != 3 || ag_q_srf_prc(srf))
        return 0;
    return onPlane(srf, P, N, tol, distance);
}

int ag_q_pln_prll(ag_surface* srf)
{
    if (!srf || !srf->node0 || !srf->node0->unext || !srf->node0->vnext || !srf->node0->vnext->unext)
        return 0;
    const double* P00 = srf->node0->Pw;
    const double* P10 = srf->node0->unext->Pw;
    const double* P01 = srf->node0->vnext->Pw;
    const double* P11 = srf->node0->vnext->unext->Pw;
    if (!P00 || !P10 || !P01 || !P11)
        return 0;
    const int dim = srf->dim;
    // Squared lengths are compared, so the permitted difference in length shrinks as the sides
    // grow: sides of 10 and 10.001 already differ by about 0.02 here.
    const bool uSides = std::fabs(ag_v_dist2(P10, P00, dim) - ag_v_dist2(P11, P01, dim)) <= AG_tol_dist;
    const bool vSides = std::fabs(ag_v_dist2(P01, P00, dim) - ag_v_dist2(P11, P10, dim)) <= AG_tol_dist;
    return uSides && vSides ? 1 : 0;
}

int ag_q_biBez(ag_surface* srf)
{
    if (!srf || srf->nu != 1 || srf->nv != 1)
        return 0;
    // The type alone settles these cases; only for the remaining types do the end knots decide
    // whether the single span is in Bezier form.
    if (srf->stype == AG_BEZIER01)
        return 1;
    if (srf->stype == AG_POWER || srf->stype == AG_POWER01)
        return 0;
    return ag_q_srf_mek_u(srf) && ag_q_srf_mek_v(srf) ? 1 : 0;
}
