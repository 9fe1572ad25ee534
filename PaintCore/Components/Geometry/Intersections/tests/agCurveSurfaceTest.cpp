// Curves against surfaces through the driver, on the subdivision road above
// all: lines against the bicubic patch z = u^2 v^2 (x = u, y = v), whose
// crossings are bracketed here in long double, against seeded bicubic height
// patches, whose crossings come from a triangle grid refined on the true
// surface, and the kept trees, the host's stop and the side codes.  Every
// record is checked by evaluating the curve at t and the surface at (u, v).

#include "agAnalyticNets.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

// A bicubic patch over [0, 1]^2 with x = u, y = v and the net heights z[i][j]
// (i along u), as the library's surface of one patch.
ag_surface* heightPatch(const std::function<double(int, int)>& z)
{
    agSurfaceData s;
    s.mu = s.mv = 3;
    s.u = agKnots(3, 1, true);
    s.v = agKnots(3, 1, true);
    s.points.assign(std::size_t(16 * 3), 0.0);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            double* P = s.point(i, j);
            P[0] = i / 3.0;
            P[1] = j / 3.0;
            P[2] = z(i, j);
        }
    return agMakeSurface(s);
}

// z = u^2 v^2 exactly: u^2 has the cubic Bezier ordinates 0, 0, 1/3, 1.
ag_surface* squarePatch()
{
    static const double c[4] = {0, 0, 1.0 / 3.0, 1};
    return heightPatch([](int i, int j) { return c[i] * c[j]; });
}

ag_curve* line(const Vec& A, const Vec& B) { return ag_crv_line_t2pt(A.data(), B.data(), 3, 0, 1); }

// A stack header over the curve and surface, freeing its list.
struct Header
{
    Header(ag_curve* crv, ag_surface* srf, double eps = 1e-6)
    {
        h.eps = eps;
        h.crv = crv;
        h.srf = srf;
    }
    ~Header() { ag_db_csxdl_eps(&h.csxd0); }
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;
    std::vector<ag_csxd*> records() const
    {
        std::vector<ag_csxd*> out;
        if (ag_csxd* x = h.csxd0)
            do {
                out.push_back(x);
                x = x->next;
            } while (x != h.csxd0);
        return out;
    }
    ag_xcs_header h{};
};

// Each record lies on the curve at t and on the surface at (u, v) within eps,
// the list is circular and sorted by t, and only final side codes are left.
void expectSound(const Header& r, const std::string& name)
{
    const auto recs = r.records();
    for (std::size_t i = 0; i < recs.size(); ++i) {
        ag_csxd* x = recs[i];
        double C[3], S[3];
        ag_cpoint cp{nullptr, nullptr, C};
        ASSERT_GE(ag_eval_crv(x->t, 0, r.h.crv, &cp), 0) << name;
        ag_eval_srf_0(r.h.srf, S, x->uv[0], x->uv[1]);
        EXPECT_LT(ag_v_dist(C, x->C, 3), 1e-9) << name;
        EXPECT_LT(ag_v_dist(C, S, 3), r.h.eps + 1e-6) << name;
        EXPECT_EQ(x->next->prev, x) << name;
        if (i + 1 < recs.size()) {
            EXPECT_LE(x->t, recs[i + 1]->t) << name;
        }
        for (int code : {x->from, x->to}) {
            EXPECT_GE(code, -2) << name;
            EXPECT_LE(code, 2) << name;
        }
    }
}

// The roots in [0, 1] of f, bracketed on a fine sampling and bisected in long
// double.
std::vector<long double> roots(const std::function<long double(long double)>& f)
{
    std::vector<long double> out;
    const int n = 4000;
    long double a = 0, fa = f(0);
    for (int k = 1; k <= n; ++k) {
        long double b = (long double)k / n, fb = f(b);
        if (fa == 0)
            out.push_back(a);
        else if (fa * fb < 0) {
            long double lo = a, hi = b, flo = fa;
            for (int it = 0; it < 200; ++it) {
                const long double mid = 0.5L * (lo + hi), fm = f(mid);
                if ((fm < 0) == (flo < 0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            out.push_back(0.5L * (lo + hi));
        }
        a = b;
        fa = fb;
    }
    return out;
}

TEST(agCurveSurface, LinesAgainstSquarePatch)
{
    const struct
    {
        const char* name;
        Vec A, B;
        std::vector<int> codes;  // from, to of each crossing
    } cases[] = {
        {"downwards, against the normal", {0.6, 0.7, 1}, {0.6, 0.7, -1}, {1, -1}},
        {"upwards, slanted", {0.2, 0.9, -0.5}, {0.8, 0.4, 0.7}, {-1, 1}},
        // z = x^4 - 0.5 x + 0.05 along y = x crosses twice.
        {"twice along y = x", {0, 0, 0.05}, {1, 1, -0.45}, {1, -1, -1, 1}},
        {"starting on the surface", {0.5, 0.5, 0.0625}, {0.5, 0.5, 1}, {-2, 1}},
    };
    ag_surface* srf = squarePatch();
    ASSERT_NE(srf, nullptr);
    for (const auto& c : cases) {
        ag_curve* crv = line(c.A, c.B);
        {
            Header r(crv, srf);
            int status = -1;
            ag_x_crv_srf_eps(&r.h, &status);
            EXPECT_EQ(status, 0) << c.name;
            const auto ref = roots([&](long double t) {
                const long double x = c.A[0] + t * (c.B[0] - c.A[0]), y = c.A[1] + t * (c.B[1] - c.A[1]);
                const long double z = c.A[2] + t * (c.B[2] - c.A[2]);
                return z - x * x * y * y;
            });
            const auto recs = r.records();
            ASSERT_EQ(recs.size(), ref.size()) << c.name;
            for (std::size_t i = 0; i < recs.size(); ++i) {
                EXPECT_NEAR(recs[i]->t, double(ref[i]), 1e-9) << c.name << ", record " << i;
                EXPECT_EQ(recs[i]->from, c.codes[2 * i]) << c.name << ", record " << i;
                EXPECT_EQ(recs[i]->to, c.codes[2 * i + 1]) << c.name << ", record " << i;
            }
            expectSound(r, c.name);
        }
        ag_db_crv(&crv);
    }
    ag_delete(&srf);
}


// The crossings of the segment A + t (B - A), t in [0, 1], with the surface of
// the data: every hit of a 200 x 200 grid of triangle pairs refined by Newton
// steps in (t, u, v) on the textbook surface.  Each crossing carries the
// cosine between the segment and the normal and its (u, v).
struct Crossing
{
    double t, u, v, cosine;
};

constexpr int kGrid = 200;

// The grid's points, row by row (v outer), from the library's evaluation:
// only the refinement needs to stand apart from it.
std::vector<Vec> gridOf(ag_surface* srf, const agSurfaceData& s)
{
    const int n = kGrid;
    std::vector<Vec> grid(std::size_t((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            ag_eval_srf_0(srf, grid[std::size_t(j * (n + 1) + i)].data(), double(s.nu()) * i / n,
                          double(s.nv()) * j / n);
    return grid;
}

std::vector<Crossing> gridCrossings(const agSurfaceData& s, const std::vector<Vec>& grid, const Vec& A, const Vec& B)
{
    const int n = kGrid;
    const Vec D = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    auto sub = [](const Vec& a, const Vec& b) { return Vec{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    auto cross = [](const Vec& a, const Vec& b) {
        return Vec{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    auto dot = [](const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    std::vector<Crossing> out;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            for (int half = 0; half < 2; ++half) {
                // Corners with their (u, v): the lower or the upper triangle.
                const int ci[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
                Vec P[3];
                for (int k = 0; k < 3; ++k)
                    P[k] = grid[std::size_t((j + ci[half][k][1]) * (n + 1) + i + ci[half][k][0])];
                const Vec e1 = sub(P[1], P[0]), e2 = sub(P[2], P[0]);
                const Vec p = cross(D, e2);
                const double det = dot(e1, p);
                if (std::fabs(det) < 1e-300)
                    continue;
                const Vec q = sub(A, P[0]);
                const double a = dot(q, p) / det;
                const Vec r = cross(q, e1);
                const double b = dot(D, r) / det, t = dot(e2, r) / det;
                if (a < 0 || b < 0 || a + b > 1 || t < 0 || t > 1)
                    continue;
                double u = s.nu() * (i + a * (ci[half][1][0]) + b * (ci[half][2][0])) / n;
                double v = s.nv() * (j + a * (ci[half][1][1]) + b * (ci[half][2][1])) / n;
                double tt = t;
                Vec N{};
                for (int it = 0; it < 20; ++it) {
                    const auto S = agSurfaceDerivative(s, 0, 0, u, v);
                    const auto Su = agSurfaceDerivative(s, 1, 0, u, v);
                    const auto Sv = agSurfaceDerivative(s, 0, 1, u, v);
                    const Vec F = {A[0] + tt * D[0] - S[0], A[1] + tt * D[1] - S[1], A[2] + tt * D[2] - S[2]};
                    // Solve D dt - Su du - Sv dv = -F by Cramer's rule.
                    const Vec cu = {-Su[0], -Su[1], -Su[2]}, cv = {-Sv[0], -Sv[1], -Sv[2]};
                    const Vec mF = {-F[0], -F[1], -F[2]};
                    const double m = dot(D, cross(cu, cv));
                    if (std::fabs(m) < 1e-300)
                        break;
                    const double dt = dot(mF, cross(cu, cv)) / m, du = dot(D, cross(mF, cv)) / m;
                    const double dv = dot(D, cross(cu, mF)) / m;
                    tt += dt;
                    u += du;
                    v += dv;
                    N = cross({Su[0], Su[1], Su[2]}, {Sv[0], Sv[1], Sv[2]});
                    if (std::fabs(dt) + std::fabs(du) + std::fabs(dv) < 1e-15)
                        break;
                }
                if (u < 0 || u > s.nu() || v < 0 || v > s.nv() || tt < 0 || tt > 1)
                    continue;
                const double cosine = std::fabs(dot(N, D)) / std::sqrt(dot(N, N) * dot(D, D));
                bool seen = false;
                for (const Crossing& c : out)
                    seen = seen || std::fabs(c.t - tt) < 1e-8;
                if (!seen)
                    out.push_back({tt, u, v, cosine});
            }
    std::sort(out.begin(), out.end(), [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
    return out;
}

// Whether the reference can be trusted on this line: no grazing crossing,
// none close to the patch's sides, none close to another.
bool clearCut(const std::vector<Crossing>& ref, double umax, double vmax)
{
    for (std::size_t k = 0; k < ref.size(); ++k) {
        const Crossing& c = ref[k];
        if (c.cosine < 0.05 || std::fmin(std::fmin(c.u, umax - c.u), std::fmin(c.v, vmax - c.v)) < 1e-4)
            return false;
        if (k > 0 && c.t - ref[k - 1].t < 1e-3)
            return false;
    }
    return true;
}

TEST(agCurveSurface, SeededLinesFindTheGridCrossings)
{
    std::mt19937 random(20261228);
    std::uniform_real_distribution<double> height(-0.4, 0.4), unit(0.0, 1.0), wide(-0.2, 1.2), low(-0.6, 0.6);
    int compared = 0, lines = 0;
    // Three one-patch surfaces and one of 3 x 3 patches, whose crossings may
    // fall on the lines between patches.
    for (int p = 0; p < 4; ++p) {
        const int spans = p < 3 ? 1 : 3;
        agSurfaceData s;
        s.mu = s.mv = 3;
        s.u = agKnots(3, spans, true);
        s.v = agKnots(3, spans, true);
        s.points.assign(std::size_t(s.columns() * s.rows() * 3), 0.0);
        for (int j = 0; j < s.rows(); ++j)
            for (int i = 0; i < s.columns(); ++i) {
                double* P = s.point(i, j);
                P[0] = double(i) / (s.columns() - 1);
                P[1] = double(j) / (s.rows() - 1);
                P[2] = height(random);
            }
        ag_surface* srf = agMakeSurface(s);
        ASSERT_NE(srf, nullptr);
        const auto grid = gridOf(srf, s);
        for (int k = 0; k < 20; ++k, ++lines) {
            // Steep lines, and flat ones that may cross several times.
            const bool steep = k % 2 == 0;
            const Vec A = steep ? Vec{unit(random), unit(random), 1} : Vec{wide(random), wide(random), low(random)};
            const Vec B = steep ? Vec{unit(random), unit(random), -1} : Vec{wide(random), wide(random), low(random)};
            const std::string name = "patch " + std::to_string(p) + ", line " + std::to_string(k);
            ag_curve* crv = line(A, B);
            {
                Header r(crv, srf);
                int status = -1;
                ag_x_crv_srf_eps(&r.h, &status);
                EXPECT_EQ(status, 0) << name;
                expectSound(r, name);
                const auto ref = gridCrossings(s, grid, A, B);
                if (clearCut(ref, s.nu(), s.nv())) {
                    ++compared;
                    const auto recs = r.records();
                    ASSERT_EQ(recs.size(), ref.size()) << name;
                    for (std::size_t i = 0; i < ref.size(); ++i) {
                        EXPECT_NEAR(recs[i]->t, ref[i].t, 1e-9) << name << ", crossing " << i;
                        EXPECT_NEAR(recs[i]->uv[0], ref[i].u, 1e-9) << name << ", crossing " << i;
                        EXPECT_NEAR(recs[i]->uv[1], ref[i].v, 1e-9) << name << ", crossing " << i;
                    }
                }
            }
            ag_db_crv(&crv);
        }
        ag_delete(&srf);
    }
    EXPECT_GE(compared, lines * 3 / 4);
}

// The nodes of both trees with their busy counts.
struct TreeCensus
{
    int nodes = 0;
    int busy = 0;
};

void census(const ag_scv_tree* c, TreeCensus* out)
{
    if (!c)
        return;
    ++out->nodes;
    out->busy += c->keep != 0;
    census(c->child0, out);
    census(c->child1, out);
}

void census(const spa_tree* s, TreeCensus* out)
{
    if (!s)
        return;
    ++out->nodes;
    out->busy += s->use_count != 0;
    census(s->child1, out);
    census(s->child2, out);
}

// A zig-zag polyline of n straight spans over x in [0, 1] at y = 0.5 + 0.3 x,
// alternately above and below the height range of the surface.
ag_curve* zigzag(int n, double zlo, double zhi)
{
    std::vector<double> knots, points;
    for (int k = 0; k <= n; ++k) {
        knots.push_back(double(k) / n);
        const double x = 0.02 + 0.96 * k / n;
        points.insert(points.end(), {x, 0.5 + 0.3 * (x - 0.5), k % 2 ? zhi : zlo});
    }
    int error = 0;
    ag_spline* bs = ag_bs_array(1, n, knots.data(), 0, points.data(), 3, 0, &error);
    EXPECT_NE(bs, nullptr) << error;
    return ag_crv_bs(bs);
}

// A surface of 3 x 3 bicubic patches: the height field z = 0.2 sin(3x) cos(2y)
// interpolated in spirit by its net over [0, 3]^2, x = u / 3, y = v / 3.
ag_surface* wavySurface()
{
    agSurfaceData s;
    s.mu = s.mv = 3;
    s.u = agKnots(3, 3, true);
    s.v = agKnots(3, 3, true);
    s.points.assign(std::size_t(s.columns() * s.rows() * 3), 0.0);
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            double* P = s.point(i, j);
            P[0] = double(i) / (s.columns() - 1);
            P[1] = double(j) / (s.rows() - 1);
            P[2] = 0.2 * std::sin(3 * P[0]) * std::cos(2 * P[1]);
        }
    return agMakeSurface(s);
}

TEST(agCurveSurface, KeptTreesAreReusedAndLeftIdle)
{
    ag_surface* srf = wavySurface();
    ag_curve* crv = zigzag(12, -0.5, 0.5);
    ag_scv_tree* ctree = nullptr;
    spa_tree* stree = nullptr;
    std::size_t first = 0;
    TreeCensus after[2];
    for (int call = 0; call < 2; ++call) {
        Header r(crv, srf);
        int status = -1;
        ag_x_crv_srf_dat(&r.h, &status, &ctree, &stree);
        EXPECT_EQ(status, 0);
        expectSound(r, "call " + std::to_string(call));
        ASSERT_NE(ctree, nullptr);
        ASSERT_NE(stree, nullptr);
        census(ctree, &after[call]);
        census(stree, &after[call]);
        // The same crossings each time; each span crosses once.
        if (call == 0)
            first = r.records().size();
        EXPECT_EQ(r.records().size(), first);
        EXPECT_EQ(first, 12u);
    }
    EXPECT_GT(after[0].nodes, 2);
    EXPECT_EQ(after[1].nodes, after[0].nodes) << "the second call made no new splits";
    EXPECT_EQ(after[0].busy, 0);
    EXPECT_EQ(after[1].busy, 0);
    ag_scv_tr_del(ctree, 3);
    ag_spa_tr_del(&stree);
    EXPECT_EQ(stree, nullptr);
    ag_db_crv(&crv);
    ag_delete(&srf);
}

int sm_asked = 0;
int stopAtOnce()
{
    ++sm_asked;
    return 1;
}

class agCurveSurfaceHooks : public agLibraryTest
{
};

TEST_F(agCurveSurfaceHooks, TheHostStopsTheSubdivision)
{
    // 600 spans, each crossing the surface: more visits than one period.
    ag_surface* srf = wavySurface();
    ag_curve* crv = zigzag(600, -0.5, 0.5);
    ag_check_abort_func = stopAtOnce;
    sm_asked = 0;
    {
        // Kept trees: after the stop no node stays busy.
        ag_scv_tree* ctree = nullptr;
        spa_tree* stree = nullptr;
        Header r(crv, srf);
        int err = 0;
        ag_crvsrf_x_eps(&r.h, &ctree, &stree, 1, 1, &err);
        EXPECT_EQ(err, 5836);
        EXPECT_EQ(sm_asked, 1) << "stopped when first asked";
        const std::size_t found = r.records().size();
        EXPECT_LT(found, 600u);
        TreeCensus c;
        census(ctree, &c);
        census(stree, &c);
        EXPECT_GT(c.nodes, 2);
        EXPECT_EQ(c.busy, 0);
        ag_scv_tr_del(ctree, 3);
        ag_spa_tr_del(&stree);
    }
    {
        sm_asked = 0;
        Header r(crv, srf);
        int status = -1;
        ag_x_crv_srf_eps(&r.h, &status);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(sm_asked, 1);
        // The list it has is finished: final codes, sorted.
        expectSound(r, "stopped");
    }
    ag_db_crv(&crv);
    ag_delete(&srf);
}

ag_surface* revolved(const agProfile& profile, int stype)
{
    ag_surface* srf = agMakeSurface(agRevolve(profile, agSweep{}));
    srf->stype = stype;
    if (stype == AG_SRF_SPHERE)
        srf->polev = 3;
    return srf;
}

TEST(agCurveSurface, ClosedFormsOnTheAnalyticRoad)
{
    const double s3 = std::sqrt(3.0), s34 = std::sqrt(0.75), pi = std::acos(-1.0);
    const struct
    {
        const char* name;
        ag_surface* srf;
        Vec A, B;
        std::vector<double> x;  // of each crossing
    } cases[] = {
        {"cylinder r 2, line y = 1", revolved(agLineProfile(2, -3, 2, 3), AG_SRF_CYLINDER), {-5, 1, 0}, {5, 1, 0},
         {-s3, s3}},
        {"cone r = 1 + z, line z = 0.5", revolved(agLineProfile(1, 0, 2, 1), AG_SRF_CONE), {-3, 0.1, 0.5},
         {3, 0.1, 0.5}, {-std::sqrt(2.25 - 0.01), std::sqrt(2.25 - 0.01)}},
        {"sphere r 1, line z = 0.5", revolved(agArcProfile(0, 0, 1, -pi / 2, 2), AG_SRF_SPHERE), {-2, 0, 0.5},
         {2, 0, 0.5}, {-s34, s34}},
        {"torus R 3 rho 1, the x axis", revolved(agArcProfile(3, 0, 1, 0, 4), AG_SRF_TORUS), {-5, 0, 0}, {5, 0, 0},
         {-4, -2, 2, 4}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.srf, nullptr) << c.name;
        ag_curve* crv = line(c.A, c.B);
        {
            Header r(crv, c.srf);
            int status = -1;
            ag_x_crv_srf_eps(&r.h, &status);
            EXPECT_EQ(status, 0) << c.name;
            // A point on the seam of a closed net, found from both of its
            // sides, is listed once.
            const std::vector<ag_csxd*> recs = r.records();
            ASSERT_EQ(recs.size(), c.x.size()) << c.name;
            for (std::size_t i = 0; i < recs.size(); ++i)
                EXPECT_NEAR(recs[i]->C[0], c.x[i], 1e-9) << c.name << ", crossing " << i;
            expectSound(r, c.name);
        }
        ag_db_crv(&crv);
        ag_surface* srf = c.srf;
        ag_delete(&srf);
    }
}

TEST(agCurveSurface, ASeamCrossingIsListedOnceOnTheSplineRoad)
{
    // The nets of the analytic road's cases as general surfaces, their forms
    // as built and as read off the geometry (closed): the crossings on the
    // seams (the sphere's at x > 0, the torus's at x = 2 and, on both seams,
    // x = 4) come from every patch that meets there, and are listed once.
    const double s34 = std::sqrt(0.75), pi = std::acos(-1.0);
    const struct
    {
        const char* name;
        agProfile profile;
        Vec A, B;
        std::vector<double> x;
    } cases[] = {
        {"sphere r 1, line z = 0.5", agArcProfile(0, 0, 1, -pi / 2, 2), {-2, 0, 0.5}, {2, 0, 0.5}, {-s34, s34}},
        {"torus R 3 rho 1, the x axis", agArcProfile(3, 0, 1, 0, 4), {-5, 0, 0}, {5, 0, 0}, {-4, -2, 2, 4}},
    };
    for (const auto& c : cases) {
        for (const bool formsRead : {false, true}) {
            const std::string name = std::string(c.name) + (formsRead ? ", forms read" : ", forms as built");
            ag_surface* srf = agMakeSurface(agRevolve(c.profile, agSweep{}));
            ASSERT_NE(srf, nullptr) << name;
            if (formsRead) {
                ag_set_formuv(srf);
                EXPECT_GT(srf->formu, 0) << name;
            }
            ag_curve* crv = line(c.A, c.B);
            {
                Header r(crv, srf);
                int status = -1;
                ag_x_crv_srf_eps(&r.h, &status);
                EXPECT_EQ(status, 0) << name;
                const std::vector<ag_csxd*> recs = r.records();
                ASSERT_EQ(recs.size(), c.x.size()) << name;
                for (std::size_t i = 0; i < recs.size(); ++i)
                    EXPECT_NEAR(recs[i]->C[0], c.x[i], 1e-9) << name << ", crossing " << i;
                expectSound(r, name);
            }
            ag_db_crv(&crv);
            ag_delete(&srf);
        }
    }
}

int sm_allocations = 0;
agAllocHook sm_allocate = nullptr;
void* countingAllocate(std::size_t bytes)
{
    ++sm_allocations;
    return sm_allocate(bytes);
}

TEST_F(agCurveSurfaceHooks, LinesThatCannotMeetTheSurfaceBuildNothing)
{
    ag_surface* srf = wavySurface();
    // Its box meets the surface's, but the line keeps to x + y = -0.2.
    ag_curve* crv = line({-0.5, 0.3, 0.5}, {0.3, -0.5, -0.1});
    ag_box(srf);
    ag_box(crv);
    sm_allocate = ag_al_mem;
    ag_al_mem = countingAllocate;
    sm_allocations = 0;
    {
        Header r(crv, srf);
        int status = -1;
        ag_x_crv_srf_eps(&r.h, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(r.h.csxd0, nullptr);
    }
    EXPECT_EQ(sm_allocations, 0);
    ag_al_mem = sm_allocate;
    ag_db_crv(&crv);
    // A plane curve has no place in space: refused before any box is read.
    const double P[2] = {0.2, 0.2}, Q[2] = {0.8, 0.8};
    crv = ag_crv_line_t2pt(P, Q, 2, 0, 1);
    {
        Header r(crv, srf);
        int status = -1;
        ag_x_crv_srf_eps(&r.h, &status);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(r.h.csxd0, nullptr);
    }
    ag_db_crv(&crv);
    ag_delete(&srf);
}

TEST(agCurveSurface, SideCodesAtEndsAndEdges)
{
    ag_surface* patch = squarePatch();
    // The plane z = 0 over [0, 1]^2 as a bounded plane.
    ag_surface* plane = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);
    {
        const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        int k = 0;
        for (ag_snode* row = plane->node0; row; row = row->vnext)
            for (ag_snode* n = row; n && k < 4; n = n->unext, ++k)
                std::copy(corners[k], corners[k] + 3, n->Pw);
        ag_set_stype(plane);
    }
    const struct
    {
        const char* name;
        ag_surface* srf;
        Vec A, B;
        int count;
        int index;  // of the record checked
        int from, to;  // 99: not checked
    } cases[] = {
        {"plane, crossing against the normal", plane, {0.3, 0.4, 1}, {0.6, 0.5, -1}, 1, 0, 1, -1},
        {"plane, starting on it", plane, {0.3, 0.4, 0}, {0.3, 0.4, 1}, 1, 0, -2, 1},
        {"plane, along it off its edge y = 0", plane, {0.5, 0.3, 0}, {0.5, -0.5, 0}, 2, 1, 0, 2},
        {"patch, starting on it", patch, {0.5, 0.5, 0.0625}, {0.9, 0.1, 1}, 1, 0, -2, 1},
        {"patch, ending on it", patch, {0.9, 0.1, -1}, {0.5, 0.5, 0.0625}, 1, 0, -1, -2},
        // Tangent to the patch where it meets its edge v = 0, and leaving it.
        {"patch, tangent at its edge v = 0", patch, {0.5, 0.3, 0}, {0.5, -0.5, 0}, 1, 0, 99, 2},
    };
    for (const auto& c : cases) {
        ag_curve* crv = line(c.A, c.B);
        {
            Header r(crv, c.srf);
            int status = -1;
            ag_x_crv_srf_eps(&r.h, &status);
            EXPECT_EQ(status, 0) << c.name;
            const auto recs = r.records();
            ASSERT_EQ(int(recs.size()), c.count) << c.name;
            if (c.from != 99) {
                EXPECT_EQ(recs[std::size_t(c.index)]->from, c.from) << c.name;
            }
            EXPECT_EQ(recs[std::size_t(c.index)]->to, c.to) << c.name;
            expectSound(r, c.name);
        }
        ag_db_crv(&crv);
    }

    // Two straight spans lying in the plane: points at the curve's ends and
    // at the junction, within the plane between them.
    {
        const double knots[3] = {0, 0.5, 1};
        const double points[9] = {0.2, 0.2, 0, 0.5, 0.7, 0, 0.8, 0.3, 0};
        int error = 0;
        ag_curve* crv = ag_crv_bs(ag_bs_array(1, 2, knots, 0, points, 3, 0, &error));
        Header r(crv, plane);
        int status = -1;
        ag_x_crv_srf_eps(&r.h, &status);
        EXPECT_EQ(status, 0);
        const auto recs = r.records();
        ASSERT_EQ(recs.size(), 3u);
        const int codes[3][2] = {{-2, 0}, {0, 0}, {0, -2}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(recs[i]->t, 0.5 * double(i)) << i;
            EXPECT_EQ(recs[i]->from, codes[i][0]) << i;
            EXPECT_EQ(recs[i]->to, codes[i][1]) << i;
        }
        expectSound(r, "in the plane");
        ag_db_crv(&crv);
    }
    ag_delete(&patch);
    ag_delete(&plane);
}

// The plane z = 0 over [0, 2]^2 as 2 x 2 bicubic patches (x = u, y = v: the
// net at the Greville points).  The library types only a bilinear patch as a
// plane, so this one goes the subdivision road; its records on the interior
// knot lines u = 1 and v = 1 say so.
TEST(agCurveSurface, RecordsOnTheInteriorKnotLinesOfAFourPatchPlane)
{
    agSurfaceData d;
    d.mu = d.mv = 3;
    d.u = d.v = agKnots(3, 2, true);
    const double greville[5] = {0, 1.0 / 3, 1, 5.0 / 3, 2};
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            d.points.insert(d.points.end(), {greville[i], greville[j], 0});
    ag_surface* plane = agMakeSurface(d);
    struct Record
    {
        double x, y;
        int atU, atV, from, to;
    };
    const struct
    {
        const char* name;
        Vec A, B;
        std::vector<Record> records;
    } cases[] = {
        {"through the knot line u = 1", {1, 0.5, 1}, {1, 0.5, -1}, {{1, 0.5, 1, 0, 1, -1}}},
        {"through the knot line v = 1", {0.25, 1, -1}, {0.25, 1, 1}, {{0.25, 1, 0, 1, -1, 1}}},
        {"through the knot lines' crossing", {1, 1, 1}, {1, 1, -1}, {{1, 1, 1, 1, 1, -1}}},
        {"inside one patch", {0.5, 0.5, 1}, {0.5, 0.5, -1}, {{0.5, 0.5, 0, 0, 1, -1}}},
    };
    for (const auto& c : cases) {
        ag_curve* crv = line(c.A, c.B);
        {
            Header r(crv, plane);
            int status = -1;
            ag_x_crv_srf_eps(&r.h, &status);
            EXPECT_EQ(status, 0) << c.name;
            // A point on a knot line is found from the patches on both of its
            // sides: compare the distinct points.
            std::vector<ag_csxd*> distinct;
            for (ag_csxd* x : r.records())
                if (distinct.empty() || ag_v_dist(distinct.back()->C, x->C, 3) > 1e-9)
                    distinct.push_back(x);
            ASSERT_EQ(distinct.size(), c.records.size()) << c.name;
            for (std::size_t i = 0; i < distinct.size(); ++i) {
                const Record& e = c.records[i];
                const ag_csxd* x = distinct[i];
                EXPECT_NEAR(x->C[0], e.x, 1e-9) << c.name;
                EXPECT_NEAR(x->C[1], e.y, 1e-9) << c.name;
                EXPECT_NEAR(x->C[2], 0, 1e-9) << c.name;
                EXPECT_EQ(x->at_u_knot, e.atU) << c.name;
                EXPECT_EQ(x->at_v_knot, e.atV) << c.name;
                EXPECT_EQ(x->from, e.from) << c.name;
                EXPECT_EQ(x->to, e.to) << c.name;
            }
            expectSound(r, c.name);
        }
        ag_db_crv(&crv);
    }
    ag_delete(&plane);
}

} // namespace
