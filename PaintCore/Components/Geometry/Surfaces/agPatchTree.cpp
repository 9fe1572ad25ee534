#include "agPatchTree.h"

#include "agDispatch.h"
#include "agNetWalk.h"
#include "agSurfaceKnots.h"
#include "agSurfaceQueries.h"
#include "agSurfaceRecords.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Makes a unit; false for a vector of no length.
bool unit(double* a)
{
    const double n = std::sqrt(dot(a, a));
    if (!(n > 0.0))
        return false;
    for (int k = 0; k < 3; ++k)
        a[k] /= n;
    return true;
}

void cross(const double* a, const double* b, double* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// Some unit vector across a.
void across(const double* a, double* c)
{
    const double e[3] = {std::fabs(a[0]) < 0.9 ? 1.0 : 0.0, std::fabs(a[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    cross(a, e, c);
    unit(c);
}

// The control points, divided by their weights, column after column.
std::vector<double> netPoints(const ag_surface* patch)
{
    std::vector<double> points;
    double H[4];
    const ag_snode* column = patch->node0;
    for (int i = 0; i <= patch->mu && column; ++i, column = column->unext) {
        const ag_snode* n = column;
        for (int j = 0; j <= patch->mv && n; ++j, n = n->vnext) {
            AGI_srf_to_hom_point(patch, n->Pw, H);
            const double w = AGI_srf_rational(patch) && H[3] != 0.0 ? H[3] : 1.0;
            for (int k = 0; k < 3; ++k)
                points.push_back(H[k] / w);
        }
    }
    return points;
}

// The node's rectangle and flatness from its sub-patch's net.
void bound(ag_sp2_tree* node)
{
    const ag_surface* patch = node->patch;
    const std::vector<double> p = netPoints(patch);
    const int mu = patch->mu, mv = patch->mv;
    auto at = [&](int i, int j) { return &p[std::size_t(3 * (i * (mv + 1) + j))]; };
    const double* c00 = at(0, 0);
    const double* c10 = at(mu, 0);
    const double* c01 = at(0, mv);
    const double* c11 = at(mu, mv);
    // U along the sides of constant v, V across it in the corners' plane; a
    // side that collapses to a point gives its place to the opposite one.
    double U[3], V[3], N[3];
    for (int k = 0; k < 3; ++k) {
        U[k] = (c10[k] - c00[k]) + (c11[k] - c01[k]);
        V[k] = (c01[k] - c00[k]) + (c11[k] - c10[k]);
    }
    if (!unit(U)) {
        std::copy(V, V + 3, U);
        if (!unit(U))
            U[0] = 1.0, U[1] = U[2] = 0.0;
        across(U, V);
    }
    cross(U, V, N);
    if (!unit(N))
        across(U, N);
    cross(N, U, V);
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    double d[3];
    for (std::size_t q = 0; q < p.size(); q += 3) {
        for (int k = 0; k < 3; ++k)
            d[k] = p[q + std::size_t(k)] - c00[k];
        const double c[3] = {dot(d, U), dot(d, V), dot(d, N)};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    const double mid = (lo[2] + hi[2]) / 2;
    for (int k = 0; k < 3; ++k) {
        node->O[k] = c00[k] + lo[0] * U[k] + lo[1] * V[k] + mid * N[k];
        node->U[k] = U[k];
        node->V[k] = V[k];
        node->N[k] = N[k];
    }
    node->widthU = hi[0] - lo[0];
    node->widthV = hi[1] - lo[1];
    node->thickness = (hi[2] - lo[2]) / 2;

    double stray = 0.0;
    for (int i = 0; i <= mu; ++i)
        for (int j = 0; j <= mv; ++j) {
            const double s = double(i) / mu, t = double(j) / mv;
            const double* P = at(i, j);
            double e = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double b = (1 - s) * (1 - t) * c00[k] + s * (1 - t) * c10[k] + (1 - s) * t * c01[k] +
                                 s * t * c11[k];
                e += (P[k] - b) * (P[k] - b);
            }
            stray = std::max(stray, std::sqrt(e));
        }
    const double size = std::max(node->widthU, node->widthV);
    node->flatness = size > 0.0 ? stray / size : 0.0;
}

ag_sp2_tree* makeNode(ag_surface* patch, ag_sp2_tree* parent)
{
    ag_sp2_tree* node = new (std::nothrow) ag_sp2_tree{};
    if (!node)
        return nullptr;
    node->patch = patch;
    node->parent = parent;
    double urange[2] = {0, 0}, vrange[2] = {0, 0};
    ag_dom_def_srf(patch, urange, vrange);
    node->umin = urange[0];
    node->umax = urange[1];
    node->vmin = vrange[0];
    node->vmax = vrange[1];
    bound(node);
    return node;
}

void freeTree(ag_sp2_tree* node)
{
    for (ag_sp2_tree* c : node->child)
        if (c)
            freeTree(c);
    ag_delete(&node->patch);
    delete node;
}

} // namespace

ag_sp2_tree* ag_sp2_tr_init(ag_surface* patch)
{
    if (!patch || patch->dim != 3 || !ag_q_biBez(patch) || patch->mu < 1 || patch->mv < 1)
        return nullptr;
    ag_surface* copy = ag_srf_copy(patch, nullptr);
    if (!copy)
        return nullptr;
    ag_sp2_tree* root = makeNode(copy, nullptr);
    if (!root)
        ag_delete(&copy);
    return root;
}

int ag_sp2_spl(ag_sp2_tree* node)
{
    if (!node)
        return -1;
    if (node->child[0])
        return 0;
    const double um = (node->umin + node->umax) / 2, vm = (node->vmin + node->vmax) / 2;
    // The copies keep the high parts and the splits receive the low ones.
    ag_surface* part[4] = {};
    bool made = true;
    for (ag_surface*& p : part)
        made = made && (p = ag_srf_copy(node->patch, nullptr)) != nullptr;
    if (made) {
        ag_Bezs_spl_u(part[1], part[0], um);
        ag_Bezs_spl_u(part[3], part[2], um);
        ag_Bezs_spl_v(part[2], part[0], vm);
        ag_Bezs_spl_v(part[3], part[1], vm);
        for (int k = 0; k < 4 && made; ++k) {
            node->child[k] = makeNode(part[k], node);
            made = node->child[k] != nullptr;
            if (made)
                part[k] = nullptr;
        }
    }
    if (made)
        return 0;
    for (int k = 0; k < 4; ++k) {
        ag_delete(&part[k]);
        if (node->child[k])
            freeTree(node->child[k]);
        node->child[k] = nullptr;
    }
    return -1;
}

void ag_db_sp2_tr(ag_sp2_tree** node)
{
    if (!node || !*node || (*node)->refs > 0 || (*node)->parent)
        return;
    freeTree(*node);
    *node = nullptr;
}

int ag_q_pt_on_sp2(const ag_sp2_tree* node, const double* P, double eps, double* a, double* b)
{
    double d[3];
    for (int k = 0; k < 3; ++k)
        d[k] = P[k] - node->O[k];
    const double s = std::clamp(dot(d, node->U), 0.0, node->widthU);
    const double t = std::clamp(dot(d, node->V), 0.0, node->widthV);
    double e2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double e = d[k] - s * node->U[k] - t * node->V[k];
        e2 += e * e;
    }
    const double reach = eps + node->thickness;
    if (!(e2 <= reach * reach))
        return 0;
    if (a)
        *a = s;
    if (b)
        *b = t;
    return 1;
}
