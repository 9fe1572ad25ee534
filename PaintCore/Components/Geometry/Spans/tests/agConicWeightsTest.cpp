/*
 * Checks the conic and ray helpers of agGeometry.h against answers that can be worked out by hand.
 * The tests hold small tables or literal points, call one helper, and compare points, weights,
 * return values and error numbers. Many outputs are preset to a value no right answer has, such as
 * -7, so a call that leaves them alone shows up as clearly as one that writes them. Where a report
 * through the global error hook matters, an ErrorReports object has to be alive before the call,
 * and its numbers() are read afterwards.
 */
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Catches the reports of the error hook for its lifetime.
class ErrorReports
{
public:
    // The old hook is saved in the initializer, before the body replaces it; the other way round,
    // the destructor would put back record itself.
    ErrorReports() : m_saved(ag_error)
    {
        // The list is static and outlives the object, so without this the numbers of an earlier
        // table row would be counted in the next one. It also means that a second live object
        // empties what the first has gathered.
        sm_numbers.clear();
        ag_error = record;
    }
    ~ErrorReports() { ag_error = m_saved; }
    // A copy would hold the same saved hook, and its destructor would take the recorder out while
    // the original still counts on it.
    ErrorReports(const ErrorReports&) = delete;
    ErrorReports& operator=(const ErrorReports&) = delete;

    const std::vector<int>& numbers() const { return sm_numbers; }

private:
    // Static, because the hook is called without an object; for the same reason the list it fills
    // is static.
    static int record(int number, int, int errorClass, int, int* status)
    {
        sm_numbers.push_back(number);
        // EXPECT, not ASSERT: the ASSERT macros return without a value and so cannot be used in a
        // function that returns int.
        EXPECT_EQ(errorClass, 904);
        if (status)
            *status = number;
        return number;
    }

    agErrorHook m_saved;
    static std::vector<int> sm_numbers;
};

std::vector<int> ErrorReports::sm_numbers;

// Turns a raw array into a vector, so that EXPECT_EQ compares the coordinates exactly and prints
// them on failure.
std::vector<double> vec(const double* v, int n)
{
    return std::vector<double>(v, v + n);
}

// The length comes from expected, so an empty vector compares nothing. The "no chord" rows use
// that for P1 and rely on the weight and the error number instead.
void expectNear(const double* actual, std::vector<double> expected, double tol, const char* name)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tol) << name << " coordinate " << i;
}

TEST(agConicWeights, ShoulderInThePlane)
{
    // One conic: end points P0 and P2 with tangents T0 and T2 and the shoulder S go in; the apex
    // P1 and its weight w are expected back.
    struct Case
    {
        const char* name;
        double P0[2], T0[2], S[2], P2[2], T2[2];
        std::vector<double> P1;
        double w;      // NaN: left unwritten
        bool meeting;  // the result is the ray meeting's (non-zero)
        int error;
    };
    // The middle of the quarter circle from (1, 0) to (0, 1) is (c, c). With the chord's middle
    // (0.5, 0.5), the apex (1, 1) and w = 0.7071, the shoulder (0.5 + w) / (1 + w) is again
    // 0.7071, which confirms the first row.
    const double c = std::cos(M_PI / 4);
    const double kUnwritten = -7;
    // The row with the shoulder outside follows the same rule as the parallel one: the foot of (2,
    // 2) on the chord is (0.5, 0.5), so the apex is 2 * 2 - 0.5 = 3.5 in both coordinates, with
    // weight 1.
    const Case cases[] = {
        {"quarter circle", {1, 0}, {0, 1}, {c, c}, {0, 1}, {1, 0}, {1, 1}, std::sqrt(2) / 2, true, 0},
        // Parallel tangents: the apex is S reflected off its foot on the chord,
        // and the parabola through S has weight 1.
        {"parallel tangents", {0, 0}, {0, 1}, {1, 0.5}, {2, 0}, {0, 1}, {1, 1}, 1, false, 0},
        {"shoulder outside the triangle", {1, 0}, {0, 1}, {2, 2}, {0, 1}, {1, 0}, {3.5, 3.5}, 1, false, 0},
        {"no chord", {1, 1}, {0, 1}, {1, 2}, {1, 1}, {0, 1}, {}, kUnwritten, false, 1349},
    };
    for (const Case& k : cases) {
        ErrorReports reports;
        double P1[2] = {kUnwritten, kUnwritten}, w = kUnwritten;
        int err = 0;
        const int result = ag_set_Pw1_sh2d(k.P0, k.T0, k.S, k.P2, k.T2, P1, &w, &err);
        // Compared as a truth value, since the table fixes just zero against non-zero.
        EXPECT_EQ(result != 0, k.meeting) << k.name;
        expectNear(P1, k.P1, 1e-15, k.name);
        EXPECT_NEAR(w, k.w, 1e-15) << k.name;
        EXPECT_EQ(err, k.error) << k.name;
        // Comparing whole lists demands exactly one report on failure and none on success; a
        // repeated report would fail too.
        EXPECT_EQ(reports.numbers(), k.error ? std::vector<int>{k.error} : std::vector<int>{}) << k.name;
    }
}

// The same construction in space, with the plane's normal N as an extra input. The return value is
// compared exactly here and reads differently from the plane form: the quarter circle gives 0, and
// 1 belongs to a shoulder lying on the chord, where the apex falls on the chord's middle.
TEST(agConicWeights, ShoulderInSpace)
{
    struct Case
    {
        const char* name;
        double P0[3], T0[3], S[3], P2[3], T2[3];
        std::vector<double> P1;
        double w;
        int result;
        int error;
    };
    const double c = std::cos(M_PI / 4);
    const double kUnwritten = -7;
    // The offset is perpendicular to the chord, which runs along x, so the foot of the shoulder is
    // the middle itself. Doubling the offset gives the apex (2, 2.4, 4).
    const double D[3] = {0, 0.2, 0.5};  // the shoulder's offset from the chord's middle (2, 2, 3)
    const Case cases[] = {
        {"quarter circle", {1, 0, 0}, {0, 1, 0}, {c, c, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, std::sqrt(2) / 2, 0,
         0},
        {"parallel tangents", {1, 2, 3}, {0, 0, 1}, {2 + D[0], 2 + D[1], 3 + D[2]}, {3, 2, 3}, {0, 0, 1},
         {2 + 2 * D[0], 2 + 2 * D[1], 3 + 2 * D[2]}, 1, 0, 0},
        {"symmetric about the origin", {-1, 0, 0}, {0, 1, 0}, {0, 0.5, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, 1, 0,
         0},
        {"shoulder on the chord", {-1, 0, 0}, {0, 1, 0}, {0.25, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1, 1, 0},
        {"no chord", {1, 1, 1}, {0, 1, 0}, {1, 2, 1}, {1, 1, 1}, {0, 1, 0}, {}, kUnwritten, 0, 1375},
    };
    const double N[3] = {0, 0, 1};
    for (const Case& k : cases) {
        ErrorReports reports;
        double P1[3] = {kUnwritten, kUnwritten, kUnwritten}, w = kUnwritten;
        int err = 0;
        EXPECT_EQ(ag_set_Pw1_sh3d(k.P0, k.T0, k.S, k.P2, k.T2, N, P1, &w, &err), k.result) << k.name;
        expectNear(P1, k.P1, 1e-15, k.name);
        EXPECT_NEAR(w, k.w, 1e-15) << k.name;
        EXPECT_EQ(err, k.error) << k.name;
        EXPECT_EQ(reports.numbers(), k.error ? std::vector<int>{k.error} : std::vector<int>{}) << k.name;
    }
}

TEST(agConicWeights, RhoAndShoulderParameter)
{
    // The expected rho is how far S lies on the way from R down to the chord: for S = (1, 0.6, 0)
    // it is (1 - 0.6) / 1 = 0.4. The expected s is the place on the chord as a fraction from P to
    // Q.
    struct Case
    {
        const char* name;
        int kind;
        double S[3];
        double tol;
        double rho, s;
        int result;
    };
    // Tangent points P, Q with the tangents meeting at R.
    const double P[3] = {0, 0, 0}, Q[3] = {2, 0, 0}, R[3] = {1, 1, 0};
    // In the last two rows the line from R through S meets the chord at (0.5, 0, 0), a fraction of
    // 0.25. The expected 0.3 is that moved by the tolerance 0.05 towards the middle; with 1.5 the
    // move stops at 0.5 and does not pass it.
    const Case cases[] = {
        {"S at R", 1, {1, 1, 0}, 0.01, 0.5, 0.5, 0},
        {"no tangent code", 0, {1, 0.6, 0}, 0.01, 0.5, 0.5, 0},
        {"meeting tangents, S on the line", 1, {1, 0.6, 0}, 0.01, 0.4, 0.5, 1},
        {"meeting tangents, S off the line", 1, {1.1, 0.6, 0}, 0.01, 0.4, 0.5, 0},
        {"meeting tangents, rho too large", 1, {1, 0.02, 0}, 0.01, 0.5, 0.5, 0},
        {"skew, the middle", 2, {1, 0.5, 0}, 0.01, 0.5, 0.5, 1},
        {"skew, s moved towards the middle", 2, {0.8, 0.6, 0}, 0.05, 0.4, 0.3, 1},
        {"skew, tolerance wider than the chord", 2, {0.8, 0.6, 0}, 1.5, 0.4, 0.5, 1},
    };
    for (const Case& c : cases) {
        // -1 is no valid answer, so the rows with result 0 also prove that the default 0.5 is
        // really written to both outputs.
        double rho = -1, s = -1;
        EXPECT_EQ(ag_set_rho_rs(P, Q, c.kind, R, c.S, &rho, c.tol, &s), c.result) << c.name;
        EXPECT_NEAR(rho, c.rho, 1e-14) << c.name;
        EXPECT_NEAR(s, c.s, 1e-14) << c.name;
    }
}

TEST(agConicWeights, RationalCubicInnerPoints)
{
    // Symmetric shape numbers give equal weights (a + 1) / (3 (1 - a)) and inner
    // points moved along their tangents by the same fraction.
    const double P0[3] = {0, 0, 0}, P3[3] = {3, 0, 0};
    // P1 and P2 are both input and output: the call moves them in place, which is why they are not
    // const.
    double P1[3] = {0, 1, 0}, P2[3] = {3, 1, 0}, w1 = 0, w2 = 0;
    ASSERT_EQ(ag_set_Pw12_rBez(P0, P1, P2, P3, &w1, &w2, 0.5, 0.5), 0);
    // For a = 0.5 the formula gives (0.5 + 1) / (3 * 0.5) = 1.
    EXPECT_NEAR(w1, 1.5 / 1.5, 1e-15);
    EXPECT_NEAR(w2, w1, 1e-15);
    EXPECT_EQ(P1[0], 0.0) << "on the tangent at P0";
    EXPECT_NEAR(P2[0], 3.0, 1e-15) << "on the tangent at P3";
    EXPECT_NEAR(P1[1], P2[1], 1e-15);

    // Shape numbers that would divide by zero leave everything as given.
    for (double a : {1.0, -1.0}) {
        ErrorReports reports;
        // Fresh inner points for each pass, because a call that went through would have changed
        // them.
        double Q1[3] = {0, 1, 0}, Q2[3] = {3, 1, 0}, v1 = -7, v2 = -7;
        EXPECT_LT(ag_set_Pw12_rBez(P0, Q1, Q2, P3, &v1, &v2, a, 0.3), 0) << a;
        EXPECT_EQ(vec(Q1, 3), (std::vector<double>{0, 1, 0})) << a;
        EXPECT_EQ(vec(Q2, 3), (std::vector<double>{3, 1, 0})) << a;
        EXPECT_EQ(v1, -7.0) << a;
        EXPECT_EQ(v2, -7.0) << a;
        // Just the count is fixed: one report, whatever its number.
        EXPECT_EQ(reports.numbers().size(), 1u) << a;
    }
}

TEST(agConicWeights, NormalOfThreePoints)
{
    struct Case
    {
        const char* name;
        int dim;
        double P0[3], P1[3], P2[3];
        std::vector<double> N;  // empty: any unit vector perpendicular to P2 - P0
        int result;
    };
    // The sign follows the cross product (P0 - P1) x (P2 - P1): in the tilted row (0, 0, 2) x (0,
    // 2, 0) = (-4, 0, 0), hence the normal (-1, 0, 0). Result 1 marks points that span no plane,
    // and N must still be a usable unit vector then.
    const Case cases[] = {
        {"plane, turning left", 2, {1, 0}, {0, 0}, {0, 1}, {0, 0, 1}, 0},
        {"plane, turning right", 2, {0, 1}, {0, 0}, {1, 0}, {0, 0, -1}, 0},
        {"plane, collinear", 2, {0, 0}, {1, 1}, {2, 2}, {0, 0, 1}, 1},
        {"space", 3, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0},
        {"space, tilted", 3, {0, 0, 2}, {0, 0, 0}, {0, 2, 0}, {-1, 0, 0}, 0},
        {"space, collinear", 3, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {}, 1},
        {"space, one leg vanishing", 3, {1, 2, 3}, {1, 2, 3}, {1, 2, 5}, {}, 1},
        {"a line has no plane", 1, {1}, {2}, {3}, {0, 0, 1}, 1},
    };
    for (const Case& c : cases) {
        double N[3] = {-7, -7, -7};
        EXPECT_EQ(ag_nrm_3pt(c.P0, c.P1, c.P2, c.dim, N), c.result) << c.name;
        EXPECT_NEAR(std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]), 1.0, 1e-15) << c.name;
        if (!c.N.empty()) {
            expectNear(N, c.N, 1e-15, c.name);
        } else {
            double along[3];
            for (int i = 0; i < 3; ++i)
                along[i] = c.P2[i] - c.P0[i];
            EXPECT_NEAR(N[0] * along[0] + N[1] * along[1] + N[2] * along[2], 0.0, 1e-15) << c.name;
        }
    }
}

TEST(agConicWeights, ArcMiddlePoint)
{
    const double O[3] = {0, 0, 0};
    const double P0[3] = {1, 0, 0}, P1[3] = {0, 1, 0};
    double V[3] = {-7, -7, -7}, w = -7;
    // Starts at a value other than 0 to show that success clears it.
    int err = 5;
    ag_pt_elp_vtx_3d(P0, P1, O, V, &w, &err);
    expectNear(V, {1, 1, 0}, 1e-15, "quarter circle");
    EXPECT_NEAR(w, 1 / std::sqrt(2.0), 1e-15);
    EXPECT_EQ(err, 0);

    // An arc about another centre, of 60 degrees: w is the cosine of 30 degrees.
    const double C[3] = {1, 2, 3};
    // Radius 2, from angle 0 to 60 degrees. The tangent at A is vertical, so the apex keeps x = 3
    // and rises by 2 tan 30 degrees.
    const double A[3] = {3, 2, 3}, B[3] = {1 + 2 * std::cos(M_PI / 3), 2 + 2 * std::sin(M_PI / 3), 3};
    ag_pt_elp_vtx_3d(A, B, C, V, &w, &err);
    EXPECT_NEAR(w, std::cos(M_PI / 6), 1e-15);
    expectNear(V, {3, 2 + 2 * std::tan(M_PI / 6), 3}, 1e-14, "sixty degrees");

    // A half circle: collinear points leave the outputs as they were.
    const double opposite[3] = {-1, 0, 0};
    double U[3] = {-7, -7, -7}, u = -7;
    err = 5;
    ag_pt_elp_vtx_3d(P0, opposite, O, U, &u, &err);
    EXPECT_EQ(vec(U, 3), (std::vector<double>{-7, -7, -7}));
    EXPECT_EQ(u, -7.0);
    EXPECT_EQ(err, 0);

    // Nearly a half circle: the tangents count as parallel and the middle
    // point falls on the centre.
    ErrorReports reports;
    // Short of the half circle by 1e-13 radians, so the points are not exactly collinear. Unlike
    // the exact half circle, this one is reported and sets err.
    const double nearlyOpposite[3] = {-std::cos(1e-13), std::sin(1e-13), 0};
    ag_pt_elp_vtx_3d(P0, nearlyOpposite, O, U, &u, &err);
    EXPECT_EQ(reports.numbers(), std::vector<int>{1141});
    EXPECT_EQ(u, 1.0);
    EXPECT_EQ(err, 1);
}

TEST(agRays, MeetingsOfLines)
{
    // The first line is the x axis, the second runs along y at height 1 and passes over it at x =
    // 2, so the nearest points are one apart.
    const double A[3] = {0, 0, 0}, a[3] = {1, 0, 0};
    const double B[3] = {2, -1, 1}, b[3] = {0, 1, 0};
    double QA[3], QB[3], d = -1;
    EXPECT_EQ(ag_dist_ray_ray(A, a, B, b, &d, QA, QB, 3), 0);
    EXPECT_EQ(vec(QA, 3), (std::vector<double>{2, 0, 0}));
    EXPECT_EQ(vec(QB, 3), (std::vector<double>{2, 0, 1}));
    EXPECT_EQ(d, 1.0);
    // C lies 4 further along the common direction, so the nearest pair is taken at half of that, x
    // = 2.
    const double C[3] = {4, 2, 0};
    EXPECT_EQ(ag_dist_ray_ray(A, a, C, a, &d, QA, QB, 3), 1) << "parallel";
    EXPECT_EQ(vec(QA, 3), (std::vector<double>{2, 0, 0})) << "half way along";
    EXPECT_EQ(vec(QB, 3), (std::vector<double>{2, 2, 0}));

    double X[3];
    EXPECT_EQ(ag_x_ray_ray(A, a, B, b, X, 3), 0) << "skew lines do not meet";
    // For lines that miss each other the point is the middle between the two nearest points, (2,
    // 0, 0) and (2, 0, 1).
    EXPECT_EQ(vec(X, 3), (std::vector<double>{2, 0, 0.5}));
    const double E[2] = {3, -4}, e[2] = {0, 1};
    EXPECT_EQ(ag_x_ray_ray(A, a, E, e, X, 2), 1);
    EXPECT_EQ(vec(X, 2), (std::vector<double>{3, 0}));

    // The apex of an arc's end tangents lies ahead of P1 and behind P2.
    const double P1[2] = {1, 0}, D1[2] = {0, 1}, P2[2] = {0, 1}, D2[2] = {-1, 0};
    double apex[2];
    // (1, 1) is P1 + 1 * D1 and P2 - 1 * D2. Turning the second direction round puts the same
    // point ahead of P2, which is refused below.
    EXPECT_EQ(ag_tri_rayray(P1, D1, P2, D2, apex, 2), 1);
    EXPECT_EQ(vec(apex, 2), (std::vector<double>{1, 1}));
    const double ahead[2] = {1, 0};
    EXPECT_EQ(ag_tri_rayray(P1, D1, P2, ahead, apex, 2), 0) << "the apex ahead of P2";
    EXPECT_EQ(vec(apex, 2), (std::vector<double>{0.5, 0.5})) << "the midpoint";
    EXPECT_EQ(ag_tri_rayray(P1, D1, P2, D1, apex, 2), 0) << "parallel";
}

} // namespace
