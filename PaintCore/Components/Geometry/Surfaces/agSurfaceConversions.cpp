/*
 * Cuts one knot span out of a B-spline surface as a Bezier patch, and rewrites control nets in
 * place between Bezier and power form and between polynomial, weighted real and homogeneous
 * storage. The span extraction works on a copy of the points, inserting knots until both ends of
 * the span have full multiplicity, and only then writes the patch. The in-place conversions either
 * follow the node links to their null ends or index the net through PatchPoints, which refuses a
 * net with gaps before a point is changed. Wherever points are multiplied or divided by their
 * weight, ratu and ratv change sign with them.
 */
#include "agSurfaceConversions.h"

#include "agBinomial.h"
#include "agBox.h"
#include "agBuild.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agSurfaceProcedural.h"
#include "agScratch.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agNetWalk.h"

#include <algorithm>

namespace {

// A first coordinate with min 1 above max -1 marks the box as invalid. The box and its arrays stay
// allocated, and a surface without them is passed over.
void invalidateBox(ag_surface* srf)
{
    if (srf->box && srf->box->min && srf->box->max) {
        srf->box->min[0] = 1.0;
        srf->box->max[0] = -1.0;
    }
}

// Calls change(Pw) on every control point of the net.
template <typename Change>
void eachPoint(ag_surface* srf, Change change)
{
    // Rows hang together by vnext and the nodes of a row by unext, and both chains must end in
    // null. ag_srf_to_rat counts with this walk and later repeats the same loops itself, so the
    // two must visit the same nodes.
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext)
            if (n->Pw)
                change(n->Pw);
}

// The (mu + 1) by (mv + 1) points of a patch from node0, by index.
class PatchPoints
{
public:
    // Keeps node pointers, not coordinates, row by row: with mu = 3, point (1, 2) is entry 2 * 4 +
    // 1 = 9. The walk stops at the first missing node or Pw and leaves ok() false; at() may be
    // used only when ok() is true.
    explicit PatchPoints(ag_surface* srf) : m_columns(srf->mu + 1), m_nodes(std::size_t(m_columns * (srf->mv + 1)))
    {
        m_ok = m_nodes.ok() && srf->mu >= 1 && srf->mv >= 1;
        ag_snode* row = srf->node0;
        for (int j = 0; m_ok && j <= srf->mv; ++j, row = row ? row->vnext : nullptr) {
            ag_snode* n = row;
            for (int i = 0; m_ok && i <= srf->mu; ++i, n = n ? n->unext : nullptr) {
                m_ok = n && n->Pw;
                if (m_ok)
                    m_nodes.data()[j * m_columns + i] = n;
            }
        }
    }
    bool ok() const { return m_ok; }
    double* at(int i, int j) { return m_nodes.data()[j * m_columns + i]->Pw; }

private:
    // Must stay declared before m_nodes, whose initialiser reads it: members are initialised in
    // declaration order.
    int m_columns;
    agScratch<ag_snode*, 81> m_nodes;
    bool m_ok;
};

// Inserts the knot x = T[p] (the span's end) `times` times into one line of
// p + 1 points (stride between points, size values each) over the knot window
// T[0 .. 2p - 1] of its span, T[p - 1] and T[p] the span's ends; the window is
// updated with each insertion.  Boehm's rule: each point becomes a blend of
// itself and its neighbour towards the start.
void insertAtEnd(double* P, int stride, int size, double* T, int p, int times)
{
    // Example with p = 2, T = {-1, 0, 1, 2} and one insertion of x = 1: for i = 2, a = (1 - 0) /
    // (2 - 0) = 0.5, so the last point becomes the midpoint of the last two; for i = 1, a = (1 +
    // 1) / (1 + 1) = 1 and that point stays. The window ends as {-1, 0, 1, 1}.
    const double x = T[p];
    for (int k = 0; k < times; ++k) {
        // Runs downwards because each point is blended with its lower neighbour's value from
        // before this insertion; going upwards would read a point already blended.
        for (int i = p; i >= 1; --i) {
            const double den = T[i + p - 1] - T[i - 1];
            // A knot interval of zero length leaves the point as it is instead of dividing by
            // zero.
            const double a = den == 0.0 ? 1.0 : (x - T[i - 1]) / den;
            double* A = P + i * stride;
            const double* B = A - stride;
            for (int c = 0; c < size; ++c)
                A[c] = a * A[c] + (1.0 - a) * B[c];
        }
        // Makes room for the new copy of x after T[p]; the last knot drops out, so the window
        // keeps its 2p entries and T[p] is still x for the next round.
        for (int j = 2 * p - 1; j > p; --j)
            T[j] = T[j - 1];
    }
}

// The same at the span's start, by the mirror image of the line and window.
void insertAtStart(double* P, int stride, int size, double* T, int p, int times)
{
    if (times <= 0)
        return;
    // Swapping i with p - i over half the line reverses its p + 1 points; for even p the middle
    // point stays where it is.
    for (int i = 0; i < (p + 1) / 2; ++i)
        for (int c = 0; c < size; ++c)
            std::swap(P[i * stride + c], P[(p - i) * stride + c]);
    double R[2 * AG_MAX_DEGREE];
    // Reversing alone would make the knots descend, so they are negated too. The span's start T[p
    // - 1] lands, negated, in R[p], which is where insertAtEnd looks for its knot.
    for (int j = 0; j < 2 * p; ++j)
        R[j] = -T[2 * p - 1 - j];
    insertAtEnd(P, stride, size, R, p, times);
    for (int j = 0; j < 2 * p; ++j)
        T[j] = -R[2 * p - 1 - j];
    for (int i = 0; i < (p + 1) / 2; ++i)
        for (int c = 0; c < size; ++c)
            std::swap(P[i * stride + c], P[(p - i) * stride + c]);
}

// The patch's pole flag in one direction from the surface's.
int patchPole(int flag, bool first, bool last, int spans)
{
    // Bit-like values: 1 is the start edge, 2 the end edge, 3 both. A surface with flag 3 and four
    // spans gives 1 for its first patch, 2 for its last and 0 for the two between.
    switch (flag) {
    case 3: return spans == 1 ? 3 : first ? 1 : last ? 2 : 0;
    case 2: return last ? 2 : 0;
    case 1: return first ? 1 : 0;
    default: return 0;
    }
}

} // namespace

ag_surface* ag_srf_sp_to_Bez(ag_surface* srf, ag_surface* patch, int* error)
{
    int local = 0;
    if (!error)
        error = &local;
    *error = 1;
    if (!srf || srf->dim < 1 || AGI_srf_point_size(srf) > AG_MAX_DIM || srf->mu < 1 || srf->mv < 1 ||
        srf->mu > AG_MAX_DEGREE || srf->mv > AG_MAX_DEGREE || !srf->node0 || !srf->noden)
        return nullptr;
    ag_snode* p = srf->node;
    if (!p || !p->unext || !p->vnext || !p->u || !p->v || !p->unext->u || !p->vnext->v)
        return nullptr;
    *error = 0;
    // Knots are compared by address, not by value: nodes that share one knot point to the same
    // double, so equal pointers mean a span of no length. The error is already 0 here, which is
    // how an empty span differs from bad input.
    if (p->u == p->unext->u || p->v == p->vnext->v)
        return nullptr;
    const int mu = srf->mu, mv = srf->mv, size = AGI_srf_point_size(srf);

    // The knot windows around the span, and the insertions each end needs.
    double U[2 * AG_MAX_DEGREE], V[2 * AG_MAX_DEGREE];
    int rightU = 0, leftU = 0, rightV = 0, leftV = 0;
    // Starts mu - 1 nodes before p, so that U[mu - 1] is the span's start and U[mu] its end, as
    // insertAtEnd and insertAtStart expect.
    ag_snode* n = AGI_snode_step(p, 0, 1 - mu);
    for (int k = 0; k < 2 * mu; ++k, n = n ? n->unext : nullptr) {
        if (!n || !n->u) {
            *error = 1;
            return nullptr;
        }
        U[k] = *n->u;
        // Each knot of the upper half that is not the span's end knot is one copy still lacking
        // there. With mu = 3 and simple knots 0 to 5 around the span [2, 3], knots 4 and 5 give
        // rightU = 2, and knots 0 and 1 give leftU = 2.
        if (k >= mu && n->u != p->unext->u)
            ++rightU;
        if (k < mu && n->u != p->u)
            ++leftU;
    }
    n = AGI_snode_step(p, 1, 1 - mv);
    for (int k = 0; k < 2 * mv; ++k, n = n ? n->vnext : nullptr) {
        if (!n || !n->v) {
            *error = 1;
            return nullptr;
        }
        V[k] = *n->v;
        if (k >= mv && n->v != p->vnext->v)
            ++rightV;
        if (k < mv && n->v != p->v)
            ++leftV;
    }

    // The span's points, homogeneous for real-coordinate storage.
    const int kind = srf->ratu == 1 || srf->ratv == 1 ? 1 : (AGI_srf_homogeneous(srf) ? -1 : 0);
    agScratch<double, 16 * 16 * 4> grid(std::size_t((mu + 1) * (mv + 1) * size));
    if (!grid.ok()) {
        *error = 1;
        return nullptr;
    }
    const int rowStride = (mu + 1) * size;
    ag_snode* row = p;
    // The points start at p itself, unlike the knot windows, which reach back before it.
    for (int j = 0; j <= mv; ++j, row = row ? row->vnext : nullptr) {
        ag_snode* c = row;
        for (int i = 0; i <= mu; ++i, c = c ? c->unext : nullptr) {
            if (!c || !c->Pw) {
                *error = 1;
                return nullptr;
            }
            // Blending is linear only in homogeneous coordinates; blending real coordinates and
            // weights separately would change the shape of a rational surface.
            AGI_srf_to_hom_point(srf, c->Pw, grid.data() + j * rowStride + i * size);
        }
    }
    // Every line needs its own copy of the window, because the insertions alter it. The two calls
    // share that copy on purpose: the start is refined against the knots that the end insertions
    // have already produced.
    for (int j = 0; j <= mv; ++j) {
        double T[2 * AG_MAX_DEGREE];
        std::copy(U, U + 2 * mu, T);
        insertAtEnd(grid.data() + j * rowStride, size, size, T, mu, rightU);
        insertAtStart(grid.data() + j * rowStride, size, size, T, mu, leftU);
    }
    // The v pass works on the results of the u pass, with neighbouring points of a line now a
    // whole row apart.
    for (int i = 0; i <= mu; ++i) {
        double T[2 * AG_MAX_DEGREE];
        std::copy(V, V + 2 * mv, T);
        insertAtEnd(grid.data() + i * size, rowStride, size, T, mv, rightV);
        insertAtStart(grid.data() + i * size, rowStride, size, T, mv, leftV);
    }

    // The grid is homogeneous whatever the source was, so flag 1 becomes -1 for now; the
    // ag_srf_to_real call near the end relies on that to restore real coordinates.
    const int ratu = srf->ratu == 1 ? -1 : srf->ratu, ratv = srf->ratv == 1 ? -1 : srf->ratv;
    // One span of several does not inherit the form of the whole direction, so it gets 0.
    const int formu = srf->nu <= 1 ? srf->formu : 0, formv = srf->nv <= 1 ? srf->formv : 0;
    const bool made = !patch;
    if (made) {
        patch = ag_bld_srf_Bez(srf->dim, srf->stype, mu, mv, ratu, ratv, formu, formv);
        if (!patch) {
            *error = 1;
            return nullptr;
        }
    } else {
        // A reused patch is overwritten from here on, so a later failure leaves it altered. It
        // remains the caller's, which is why the failure paths delete only a patch made here.
        patch->dim = srf->dim;
        patch->stype = srf->stype;
        patch->ratu = ratu;
        patch->ratv = ratv;
        patch->formu = formu;
        patch->formv = formv;
    }
    // Again by knot address: the span is first when it shares node0's knot, and last when it
    // starts at the knot just before noden.
    const bool firstU = p->u == srf->node0->u, lastU = srf->noden->uprev && p->u == srf->noden->uprev->u;
    const bool firstV = p->v == srf->node0->v, lastV = srf->noden->vprev && p->v == srf->noden->vprev->v;
    patch->poleu = patchPole(srf->poleu, firstU, lastU, srf->nu);
    patch->polev = patchPole(srf->polev, firstV, lastV, srf->nv);
    PatchPoints points(patch);
    if (!points.ok() || !patch->node0->u || !patch->noden->u || !patch->node0->v || !patch->noden->v) {
        if (made)
            ag_delete(&patch);
        *error = 1;
        return nullptr;
    }
    *patch->node0->u = *p->u;
    *patch->noden->u = *p->unext->u;
    *patch->node0->v = *p->v;
    *patch->noden->v = *p->vnext->v;
    for (int j = 0; j <= mv; ++j)
        for (int i = 0; i <= mu; ++i)
            std::copy(grid.data() + j * rowStride + i * size, grid.data() + j * rowStride + (i + 1) * size,
                      points.at(i, j));
    // The current span of the patch is its only one, so the patch can itself be passed to this
    // function as the source.
    patch->node = patch->node0;

    if (ag_q_srf_prc(srf) && ag_srf_copy_prc(srf, patch, 1) != 0) {
        if (made)
            ag_delete(&patch);
        *error = 2;
        return nullptr;
    }
    if (kind == 1)
        ag_srf_to_real(patch);
    // A reused patch still holds the box of the span it held before.
    invalidateBox(patch);
    return patch;
}

void ag_srf_to_real(ag_surface* srf)
{
    if (!srf || !AGI_srf_homogeneous(srf))
        return;
    srf->ratu = -srf->ratu;
    srf->ratv = -srf->ratv;
    const int dim = srf->dim;
    eachPoint(srf, [dim](double* Pw) {
        // For dim 3, (4, 6, 2, 2) becomes (2, 3, 1, 2): the weight itself is kept. Weight 0 is
        // skipped because it cannot be divided by.
        const double w = Pw[dim];
        if (w != 0.0 && w != 1.0)
            for (int i = 0; i < dim; ++i)
                Pw[i] /= w;
    });
    invalidateBox(srf);
}

void ag_srf_to_hom(ag_surface* srf)
{
    if (!srf)
        return;
    if (srf->ratu == 1 || srf->ratv == 1) {
        srf->ratu = -srf->ratu;
        srf->ratv = -srf->ratv;
        const int dim = srf->dim;
        eachPoint(srf, [dim](double* Pw) {
            const double w = Pw[dim];
            if (w != 1.0)
                for (int i = 0; i < dim; ++i)
                    Pw[i] *= w;
        });
    }
    // Done even when no coordinate changed, whereas ag_srf_to_real returns early and leaves the
    // box alone.
    invalidateBox(srf);
}

int ag_srf_to_rat(ag_surface* srf)
{
    // A surface that is already rational counts as success and is left untouched; a null surface
    // or a dim below 1 gives -1.
    if (!srf || srf->ratu != 0 || srf->ratv != 0 || srf->dim < 1)
        return srf && (srf->ratu != 0 || srf->ratv != 0) ? 0 : -1;
    const int dim = srf->dim;
    long long count = 0;
    eachPoint(srf, [&](double*) { ++count; });
    // Every new array first, so that a refusal leaves the surface as it was.
    agScratch<double*, 256> fresh(static_cast<std::size_t>(count));
    if (!fresh.ok())
        return -1;
    long long made = 0;
    for (; made < count; ++made)
        if (!(fresh.data()[made] = ag_al_dbl(dim + 1)))
            break;
    if (made < count) {
        // Only the first `made` entries hold arrays, so the clean-up stops there.
        for (long long k = 0; k < made; ++k)
            ag_dal_dbl(&fresh.data()[k], dim + 1);
        return -1;
    }
    long long k = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext)
            if (n->Pw) {
                double* Pw = fresh.data()[k++];
                std::copy(n->Pw, n->Pw + dim, Pw);
                Pw[dim] = 1.0;
                // The old array is released with its own length, dim, not the dim + 1 of its
                // replacement, and only after its coordinates have been copied.
                ag_dal_dbl(&n->Pw, dim);
                n->Pw = Pw;
            }
    srf->ratu = srf->ratv = 1;
    invalidateBox(srf);
    return 0;
}

ag_surface* ag_srf_Bez_to_pow(ag_surface* patch)
{
    if (!patch)
        return nullptr;
    PatchPoints P(patch);
    if (!P.ok())
        return nullptr;
    const int mu = patch->mu, mv = patch->mv, dim = patch->dim, size = AGI_srf_point_size(patch);
    patch->stype = patch->stype == AG_BEZIER01 ? AG_POWER01 : AG_POWER;
    if (AGI_srf_rational(patch) && !AGI_srf_homogeneous(patch)) {
        for (int j = 0; j <= mv; ++j)
            for (int i = 0; i <= mu; ++i)
                for (int c = 0; c < dim; ++c)
                    P.at(i, j)[c] *= P.at(i, j)[dim];
        // The power-form users read homogeneous coefficients.
        patch->ratu = -patch->ratu;
        patch->ratv = -patch->ratv;
    }
    // Repeated differences, taken from the top down so that each step subtracts a value of the
    // previous round. The points 1, 3, 4 become 1, 2, 1 and then 1, 2, -1; the binomials 1, 2, 1
    // below turn them into 1 + 4s - s^2, which is 4 at s = 1.
    for (int j = 0; j <= mv; ++j)
        for (int i = 0; i < mu; ++i)
            for (int k = mu; k > i; --k)
                for (int c = 0; c < size; ++c)
                    P.at(k, j)[c] -= P.at(k - 1, j)[c];
    for (int i = 0; i <= mu; ++i)
        for (int j = 0; j < mv; ++j)
            for (int k = mv; k > j; --k)
                for (int c = 0; c < size; ++c)
                    P.at(i, k)[c] -= P.at(i, k - 1)[c];
    for (int j = 0; j <= mv; ++j)
        for (int i = 0; i <= mu; ++i)
            for (int c = 0; c < size; ++c)
                P.at(i, j)[c] *= ag_binom(mu, i) * ag_binom(mv, j);
    invalidateBox(patch);
    return patch;
}

int ag_srf_pow_to_Bez(ag_surface* patch)
{
    if (!patch)
        return -1;
    PatchPoints P(patch);
    if (!P.ok())
        return -1;
    const int mu = patch->mu, mv = patch->mv, size = AGI_srf_point_size(patch);
    // Row i of the Bezier net is sum over j <= i of binom(i, j) / binom(n, j)
    // times the power row j; going down from the top keeps the rows below i as
    // they were.
    for (int i = mv; i >= 0; --i)
        for (int u = 0; u <= mu; ++u) {
            // The row's own term comes first, since binom(i, i) is 1. For the coefficients 1, 4,
            // -1: row 2 is -1 + 4 + 1 = 4, row 1 is 4 / 2 + 1 = 3 and row 0 stays 1.
            double* A = P.at(u, i);
            for (int c = 0; c < size; ++c)
                A[c] /= ag_binom(mv, i);
            for (int j = 0; j < i; ++j)
                for (int c = 0; c < size; ++c)
                    A[c] += ag_binom(i, j) / ag_binom(mv, j) * P.at(u, j)[c];
        }
    // The same sum in the u direction, applied to the net that the v pass has finished.
    for (int i = mu; i >= 0; --i)
        for (int v = 0; v <= mv; ++v) {
            double* A = P.at(i, v);
            for (int c = 0; c < size; ++c)
                A[c] /= ag_binom(mu, i);
            for (int j = 0; j < i; ++j)
                for (int c = 0; c < size; ++c)
                    A[c] += ag_binom(i, j) / ag_binom(mu, j) * P.at(j, v)[c];
        }
    patch->stype = AG_BEZIER;
    return 0;
}
