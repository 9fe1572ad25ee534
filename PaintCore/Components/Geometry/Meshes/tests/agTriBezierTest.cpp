/*
 * Checks triangular Bezier patches against values worked out apart from the library. One helper
 * builds a patch from a flat list of numbers, one evaluates it through the library, and a third
 * computes the same six values directly from the Bernstein sum in long double, so the two results
 * can be compared entry by entry. The tests then go through evaluation, the conversion of
 * homogeneous derivatives, iso-curves, and the generic object calls such as copy, compare, box,
 * write and read. Patches and curves come from the library, so the tests release them with
 * ag_delete, and where allocations are counted the hooks are set up before the first patch is
 * built.
 */
#include "agCountingHooks.h"
#include "agDisplayRecorder.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using agTriBezier = agLibraryTest;
using V3 = std::vector<double>;

// A patch of the given degree and dimension whose points are given in storage
// order (row by row), each with its weight after it when rational.
ag_tribezier* patch(int degree, int dim, bool rational, const std::vector<double>& points)
{
    // The caller owns the result and releases it with ag_delete, which also has to account for the
    // array allocated here for P.
    auto* t = static_cast<ag_tribezier*>(ag_create(AG_TRIBEZIER_ID));
    t->degree = unsigned(degree);
    t->dim = unsigned(dim);
    t->rat = rational ? 1u : 0u;
    // A triangular net of degree n has (n + 1)(n + 2) / 2 points. Degree 2 in 3 dimensions gives 6
    // points and 18 numbers, or 24 when a weight follows each point.
    const int n = (degree + 1) * (degree + 2) / 2 * (dim + (rational ? 1 : 0));
    EXPECT_EQ(int(points.size()), n);
    t->P = ag_al_dbl(n);
    std::copy(points.begin(), points.end(), t->P);
    return t;
}

// The textbook form: the sum over the net of n!/(i! j! k!) w^i u^j v^k P with
// (i, j, k) = (n - r, r - c, c) and w = 1 - u - v, with the partial derivatives
// of each term, in long double; a rational patch by the quotient rule over its
// numerator and its weight.
struct Reference
{
    // S, Su, Sv, Suu, Suv, Svv, each of dim coordinates.
    std::array<std::vector<long double>, 6> d;
};

// A negative exponent gives 0 because it turns up only in derivative terms whose factor i or i *
// (i - 1) is already 0. Without this, std::pow(0, -1) would be infinite on an edge of the
// triangle, and 0 times infinity would make the whole sum NaN.
long double power(long double x, int e)
{
    return e < 0 ? 0.0L : std::pow(x, e);
}

long double factorial(int n)
{
    long double f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

// Sums the homogeneous values first and divides by the weight only at the end, so the polynomial
// and the rational case share the same loop. The points must be in the row order that patch()
// stores, since index simply counts up with r and c.
Reference reference(int n, int dim, bool rational, const std::vector<double>& points, long double u, long double v)
{
    const long double w = 1 - u - v;
    const int ps = dim + (rational ? 1 : 0);
    std::array<std::vector<long double>, 6> sum;
    for (auto& s : sum)
        s.assign(std::size_t(ps), 0.0L);
    int index = 0;
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= r; ++c, ++index) {
            const int i = n - r, j = r - c, k = c;
            // The multinomial coefficient: for n = 3 and i = j = k = 1 it is 6 / (1 * 1 * 1) = 6,
            // and at a corner of the net, such as i = 3, it is 1.
            const long double m = factorial(n) / (factorial(i) * factorial(j) * factorial(k));
            // d/du = -d/dw + d/du of the monomial in (w, u, v), and so on.
            const long double W[3] = {power(w, i), i * power(w, i - 1), i * (i - 1) * power(w, i - 2)};
            // Entry e of each table is the e-th derivative of the power by its own variable, so U
            // holds u^j, j u^(j-1) and j (j-1) u^(j-2).
            const long double U[3] = {power(u, j), j * power(u, j - 1), j * (j - 1) * power(u, j - 2)};
            const long double Vv[3] = {power(v, k), k * power(v, k - 1), k * (k - 1) * power(v, k - 2)};
            // In the order S, Su, Sv, Suu, Suv, Svv. As w falls when u or v grows, an odd number
            // of derivatives of w brings a minus sign and two of them cancel it, which is why W[1]
            // is subtracted and W[2] added.
            const long double b[6] = {
                W[0] * U[0] * Vv[0],
                (-W[1] * U[0] + W[0] * U[1]) * Vv[0],
                (-W[1] * Vv[0] + W[0] * Vv[1]) * U[0],
                (W[2] * U[0] - 2 * W[1] * U[1] + W[0] * U[2]) * Vv[0],
                W[2] * U[0] * Vv[0] - W[1] * U[1] * Vv[0] - W[1] * U[0] * Vv[1] + W[0] * U[1] * Vv[1],
                (W[2] * Vv[0] - 2 * W[1] * Vv[1] + W[0] * Vv[2]) * U[0],
            };
            for (int q = 0; q < 6; ++q)
                for (int x = 0; x < ps; ++x)
                    sum[std::size_t(q)][std::size_t(x)] += m * b[q] * points[std::size_t(index * ps + x)];
        }
    Reference result;
    for (auto& s : result.d)
        s.assign(std::size_t(dim), 0.0L);
    if (!rational) {
        for (int q = 0; q < 6; ++q)
            for (int x = 0; x < dim; ++x)
                result.d[std::size_t(q)][std::size_t(x)] = sum[std::size_t(q)][std::size_t(x)];
        return result;
    }
    // Points are stored times their weights: the numerator's coordinates are
    // the homogeneous sums, the weight the last.
    const std::size_t wi = std::size_t(dim);
    // From here on D is the weight at the point and the names after it are its partial
    // derivatives, read from the last homogeneous coordinate.
    const long double D = sum[0][wi], Du = sum[1][wi], Dv = sum[2][wi];
    const long double Duu = sum[3][wi], Duv = sum[4][wi], Dvv = sum[5][wi];
    // Follows from differentiating S * D = A, with A the homogeneous sum: Au = Su * D + S * Du, so
    // Su = (Au - S * Du) / D. The second derivatives use Su and Sv, so those must be computed
    // first.
    for (std::size_t x = 0; x < std::size_t(dim); ++x) {
        const long double S = sum[0][x] / D;
        const long double Su = (sum[1][x] - S * Du) / D;
        const long double Sv = (sum[2][x] - S * Dv) / D;
        result.d[0][x] = S;
        result.d[1][x] = Su;
        result.d[2][x] = Sv;
        result.d[3][x] = (sum[3][x] - 2 * Su * Du - S * Duu) / D;
        result.d[4][x] = (sum[4][x] - Su * Dv - Sv * Du - S * Duv) / D;
        result.d[5][x] = (sum[5][x] - 2 * Sv * Dv - S * Dvv) / D;
    }
    return result;
}

// Returns the point and its derivatives in the same order as Reference::d, so that index q means
// the same in both. The status goes to result when the caller passes a pointer; otherwise it is
// dropped.
std::array<std::vector<double>, 6> evaluated(ag_tribezier* t, double u, double v, int* result = nullptr)
{
    std::array<std::vector<double>, 6> d;
    double* out[6];
    for (int q = 0; q < 6; ++q) {
        // The library writes through raw pointers into these vectors, so they get their full size
        // before data() is taken and are not resized afterwards.
        d[std::size_t(q)].assign(t->dim, 0.0);
        out[q] = d[std::size_t(q)].data();
    }
    const int r = ag_eval2_n(t, 1, 2, out, u, v);
    if (result)
        *result = r;
    return d;
}

TEST_F(agTriBezier, LinearAndQuadraticCases)
{
    // The rows are (0, 0, 0), then (1, 0, 0) and (0, 1, 0), which makes the point at (u, v) equal
    // to (u, v, 0). The parameters 0.25 and 0.5 are exact in binary, so the results are compared
    // without a tolerance.
    ag_tribezier* flat = patch(1, 3, false, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    auto d = evaluated(flat, 0.25, 0.5);
    EXPECT_EQ(d[0], (V3{0.25, 0.5, 0}));
    EXPECT_EQ(d[1], (V3{1, 0, 0}));
    EXPECT_EQ(d[2], (V3{0, 1, 0}));
    for (int q = 3; q < 6; ++q)
        EXPECT_EQ(d[std::size_t(q)], (V3{0, 0, 0}));

    // P[r, c] = (r - c, c, 0): the plane spanned by u and v, with no twist;
    // lifting P[2, 1] to (1, 1, 1) twists it by 2.
    std::vector<double> net;
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= r; ++c)
            net.insert(net.end(), {double(r - c), double(c), 0.0});
    ag_tribezier* quad = patch(2, 3, false, net);
    for (double u : {0.1, 0.4})
        EXPECT_EQ(evaluated(quad, u, 0.3)[4], (V3{0, 0, 0}));
    // Row r starts at index r (r + 1) / 2, so P[2, 1] is point 3 + 1 = 4, and + 2 picks its z.
    // That point's basis function is 2uv, whose mixed derivative is 2 at any u and v, hence the
    // same expected twist at both samples.
    quad->P[4 * 3 + 2] = 1;
    for (double u : {0.1, 0.4})
        EXPECT_EQ(evaluated(quad, u, 0.3)[4], (V3{0, 0, 2}));
    ag_delete(&flat);
    ag_delete(&quad);
}

// Seeded random nets of degree 1 to 7, polynomial and rational (weights from
// 0.5 to 2), against the textbook form at points across the triangle.
TEST_F(agTriBezier, RandomNetsAgreeWithTheTextbookForm)
{
    // The fixed seed makes a failure repeat with the same nets and the same sample points.
    std::mt19937 random(1351);
    std::uniform_real_distribution<double> coordinate(-3, 3), weight(0.5, 2), unit(0, 1);
    // Degree 7 in space and 5 dimensions take the work arrays from the heap.
    const struct
    {
        int dim;
        bool rational;
    } shapes[] = {{3, false}, {3, true}, {5, false}, {5, true}};
    for (int degree = 1; degree <= 7; ++degree)
        for (const auto& shape : shapes) {
            const int dim = shape.dim;
            const bool rational = shape.rational;
            SCOPED_TRACE("degree " + std::to_string(degree) + " dim " + std::to_string(dim) +
                         (rational ? " rational" : ""));
            // Set up before the patch so that its allocations are counted too, as well as work
            // arrays taken during evaluation. The count is compared with 0 only after ag_delete.
            agCountingHooks hooks;
            std::vector<double> points;
            for (int k = 0; k < (degree + 1) * (degree + 2) / 2; ++k) {
                const double wk = rational ? weight(random) : 1.0;
                // Coordinates are stored already multiplied by the weight, so the drawn value is
                // the true position and the patch holds the homogeneous one.
                for (int i = 0; i < dim; ++i)
                    points.push_back(coordinate(random) * wk);
                if (rational)
                    points.push_back(wk);
            }
            ag_tribezier* t = patch(degree, dim, rational, points);
            for (int sample = 0; sample < 6; ++sample) {
                double u = unit(random), v = unit(random);
                // Folds the unit square onto the triangle by turning the outer half about the
                // middle of the diagonal: (0.8, 0.7) becomes (0.2, 0.3). Samples thus stay spread
                // over the triangle without any being thrown away.
                if (u + v > 1) {
                    u = 1 - u;
                    v = 1 - v;
                }
                int result = 0;
                const auto d = evaluated(t, u, v, &result);
                // A rational patch evaluates correctly with status 2, so a caller cannot take any
                // nonzero status for a failure.
                EXPECT_EQ(result, rational ? 2 : 0);
                const Reference ref = reference(degree, dim, rational, points, u, v);
                for (int q = 0; q < 6; ++q) {
                    // Starts at 1, so the tolerance is absolute for small values and relative for
                    // large ones: with a largest coordinate of 200 the allowed error is 2e-10, and
                    // below 1 it stays 1e-12.
                    long double scale = 1;
                    for (long double x : ref.d[std::size_t(q)])
                        scale = std::max(scale, std::fabs(x));
                    for (int i = 0; i < dim; ++i)
                        EXPECT_NEAR(d[std::size_t(q)][std::size_t(i)], double(ref.d[std::size_t(q)][std::size_t(i)]),
                                    1e-12 * double(scale))
                            << "derivative " << q << " at " << u << ", " << v;
                }
            }
            ag_delete(&t);
            EXPECT_EQ(hooks.outstanding(), 0);
        }
}

TEST_F(agTriBezier, RationalConversion)
{
    // A point at infinity: weight 0 under coordinates that are not.
    const double Pw[] = {1, 2, 0, 0}, none[] = {0, 0, 0, 0};
    double P[3];
    EXPECT_EQ(ag_conv_2par_rat_der(3, Pw, none, none, none, none, none, P, nullptr, nullptr, nullptr, nullptr, nullptr),
              -2);
    // Only the first control point counts at u = v = 0, and its weight is 0. The evaluator reports
    // this as -1, while the direct conversion of the same homogeneous point above gives -2.
    ag_tribezier* t = patch(1, 3, true, {1, 2, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1});
    int result = 0;
    evaluated(t, 0, 0, &result);
    EXPECT_EQ(result, -1);
    ag_delete(&t);

    // Both vanish: the limit along the parameter whose weight moves.
    const double A[] = {0, 0, 0, 0}, Au[] = {2, 4, 6, 2}, Av[] = {1, 1, 1, 0.5};
    // With position and weight both 0, the quotient of the derivatives stands in for the point.
    // Along u that is (2, 4, 6) / 2 = (1, 2, 3), and along v it would be (2, 2, 2), so the
    // expected point also shows that u is preferred.
    EXPECT_EQ(ag_conv_2par_rat_der(3, A, Au, Av, nullptr, nullptr, nullptr, P, nullptr, nullptr, nullptr, nullptr,
                                   nullptr),
              1);
    EXPECT_EQ((V3(P, P + 3)), (V3{1, 2, 3}));
    // Neither derivative changes the weight, so there is no limit to take and the conversion gives
    // up.
    EXPECT_EQ(ag_conv_2par_rat_der(3, A, none, none, nullptr, nullptr, nullptr, P, nullptr, nullptr, nullptr, nullptr,
                                   nullptr),
              -1);
    // A wanted output whose input is missing.
    const double W[] = {2, 4, 6, 2};
    double Pu[3];
    EXPECT_EQ(ag_conv_2par_rat_der(3, W, nullptr, nullptr, nullptr, nullptr, nullptr, P, Pu, nullptr, nullptr, nullptr,
                                   nullptr),
              0);
}

// The iso-curves are the patch along its lines of constant parameter.
TEST_F(agTriBezier, IsoCurves)
{
    std::mt19937 random(77);
    std::uniform_real_distribution<double> coordinate(-2, 2), weight(0.5, 2);
    for (bool rational : {false, true}) {
        const int degree = 4, dim = 3;
        std::vector<double> points;
        for (int k = 0; k < (degree + 1) * (degree + 2) / 2; ++k) {
            const double wk = rational ? weight(random) : 1.0;
            for (int i = 0; i < dim; ++i)
                points.push_back(coordinate(random) * wk);
            if (rational)
                points.push_back(wk);
        }
        ag_tribezier* t = patch(degree, dim, rational, points);
        // Covers an edge of the triangle, at 0, and a line inside it, at 0.3.
        for (double x : {0.0, 0.3}) {
            for (int direction : {0, 1, 2}) {
                SCOPED_TRACE(std::to_string(direction) + " at " + std::to_string(x) + (rational ? " rational" : ""));
                ag_spline* bs = ag_bs_tri(t, direction, nullptr, x);
                ASSERT_NE(bs, nullptr);
                EXPECT_EQ(bs->ctype, AG_BEZIER);
                // The curve marks a rational form with -1, whereas the patch itself uses 1.
                EXPECT_EQ(bs->rat, rational ? -1 : 0);
                double range[2];
                // A line at constant parameter x crosses the triangle over a length of 1 - x, so
                // the curve's domain shrinks as x grows.
                ASSERT_EQ(ag_domain(bs, range), 0);
                EXPECT_EQ(range[0], 0.0);
                EXPECT_EQ(range[1], 1.0 - x);
                for (int i = 0; i <= 10; ++i) {
                    const double s = (1.0 - x) * i / 10;
                    // Direction 1 holds u, direction 2 holds v, and direction 0 holds w = 1 - u -
                    // v. For direction 0 at x = 0.3 and s = 0.35 this gives u = 0.35 and v = 0.35,
                    // which leaves w = 0.3.
                    const double u = direction == 1 ? x : direction == 2 ? s : 1 - x - s;
                    const double v = direction == 2 ? x : s;
                    double C[3], S[3];
                    ASSERT_EQ(ag_eval1_0(bs, C, s), 0);
                    ag_eval2_0(t, S, u, v);
                    for (int k = 0; k < 3; ++k)
                        EXPECT_NEAR(C[k], S[k], 1e-13) << "s " << s;
                }
                ag_delete(&bs);
            }
        }
        // Just below 0 the curve is the edge itself.
        for (int direction : {0, 1, 2}) {
            // The parameter -1e-11 is treated as 0, so the control points must match exactly and
            // not merely within a tolerance.
            ag_spline* edge = ag_bs_tri(t, direction, nullptr, 0.0);
            ag_spline* below = ag_bs_tri(t, direction, nullptr, -1e-11);
            ASSERT_NE(below, nullptr);
            for (ag_cnode *a = edge->node0, *b = below->node0; a && b; a = a->next, b = b->next)
                EXPECT_EQ(V3(a->Pw, a->Pw + 3), V3(b->Pw, b->Pw + 3));
            ag_delete(&edge);
            ag_delete(&below);
        }
        ag_delete(&t);
    }
    ag_tribezier* t = patch(1, 3, false, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    // At x = 1 the line has shrunk to a corner with a domain of length 0, so no curve is made.
    // Directions other than 0 to 2 and a null patch are refused the same way.
    EXPECT_EQ(ag_bs_tri(t, 1, nullptr, 1.0), nullptr);
    EXPECT_EQ(ag_bs_tri(t, 3, nullptr, 0.5), nullptr);
    EXPECT_EQ(ag_bs_tri(nullptr, 1, nullptr, 0.5), nullptr);
    // A curve to reuse is overwritten; one of another shape is refused.
    ag_spline* kept = nullptr;
    // Since kept is null, the call makes a curve and also stores it there. Both names then refer
    // to one object, which is why only kept is deleted.
    ag_spline* first = ag_bs_tri(t, 1, &kept, 0.5);
    EXPECT_EQ(first, kept);
    EXPECT_EQ(ag_bs_tri(t, 2, &kept, 0.25), first);
    ag_tribezier* quad = patch(2, 3, false, std::vector<double>(18, 0.0));
    // The kept curve has degree 1 and the new patch has degree 2. The refusal leaves kept in
    // place, still to be deleted by the test.
    EXPECT_EQ(ag_bs_tri(quad, 2, &kept, 0.25), nullptr);
    ag_delete(&kept);
    ag_delete(&quad);
    ag_ob* iso = ag_onetwo(t, 1, 0.5);
    EXPECT_NE(iso, nullptr) << "through the dispatcher";
    ag_delete(&iso);
    ag_delete(&t);
}

TEST_F(agTriBezier, MethodsAndStream)
{
    std::vector<double> net;
    for (int k = 0; k < 6; ++k)
        net.insert(net.end(), {double(k), double(k * k), -double(k)});
    ag_tribezier* t = patch(2, 3, false, net);
    // A value that is not the default, so the comparisons with the copy and with the patch read
    // back also prove that type is carried over.
    t->type = 9;

    // Parameter locations over the triangle.
    const struct
    {
        double u, v;
        int location;
    } places[] = {{0.2, 0.3, 1}, {0.5, 0.5, 2}, {-1e-12, 0.5, 3}, {1.5, 0, 0}};
    // An inner point gives 1, a point on u + v = 1 gives 2, and one outside gives 0. The point at
    // u = -1e-12 gives 3 and not 0, so a tiny step past u = 0 is still told apart from a real
    // miss.
    for (const auto& p : places)
        EXPECT_EQ(ag_get_class_record(AG_TRIBEZIER_ID)->par_pos2(t, p.u, p.v), p.location) << p.u << ", " << p.v;

    // The transforms are not supported and change nothing.
    std::vector<double> before(t->P, t->P + 18);
    const double P[] = {1, 2, 3}, N[] = {0, 0, 1};
    const double r0[] = {2, 0, 0, 1}, r1[] = {0, 2, 0, 0}, r2[] = {0, 0, 2, 0}, r3[] = {0, 0, 0, 1};
    const double* M[] = {r0, r1, r2, r3};
    // Each of these arguments would move the control points if it were applied, so the unchanged
    // array proves that the refusal comes before any write.
    EXPECT_EQ(ag_mirror(t, P, N), -1);
    EXPECT_EQ(ag_scale(t, P, 2), -1);
    EXPECT_EQ(ag_transform(t, M), -1);
    EXPECT_EQ(ag_translate(t, P), -1);
    EXPECT_EQ(std::vector<double>(t->P, t->P + 18), before);

    // The box of the control points, kept until boxdel.
    double min[3], max[3];
    ASSERT_EQ(ag_box_get(t, min, max), 0);
    EXPECT_EQ(V3(min, min + 3), (V3{0, 0, -5}));
    EXPECT_EQ(V3(max, max + 3), (V3{5, 25, 0}));
    // Writing to P directly does not refresh the stored box, so code that edits control points
    // must call ag_boxdel before it asks for the box again.
    t->P[0] = -100;
    ag_box_get(t, min, max);
    EXPECT_EQ(min[0], 0.0) << "kept";
    ag_boxdel(t);
    ag_box_get(t, min, max);
    EXPECT_EQ(min[0], -100.0);
    t->P[0] = 0;

    // Copy, compare and the stream: 4 ints and 18 doubles after the name.
    auto* copy = static_cast<ag_tribezier*>(ag_copy(t));
    EXPECT_EQ(ag_compare(t, copy), 0);
    agMemoryStream out;
    ASSERT_EQ(ag_write(t, out.handle()), 0);
    // sizeof counts the terminating zero, so the name takes 13 bytes and the whole stream 13 + 16
    // + 144 = 173.
    EXPECT_EQ(out.bytes().size(), sizeof "AG_TRIBEZIER" + 4 * 4 + 18 * 8);
    {
        agMemoryStream in(out.bytes());
        ag_ob* back = ag_read(in.handle());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(ag_compare(t, back), 0);
        ag_delete(&back);
    }
    // Tries each proper prefix of the stream, from 0 to 172 bytes. A read that stops early must
    // return null and give back whatever it had allocated by then.
    for (std::size_t cut = 0; cut < out.bytes().size(); ++cut) {
        agCountingHooks hooks;
        agMemoryStream in(std::vector<std::uint8_t>(out.bytes().begin(), out.bytes().begin() + long(cut)));
        EXPECT_EQ(ag_read(in.handle()), nullptr) << cut;
        EXPECT_EQ(hooks.outstanding(), 0) << cut;
    }
    const struct
    {
        const char* name;
        void (*change)(ag_tribezier*);
        int code;
    } differences[] = {
        {"degree", [](ag_tribezier* c) { c->degree = 1; }, 501},
        {"dim", [](ag_tribezier* c) { c->dim = 2; }, 502},
        {"rat", [](ag_tribezier* c) { c->rat = 1; }, 503},
        {"type", [](ag_tribezier* c) { c->type = 8; }, 504},
        {"a point", [](ag_tribezier* c) { c->P[17] += 1e-3; }, 505},
    };
    for (const auto& d : differences) {
        auto* other = static_cast<ag_tribezier*>(ag_copy(t));
        d.change(other);
        EXPECT_EQ(ag_compare(t, other), d.code) << d.name;
        // Restores the shape before deletion, so that degree, dim and rat again describe the 18
        // doubles that P really holds. The type and the point value have no influence on that size
        // and can stay changed.
        other->degree = 2;
        other->dim = 3;
        other->rat = 0;
        ag_delete(&other);
    }
    auto* empty = static_cast<ag_tribezier*>(ag_create(AG_TRIBEZIER_ID));
    // A newly created patch has degree 0 and cannot be written, although ag_check finds nothing
    // wrong with it.
    EXPECT_EQ(ag_write(empty, out.handle()), -1) << "degree 0";
    EXPECT_EQ(ag_check(empty), 0);

    // The display: the three edges, then none between them at density 0.
    {
        // The recorder has to exist before ag_display is called, because it collects the events
        // while the patch is being drawn.
        agDisplayRecorder recorder;
        EXPECT_EQ(ag_display(t), 0);
        ASSERT_EQ(recorder.events().size(), 3u);
        for (const auto& e : recorder.events())
            EXPECT_EQ(e.kind, "spline");
    }
    ag_delete(&empty);
    ag_delete(&copy);
    ag_delete(&t);
}

} // namespace
