/*
 * Builds a spline whose attached form evaluates a circle exactly, with an ordinary quadratic
 * spline underneath. agCircleSpline makes the plain spline, moves it to the centre and hangs the
 * form on its sub-structure list. The form holds the circle's data, which agCircleEvaluate reads
 * and freeCircle gives back and counts.
 */
#include "agCircleForm.h"

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

namespace {

int sm_freed = 0;

// Releases only the circle's data, not the form record, and gives the same size that
// agCircleSpline allocated.
void freeCircle(ag_prc_bs* form)
{
    ++sm_freed;
    void* data = form->data;
    ag_dal_mem(&data, sizeof(agCircle));
    form->data = nullptr;
}

} // namespace

int agCircleDataFreed()
{
    return sm_freed;
}

int agCircleEvaluate(int nd, ag_spline* bs, double** P, double t)
{
    const ag_prc_bs* form = ag_get_bs_prc(bs);
    if (!form || !form->data)
        return -1;
    const auto* c = static_cast<const agCircle*>(form->data);
    for (int k = 0; k <= nd; ++k) {
        double* X = P[k];
        // A null entry means that this derivative is not wanted.
        if (!X)
            continue;
        // The k-th derivative turns the radius vector by k right angles.
        const double angle = t + k * M_PI / 2;
        for (int i = 0; i < bs->dim; ++i)
            X[i] = 0.0;
        // The centre is constant, so it enters the position only. At t = 0 the first derivative is
        // (0, radius). Two coordinates are written, so dim must be at least 2.
        X[0] = c->radius * std::cos(angle) + (k == 0 ? c->centre[0] : 0.0);
        X[1] = c->radius * std::sin(angle) + (k == 0 ? c->centre[1] : 0.0);
    }
    return 0;
}

ag_spline* agPlainCircleSpline(double radius, double a, double b, int dim, int spans)
{
    std::vector<double> knots{a};
    for (int i = 0; i <= spans; ++i)
        knots.push_back(a + (b - a) * i / spans);
    knots.push_back(b);
    // Quadratic points at the Greville angles of the classical knot vector.
    std::vector<double> points;
    // The outermost knots are added for the averages only. With a = 0, b = 4 and 4 spans, the six
    // angles are 0, 0.5, 1.5, 2.5, 3.5 and 4.
    std::vector<double> all{a};
    all.insert(all.end(), knots.begin(), knots.end());
    all.push_back(b);
    for (int k = 0; k < spans + 2; ++k) {
        const double angle = 0.5 * (all[k + 1] + all[k + 2]);
        for (int i = 0; i < dim; ++i)
            points.push_back(i == 0 ? radius * std::cos(angle) : i == 1 ? radius * std::sin(angle) : 0.0);
    }
    int error = 99;
    ag_spline* bs = ag_bs_array(2, spans, knots.data(), 0, points.data(), dim, 0, &error);
    EXPECT_EQ(error, 0);
    return bs;
}

ag_spline* agCircleSpline(double radius, double a, double b, int dim, int spans, double cx, double cy)
{
    ag_spline* bs = agPlainCircleSpline(radius, a, b, dim, spans);
    if (!bs)
        return nullptr;
    // The spline is not rational, so adding the centre to each control point moves the whole
    // curve.
    for (ag_cnode* n = bs->node0; n; n = n->next) {
        n->Pw[0] += cx;
        n->Pw[1] += cy;
    }
    void* memory = ag_al_mem(sizeof(agCircle));
    auto* circle = new (memory) agCircle{{cx, cy}, radius};
    ag_prc_bs* form = ag_prc_bs_bld(bs, 1, nullptr, circle, agCircleEvaluate, freeCircle, 0.0);
    EXPECT_NE(form, nullptr);
    EXPECT_EQ(ag_sub_str_add(&bs->sub, form, AG_SUB_SPLINE_PRECISE, sizeof(ag_prc_bs), 1), 1);
    return bs;
}
