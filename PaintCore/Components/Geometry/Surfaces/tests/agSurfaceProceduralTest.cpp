// Procedural surfaces: a sphere patch whose points come from an analytic
// evaluator of the test's own, reached through evaluation, iso-curves, boxes,
// slabs, poles, copies, span patches and splits.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);
constexpr double kTol = 1e-12;

// The user's data of a sphere definition, and how often a definition freed it.
struct SphereData
{
    double radius;
};
int sm_destroyed = 0;

// D^(i, j) of R (cos v cos u, cos v sin u, sin v).
void sphereDerivative(double R, int i, int j, double u, double v, double* P)
{
    const double cv = std::cos(v + j * kPi / 2), sv = std::sin(v + j * kPi / 2);
    P[0] = R * cv * std::cos(u + i * kPi / 2);
    P[1] = R * cv * std::sin(u + i * kPi / 2);
    P[2] = i == 0 ? R * sv : 0.0;
}

ag_srf_prc* definitionOf(ag_surface* srf)
{
    return static_cast<ag_srf_prc*>(ag_sub_str_get(&srf->sub_str, AG_SUB_SURFACE_PRECISE));
}

int evalSphere(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v)
{
    const double R = static_cast<const SphereData*>(definitionOf(srf)->data1)->radius;
    const int m = std::max(nu, nv);
    ag_spnode* column = grid;
    for (int j = 0; j <= nv && column; ++j, column = column->vnext) {
        ag_spnode* n = column;
        for (int i = 0; i <= nu && n; ++i, n = n->unext)
            if (i + j <= m && n->P)
                sphereDerivative(R, i, j, u, v, n->P);
    }
    return 0;
}

void destroySphere(ag_srf_prc** record)
{
    ++sm_destroyed;
    delete static_cast<SphereData*>((*record)->data1);
    (*record)->data1 = nullptr;
}

// A bicubic net over [u0, u1] x [v0, v1] (spansU spans along u) carrying the
// sphere of radius R; its net points lie on the sphere at the knots' grid but
// say nothing more of it.
ag_surface* spherePatch(double u0, double u1, double v0, double v1, double R = 1.5, int spansU = 1)
{
    agSurfaceData s;
    s.mu = s.mv = 3;
    s.u = {u0, u0, u0};
    for (int k = 1; k < spansU; ++k)
        s.u.push_back(u0 + (u1 - u0) * k / spansU);
    s.u.insert(s.u.end(), {u1, u1, u1});
    s.v = {v0, v0, v0, v1, v1, v1};
    s.points.assign(std::size_t(s.columns() * s.rows() * 3), 0.0);
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i)
            sphereDerivative(R, 0, 0, u0 + (u1 - u0) * i / (s.columns() - 1), v0 + (v1 - v0) * j / (s.rows() - 1),
                             s.point(i, j));
    ag_surface* srf = agMakeSurface(s);
    void* memory = ag_al_mem(sizeof(ag_srf_prc));
    auto* record = new (memory) ag_srf_prc{};
    record->owner = srf;
    record->data1 = new SphereData{R};
    record->data2 = record;
    record->ops.eval = evalSphere;
    record->ops.destroy = destroySphere;
    EXPECT_EQ(ag_sub_str_add(&srf->sub_str, record, AG_SUB_SURFACE_PRECISE, sizeof(ag_srf_prc), 1), 1);
    ag_boxdel(srf);
    return srf;
}

void expectSphere(const double* got, double R, int i, int j, double u, double v, const std::string& what,
                  double tol = kTol)
{
    double want[3];
    sphereDerivative(R, i, j, u, v, want);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], tol) << what << " (" << i << ", " << j << ") coordinate " << k;
}

TEST(agSurfaceProcedural, EvaluationAndIsoCurvesComeFromTheEvaluator)
{
    ag_surface* srf = spherePatch(0.0, kPi / 2, -kPi / 2, kPi / 2);
    ASSERT_EQ(ag_q_srf_prc(srf), 1);
    double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
    ag_spnode S, Su, Sv, Suu, Suv, Svv;
    ag_set_sp2(&S, &Su, &Sv, &Suu, &Suv, &Svv, P, Pu, Pv, Puu, Puv, Pvv);
    ASSERT_GE(ag_eval_srf(2, 2, srf, &S, 0.3, 0.2), 0);
    const struct
    {
        const double* got;
        int i, j;
    } grid[] = {{P, 0, 0}, {Pu, 1, 0}, {Pv, 0, 1}, {Puu, 2, 0}, {Puv, 1, 1}, {Pvv, 0, 2}};
    for (const auto& g : grid)
        expectSphere(g.got, 1.5, g.i, g.j, 0.3, 0.2, "the grid");

    // Iso-curves at a fixed u and a fixed v evaluate the surface along them.
    for (int fixedV = 0; fixedV <= 1; ++fixedV) {
        const std::string name = fixedV ? "fixed v" : "fixed u";
        ag_spline* bs = ag_srf_prc_bs(srf, nullptr, fixedV, 0.4);
        ASSERT_NE(bs, nullptr) << name;
        EXPECT_EQ(ag_q_bs_prc(bs), 1) << name;
        for (double t : {0.1, 0.7}) {
            double C[3], D[3];
            ASSERT_GE(ag_eval_bs_1(bs, C, D, t), 0) << name;
            const double u = fixedV ? t : 0.4, v = fixedV ? 0.4 : t;
            expectSphere(C, 1.5, 0, 0, u, v, name);
            expectSphere(D, 1.5, fixedV, 1 - fixedV, u, v, name + ": tangent");
        }
        // Its end points lie on the surface.
        for (const ag_cnode* n : {bs->node0, bs->noden}) {
            const double u = fixedV ? *n->t : 0.4, v = fixedV ? 0.4 : *n->t;
            expectSphere(n->Pw, 1.5, 0, 0, u, v, name + ": end point");
        }
        ag_delete(&bs);
    }

    // The boundary curves of the span code are the surface's own iso-curves.
    for (int side = 0; side <= 1; ++side) {
        ag_spline* bez = ag_bs_Bez_ukn(side, srf, nullptr);
        ASSERT_NE(bez, nullptr) << "side " << side;
        double C[3];
        ASSERT_GE(ag_eval_bs_0(bez, C, 0.2), 0);
        expectSphere(C, 1.5, 0, 0, side ? kPi / 2 : 0.0, 0.2, "the boundary at side " + std::to_string(side));
        ag_Bez_ret(&bez);
    }

    // A spline without an iso definition is not evaluated.
    ag_spline* plain = ag_bs_srf_u(srf, nullptr, 0.4);
    ASSERT_NE(plain, nullptr);
    double out[3];
    double* list[1] = {out};
    EXPECT_EQ(ag_srf_prc_bs_ev(0, plain, list, 0.1), 2);
    ag_delete(&plain);
    ag_delete(&srf);
}

TEST(agSurfaceProcedural, SampledBoxesHoldThePatch)
{
    struct Case
    {
        const char* name;
        double u0, u1, v0, v1;
        int spansU;
    };
    const Case cases[] = {
        {"a quarter sphere", 0.0, kPi / 2, -kPi / 2, kPi / 2, 1},
        {"a nearly flat patch", 0.0, 0.01, -0.005, 0.005, 1},
        {"two spans along u", 0.0, kPi, -0.5, 0.5, 2},
    };
    for (const Case& c : cases) {
        ag_surface* srf = spherePatch(c.u0, c.u1, c.v0, c.v1, 1.5, c.spansU);
        double lo[3], hi[3];
        ag_mmbox box{lo, hi};
        ASSERT_EQ(ag_srf_box_prc(srf, 0, &box), 0) << c.name;
        double slo[3] = {1e300, 1e300, 1e300}, shi[3] = {-1e300, -1e300, -1e300};
        for (int a = 0; a <= 60; ++a)
            for (int b = 0; b <= 60; ++b) {
                double P[3];
                sphereDerivative(1.5, 0, 0, c.u0 + (c.u1 - c.u0) * a / 60, c.v0 + (c.v1 - c.v0) * b / 60, P);
                for (int k = 0; k < 3; ++k) {
                    slo[k] = std::min(slo[k], P[k]);
                    shi[k] = std::max(shi[k], P[k]);
                }
            }
        // Every side lies beyond the sample by at least a tenth of AG_tol_dist.
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(lo[k], slo[k] - 0.1 * AG_tol_dist) << c.name << ", coordinate " << k;
            EXPECT_GE(hi[k], shi[k] + 0.1 * AG_tol_dist) << c.name << ", coordinate " << k;
        }
        // The surface's own box is the sampled one.
        const ag_mmbox* kept = ag_box(srf);
        ASSERT_NE(kept, nullptr);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(kept->min[k], lo[k]) << c.name;
            EXPECT_DOUBLE_EQ(kept->max[k], hi[k]) << c.name;
        }
        ag_delete(&srf);
    }

    // Mode 1 bounds the span at the node only: the first of two half circles
    // along u stays on the side y >= 0.
    ag_surface* srf = spherePatch(0.0, 2 * kPi, -0.5, 0.5, 1.5, 2);
    srf->node = srf->node0;
    double lo[3], hi[3];
    ag_mmbox box{lo, hi};
    ASSERT_EQ(ag_srf_box_prc(srf, 1, &box), 0);
    EXPECT_GT(lo[1], -1e-3);
    EXPECT_LT(hi[0], 1.5 + 1e-3);
    EXPECT_LT(lo[0], -1.5 * std::cos(0.5) + 1e-3);
    ag_delete(&srf);
}

TEST(agSurfaceProcedural, PolesFoundBySampling)
{
    struct Case
    {
        const char* name;
        double v0, v1;
        int polev;
    };
    const Case cases[] = {
        {"both v edges poles", -kPi / 2, kPi / 2, 3},
        {"the upper v edge a pole", 0.0, kPi / 2, 2},
        {"the lower v edge a pole", -kPi / 2, 0.0, 1},
        {"no pole", -0.5, 0.5, 0},
    };
    for (const Case& c : cases) {
        ag_surface* srf = spherePatch(0.0, kPi / 2, c.v0, c.v1);
        srf->poleu = srf->polev = 7;
        ag_set_pole_prc(srf);
        EXPECT_EQ(srf->polev, c.polev) << c.name;
        EXPECT_EQ(srf->poleu, 0) << c.name;
        ag_delete(&srf);
    }
}

// The oblique coordinates of X in the slab, as ag_cake.h defines them, from
// vectors written out here.
void oblique(const ag_cake& cake, const double* X, double* abc)
{
    auto cross = [](const double* a, const double* b, double* r) {
        r[0] = a[1] * b[2] - a[2] * b[1];
        r[1] = a[2] * b[0] - a[0] * b[2];
        r[2] = a[0] * b[1] - a[1] * b[0];
    };
    auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    double n2[3], n1[3], d[3] = {X[0] - cake.origin[0], X[1] - cake.origin[1], X[2] - cake.origin[2]};
    cross(cake.normal, cake.axis2, n2);
    cross(cake.normal, cake.axis1, n1);
    abc[0] = dot(n2, d) / dot(n2, cake.axis1);
    abc[1] = dot(n1, d) / dot(n1, cake.axis2);
    abc[2] = dot(cake.normal, d);
}

TEST(agSurfaceProcedural, SlabsBySampling)
{
    // The normal of the quarter sphere turns by far more than 30 degrees; the
    // small patch's by little, the largest turn being at its corners.
    struct Case
    {
        const char* name;
        double u0, u1, v0, v1;
        bool steep;
    };
    const Case cases[] = {
        {"a quarter sphere", 0.0, kPi / 2, -kPi / 4, kPi / 4, true},
        {"a small patch", 0.0, 0.2, -0.1, 0.1, false},
    };
    for (const Case& c : cases) {
        ag_surface* srf = spherePatch(c.u0, c.u1, c.v0, c.v1);
        ag_cake cake;
        ASSERT_EQ(ag_cake_Bez(srf, &cake), 0) << c.name;
        double middle[3], corner[3];
        sphereDerivative(1.0, 0, 0, 0.5 * (c.u0 + c.u1), 0.5 * (c.v0 + c.v1), middle);
        sphereDerivative(1.0, 0, 0, c.u0, c.v0, corner);
        const double cosine = middle[0] * corner[0] + middle[1] * corner[1] + middle[2] * corner[2];
        if (c.steep) {
            EXPECT_EQ(cake.cone_measure, 1.0) << c.name;
        } else {
            // The sampled squared sine, widened by at most the sampling's settling.
            EXPECT_GE(cake.cone_measure, 1.0 - cosine * cosine - kTol) << c.name;
            EXPECT_LE(cake.cone_measure, 1.0 - cosine * cosine + 2e-3) << c.name;
        }
        for (int a = 0; a <= 50; ++a)
            for (int b = 0; b <= 50; ++b) {
                double P[3], abc[3];
                sphereDerivative(1.5, 0, 0, c.u0 + (c.u1 - c.u0) * a / 50, c.v0 + (c.v1 - c.v0) * b / 50, P);
                oblique(cake, P, abc);
                ASSERT_GE(abc[0], -1e-12) << c.name;
                ASSERT_LE(abc[0], cake.extent1 + 1e-12) << c.name;
                ASSERT_GE(abc[1], -1e-12) << c.name;
                ASSERT_LE(abc[1], cake.extent2 + 1e-12) << c.name;
                ASSERT_LE(std::fabs(abc[2]), cake.half_thickness + 1e-12) << c.name;
            }
        ag_delete(&srf);
    }

    // Centred on a pole the patch has no tangent frame at its middle.
    ag_surface* srf = spherePatch(0.0, 0.2, kPi / 2 - 0.1, kPi / 2 + 0.1);
    ag_cake cake;
    EXPECT_EQ(ag_cake_prc_Bez(srf, &cake), 2);
    ag_delete(&srf);
}

TEST(agSurfaceProcedural, CopiesShareTheUsersDataUntilTheLastIsReleased)
{
    sm_destroyed = 0;
    agCountingHooks hooks;
    {
        // A definition alone frees its data when released.
        ag_surface* srf = spherePatch(0.0, 1.0, -0.5, 0.5);
        ag_delete(&srf);
        EXPECT_EQ(sm_destroyed, 1);
    }
    sm_destroyed = 0;
    ag_surface* original = spherePatch(0.0, 1.0, -0.5, 0.5);
    ag_surface* first = ag_srf_copy(original, nullptr);
    ag_surface* second = ag_srf_copy(original, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ag_srf_prc* a = definitionOf(first);
    ag_srf_prc* b = definitionOf(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->owner, first);
    EXPECT_EQ(a->data1, definitionOf(original)->data1);
    // Each has a table of its own.
    a->ops.box = [](ag_surface*, int, ag_mmbox*) { return 7; };
    EXPECT_EQ(b->ops.box, nullptr);
    EXPECT_EQ(definitionOf(original)->ops.box, nullptr);
    a->ops.box = nullptr;

    ag_delete(&first);
    EXPECT_EQ(sm_destroyed, 0) << "a copy released while others hold the data";
    ag_delete(&original);
    EXPECT_EQ(sm_destroyed, 0) << "the original released before a copy";
    double P[3];
    ASSERT_GE(ag_eval_srf_0(second, P, 0.3, 0.1), 0);
    expectSphere(P, 1.5, 0, 0, 0.3, 0.1, "the last copy, alone");
    ag_delete(&second);
    EXPECT_EQ(sm_destroyed, 1) << "with the last of them";
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST(agSurfaceProcedural, SpanPatchesAndSplits)
{
    ag_surface* srf = spherePatch(0.0, kPi, -kPi / 2, kPi / 2, 1.5, 2);
    srf->stype = AG_SRF_SPHERE;
    EXPECT_EQ(ag_get_srf_type(srf), 0) << "a stored analytic code on a procedural surface";

    // The second span as a patch of its own carries the definition.
    srf->node = srf->node0;
    while (srf->node->unext && *srf->node->u < kPi / 2)
        srf->node = srf->node->unext;
    int error = 1;
    ag_surface* patch = ag_srf_sp_to_Bez(srf, nullptr, &error);
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(ag_q_srf_prc(patch), 1);
    double P[3];
    ASSERT_GE(ag_eval_srf_0(patch, P, 2.0, 0.3), 0);
    expectSphere(P, 1.5, 0, 0, 2.0, 0.3, "the span's patch");

    // Split at v = 0: the net of each half is moved onto the surface at its
    // knots, and each half has the one pole it touches.
    // Claims the split must not keep: a type, closed forms.
    patch->stype = AG_SRF_SPHERE;
    patch->formu = patch->formv = 1;
    ag_surface* lower = ag_srf_copy(patch, nullptr);
    ASSERT_NE(lower, nullptr);
    ag_Bezs_spl_v(patch, lower, 0.0);
    struct Half
    {
        const char* name;
        ag_surface* srf;
        double v0, v1;
        int polev;
    };
    const Half halves[] = {{"the upper half", patch, 0.0, kPi / 2, 2}, {"the lower half", lower, -kPi / 2, 0.0, 1}};
    for (const Half& h : halves) {
        ASSERT_EQ(ag_q_srf_prc(h.srf), 1) << h.name;
        EXPECT_NEAR(*h.srf->node0->v, h.v0, kTol) << h.name;
        EXPECT_NEAR(*h.srf->noden->v, h.v1, kTol) << h.name;
        EXPECT_EQ(h.srf->stype, 0) << h.name;
        EXPECT_EQ(h.srf->formu, 0) << h.name << ": forms read off the open patch";
        EXPECT_EQ(h.srf->formv, 0) << h.name;
        EXPECT_EQ(h.srf->polev, h.polev) << h.name;
        EXPECT_EQ(h.srf->poleu, 0) << h.name;
        for (ag_snode* row = h.srf->node0; row; row = row->vnext)
            for (ag_snode* n = row; n; n = n->unext)
                expectSphere(n->Pw, 1.5, 0, 0, *n->u, *n->v, std::string(h.name) + ": a node");
        ASSERT_GE(ag_eval_srf_0(h.srf, P, 2.0, 0.5 * (h.v0 + h.v1)), 0);
        expectSphere(P, 1.5, 0, 0, 2.0, 0.5 * (h.v0 + h.v1), h.name);
    }
    ag_delete(&lower);
    ag_delete(&patch);
    ag_delete(&srf);
}

std::vector<int> sm_errorCodes;

class agSurfaceProceduralErrors : public agLibraryTest
{
protected:
    agSurfaceProceduralErrors()
    {
        sm_errorCodes.clear();
        ag_error = [](int number, int occurrence, int errorClass, int severity, int* status) {
            sm_errorCodes.insert(sm_errorCodes.end(), {number, occurrence, errorClass, severity});
            if (status)
                *status = number;
            return number;
        };
    }
};

TEST_F(agSurfaceProceduralErrors, IsoCurvesAreCappedFromTheirSurface)
{
    // The circle of latitude v = 0.3 over a quarter turn, capped in two pieces.
    ag_surface* srf = spherePatch(0.0, kPi / 2, -0.5, 0.5);
    ag_spline* bs = ag_srf_prc_bs(srf, nullptr, 1, 0.3);
    ASSERT_NE(bs, nullptr);
    ag_cap store[2];
    ag_cap* caps[2] = {&store[0], &store[1]};
    const double t[] = {0.0, 0.6, kPi / 2};
    int status = -1;
    ag_Bez_caps(bs, 2, t, caps, &status);
    ASSERT_EQ(status, 0);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i <= 20; ++i) {
            const double u = t[k] + (t[k + 1] - t[k]) * i / 20;
            double P[3];
            sphereDerivative(1.5, 0, 0, u, 0.3, P);
            EXPECT_EQ(ag_q_pt_on_cap(&store[k], P, 3, 1e-12), 1) << "piece " << k << " at " << u;
        }
    EXPECT_TRUE(sm_errorCodes.empty());

    // Without its surface's definition the curve cannot be capped.
    ag_sub_str_clr(&srf->sub_str);
    ag_Bez_caps(bs, 2, t, caps, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sm_errorCodes, (std::vector<int>{5010, 1, 904, 2}));
    ag_delete(&bs);
    ag_delete(&srf);
}

} // namespace
