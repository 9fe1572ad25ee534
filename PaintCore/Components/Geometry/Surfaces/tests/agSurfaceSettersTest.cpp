// Boxes, derivative grids, the iteration record, the form codes and the type
// of planar bilinear patches.

#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

namespace {

// The generator is built afresh from seed on each call, so equal arguments start the same random
// sequence and a failing case can be repeated.
agSurfaceData seeded(int mu, int mv, int nu, int nv, int rat, unsigned seed)
{
    agSurfaceData s;
    s.mu = mu;
    s.mv = mv;
    s.ratu = s.ratv = rat;
    s.u = agKnots(mu, nu, true);
    s.v = agKnots(mv, nv, true);
    std::mt19937 random(seed);
    agFillPoints(s, random);
    return s;
}

// Compares exactly with plus and minus DBL_MAX, the limits that stand for an unbounded box; a
// single finite side in the first dim coordinates gives false.
bool holdsEverything(const ag_mmbox* box, int dim)
{
    for (int k = 0; k < dim; ++k)
        if (box->min[k] != -DBL_MAX || box->max[k] != DBL_MAX)
            return false;
    return true;
}

TEST(agSurfaceSetters, BoxesOfEveryStorage)
{
    agSurfaceData s = seeded(3, 2, 2, 2, 1, 4);
    ag_surface* real = agMakeSurface(s);
    // Only the storage flag changes: s keeps its points and weights, so both surfaces describe the
    // same shape and their boxes may differ only by rounding.
    s.ratu = s.ratv = -1;
    ag_surface* homogeneous = agMakeSurface(s);
    const ag_mmbox* a = ag_box(real);
    const ag_mmbox* b = ag_box(homogeneous);
    ASSERT_TRUE(a && b);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a->min[k], b->min[k], 1e-15) << k;
        EXPECT_NEAR(a->max[k], b->max[k], 1e-15) << k;
    }
    // The box holds the control points and so the surface.
    for (ag_snode* row = real->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext)
            EXPECT_EQ(ag_box_pt_eps2(a, n->Pw, 3, 0.0), 1);

    // A homogeneous weight of 0 cannot be divided: the box holds everything.
    homogeneous->node0->unext->vnext->Pw[3] = 0.0;
    // The weight was written straight into the node, so the box computed earlier has to be dropped
    // before ag_box can see the change.
    ag_boxdel(homogeneous);
    EXPECT_TRUE(holdsEverything(ag_box(homogeneous), 3));
    // The span is chosen through the surface's node. The spoiled point is column 1, row 1, so it
    // is among the 4 by 3 points of the first span.
    homogeneous->node = homogeneous->node0;
    ag_mmbox* span = ag_box_spsp(homogeneous, nullptr);
    ASSERT_NE(span, nullptr);
    EXPECT_TRUE(holdsEverything(span, 3));
    // With nullptr passed in, ag_box_spsp supplies the box, and the test has to free it. The boxes
    // from ag_box are not freed here.
    ag_db_mmbox(&span, 3);

    // The box of one span holds exactly its control points.
    real->node = real->node0->unext;
    span = ag_box_spsp(real, nullptr);
    double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    ag_snode* row = real->node;
    // Degree 2 in v and 3 in u make 3 rows of 4 points bear on a span, hence the inclusive bounds:
    // 12 points, counted from the node that selects the span.
    for (int j = 0; j <= 2; ++j, row = row->vnext) {
        ag_snode* n = row;
        for (int i = 0; i <= 3; ++i, n = n->unext)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], n->Pw[k]);
                hi[k] = std::max(hi[k], n->Pw[k]);
            }
    }
    for (int k = 0; k < 3; ++k) {
        // Exact equality is right here: this surface stores plain coordinates, and a minimum or
        // maximum only picks one of them without arithmetic.
        EXPECT_EQ(span->min[k], lo[k]);
        EXPECT_EQ(span->max[k], hi[k]);
    }
    ag_db_mmbox(&span, 3);
    ag_delete(&real);
    ag_delete(&homogeneous);
}

TEST(agSurfaceSetters, GridsInOneBufferAndTheIterationRecord)
{
    const agSurfaceData s = seeded(3, 3, 2, 1, 1, 8);
    ag_surface* srf = agMakeSurface(s);
    // One block serves both the grid's nodes and its vectors. It is aligned for double because the
    // vectors are read from its very start.
    alignas(double) unsigned char buffer[AG_SPTS3_BYTES];
    ag_spnode* S = ag_init_spts3(buffer);
    ASSERT_EQ(ag_eval_srf(3, 3, srf, S, 1.3, 0.4), 1);
    const double* vectors = reinterpret_cast<const double*>(buffer);
    // Vectors are sorted by total order, and within an order by falling u derivative: 1 + 2 + 3 +
    // 4 = 10 of them. Entry 4 is {1, 1}, so Suv fills doubles 12 to 14.
    const int order[10][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}, {3, 0}, {2, 1}, {1, 2}, {0, 3}};
    for (int k = 0; k < 10; ++k) {
        const std::vector<double> ref = agSurfaceDerivative(s, order[k][0], order[k][1], 1.3, 0.4);
        // The tolerance is absolute for components up to 1 in size and relative above that, since
        // third derivatives can grow large.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(vectors[3 * k + c], ref[std::size_t(c)], 1e-11 * std::max(1.0, std::fabs(ref[std::size_t(c)])))
                << "vector " << k;
    }
    EXPECT_EQ(S->unext->vnext, S->vnext->unext) << "Suv from both sides";
    // Three steps in u from S reach the third u derivative, the highest order in the grid, so the
    // chain has to end there.
    EXPECT_EQ(S->unext->unext->unext->unext, nullptr);

    // The iteration record points the order-1 grid at its own vectors.
    alignas(double) unsigned char small[AG_SPTS1_BYTES];
    ag_spnode* der = ag_init_spts1(small);
    double uv[2] = {0.5, 0.5}, P[3], Su[3], Sv[3], N[3];
    ag_srfdat sd;
    ag_set_srfdat(srf, uv, P, Su, Sv, N, der, nullptr, &sd);
    EXPECT_EQ(sd.srf, srf);
    EXPECT_EQ(sd.der, der);
    ASSERT_EQ(ag_eval_srf(1, 1, srf, sd.der, uv[0], uv[1]), 1);
    const std::vector<double> ref = agSurfaceDerivative(s, 0, 1, 0.5, 0.5);
    // Sv was never passed to the evaluator directly; it holds the derivative only because the
    // record tied the grid's vectors to the caller's arrays.
    EXPECT_NEAR(Sv[2], ref[2], 1e-12);
    ag_delete(&srf);
}

TEST(agSurfaceSetters, TheFirstSpansOfAPlane)
{
    // Only the degrees and the non-rational flag of the seeded surface survive; knots and points
    // are replaced by a flat square at z = 1, its points listed with u running first.
    agSurfaceData s = seeded(1, 1, 1, 1, 0, 1);
    s.u = {2, 4};
    s.v = {-1, 1};
    s.points = {0, 0, 1, 2, 0, 1, 0, 2, 1, 2, 2, 1};
    ag_surface* plane = agMakeSurface(s);
    double uv[2], P[3], Su[3], Sv[3], N[3];
    ag_srfdat sd;
    ag_set_srfdat(plane, uv, P, Su, Sv, N, nullptr, nullptr, &sd);
    EXPECT_EQ(ag_srfd_init_pl(&sd), 1);
    EXPECT_EQ(uv[0], 2.0);
    EXPECT_EQ(uv[1], -1.0);
    // x grows by 2 while u runs from 2 to 4, so Su is 2 / 2 = 1 along x. Likewise y over v from -1
    // to 1 gives Sv = 1, and the normal is +z.
    EXPECT_EQ(Su[0], 1.0);
    EXPECT_EQ(Sv[1], 1.0);
    EXPECT_EQ(N[2], 1.0);
    ag_delete(&plane);

    // A first u span of length 0: only P and uv are set.
    s.u = {2, 2};
    plane = agMakeSurface(s);
    // Su, Sv and N share this array at offsets 0, 3 and 6. The value 7 marks each slot, so any
    // write to them shows up.
    double marks[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    ag_set_srfdat(plane, uv, P, marks, marks + 3, marks + 6, nullptr, nullptr, &sd);
    EXPECT_EQ(ag_srfd_init_pl(&sd), 0);
    EXPECT_EQ(P[2], 1.0);
    EXPECT_EQ(uv[0], 2.0);
    for (double m : marks)
        EXPECT_EQ(m, 7.0);
    ag_delete(&plane);
}

TEST(agSurfaceSetters, PlanarBilinearPatches)
{
    struct Case
    {
        const char* name;
        double P11[3];  // the corner opposite node0
        int stype;
    };
    // The adjacent corners are (1, 0, 0) and (0, 1, 0), so only P11 = (1, 1, 0) makes a
    // parallelogram, with constant derivatives. (2, 1, 0) stays in z = 0 but breaks that, and (1,
    // 1, 1) leaves the plane.
    const Case cases[] = {
        {"the unit square", {1, 1, 0}, AG_SRF_PLANE},
        {"a corner moved in the plane", {2, 1, 0}, AG_SRF_PLNQUAD},
        {"a corner lifted out of it", {1, 1, 1}, AG_SRF_GENERAL},
    };
    for (const Case& c : cases) {
        agSurfaceData s;
        s.u = {0, 1};
        s.v = {0, 1};
        s.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, c.P11[0], c.P11[1], c.P11[2]};
        ag_surface* srf = agMakeSurface(s);
        ag_set_stype(srf);
        EXPECT_EQ(srf->stype, c.stype) << c.name;
        ag_delete(&srf);
    }
}

TEST(agSurfaceSetters, FormsReadOffTheGeometry)
{
    // Quadratic in v over five rows: the first and last row are the boundary
    // curves v = vmin and v = vmax.
    struct Case
    {
        const char* name;
        bool sameMiddle;  // the last row's middle point equals the first row's
        int formv;
        int expected;
    };
    const Case cases[] = {
        {"a tube whose v boundaries coincide", true, 0, 1},
        {"corners that coincide, curves that differ", false, 0, 0},
        {"periodic stays periodic", false, 2, 2},
    };
    for (const Case& c : cases) {
        agSurfaceData s;
        s.mu = 2;
        s.mv = 2;
        s.u = agKnots(2, 1, true);
        s.v = agKnots(2, 3, true);
        std::mt19937 random(6);
        agFillPoints(s, random);
        for (int i = 0; i < s.columns(); ++i) {
            // Degree 2 over one u span gives three columns. The end points are copied from the
            // first row to the last in each case, the middle one only on request, so closed
            // corners alone can be told from a closed curve.
            if (c.sameMiddle || i != 1)
                std::copy(s.point(i, 0), s.point(i, 0) + 3, s.point(i, s.rows() - 1));
        }
        s.formv = c.formv;
        ag_surface* srf = agMakeSurface(s);
        ag_set_formuv(srf);
        // In the periodic case the middle points differ, so geometry alone would give 0; getting 2
        // shows that a form already set as periodic is kept.
        EXPECT_EQ(srf->formv, c.expected) << c.name;
        EXPECT_EQ(srf->formu, 0) << c.name;
        ag_delete(&srf);
    }
}

} // namespace
