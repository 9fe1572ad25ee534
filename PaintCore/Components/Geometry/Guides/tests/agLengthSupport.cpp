/*
 * Builds the test curves and measures reference lengths without the library's own integration.
 * agReferenceLength cuts the range at the knots, and pieceLength refines chord sums on each piece.
 */
#include "agLengthSupport.h"

#include "agGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The last sample is b itself, so rounding cannot move the end.
double chordSum(const agSplineData& s, double a, double b, int n)
{
    double sum = 0;
    std::vector<double> previous = agReferenceEval(s, a, 0)[0];
    for (int i = 1; i <= n; ++i) {
        const double t = i == n ? b : a + (b - a) * i / n;
        std::vector<double> P = agReferenceEval(s, t, 0)[0];
        double d2 = 0;
        for (std::size_t c = 0; c < P.size(); ++c)
            d2 += (P[c] - previous[c]) * (P[c] - previous[c]);
        sum += std::sqrt(d2);
        previous = P;
    }
    return sum;
}

// The error of a chord sum falls with the square of n, so the weights 4 and -1 over 3 cancel its
// leading term. Without agreement the last value is returned.
double pieceLength(const agSplineData& s, double a, double b)
{
    int n = 16;
    double last = (4 * chordSum(s, a, b, 2 * n) - chordSum(s, a, b, n)) / 3;
    for (n *= 2; n < (1 << 20); n *= 2) {
        const double next = (4 * chordSum(s, a, b, 2 * n) - chordSum(s, a, b, n)) / 3;
        if (std::fabs(next - last) <= 1e-12 * std::fabs(next))
            return next;
        last = next;
    }
    return last;
}

} // namespace

double agReferenceLength(const agSplineData& s, double a, double b)
{
    std::vector<double> cuts = {a};
    // Knots must ascend; a repeated one is skipped, so no piece is empty. Within a piece the curve
    // is smooth, which the extrapolation relies on.
    for (double k : s.knots)
        if (k > a && k < b && k > cuts.back())
            cuts.push_back(k);
    cuts.push_back(b);
    double total = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        total += pieceLength(s, cuts[i], cuts[i + 1]);
    return total;
}

ag_curve* agCircleOfArcs(double cx, double cy, double r)
{
    // The arc builder runs on the side of N x (B - A) from the chord: with N
    // along -z that is the counter-clockwise quarter.
    const double O[2] = {cx, cy}, N[3] = {0, 0, -1};
    const double P[5][2] = {{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}, {cx + r, cy}};
    ag_curve* crv = nullptr;
    for (int k = 0; k < 4; ++k) {
        int code = 0;
        ag_spline* bs = ag_bs_carc_radius(P[k], P[k + 1], O, N, 2, &code, r);
        if (!crv)
            crv = ag_crv_bs(bs);
        else
            ag_crv_app_bs(crv, bs);
    }
    return crv;
}

double agAngle(const double* P, double cx, double cy)
{
    const double a = std::atan2(P[1] - cy, P[0] - cx);
    // atan2 gives -pi / 2 for a point straight below the centre, which becomes 3 pi / 2.
    return a < 0 ? a + 2 * M_PI : a;
}

ag_curve* agClosedRationalCubic()
{
    const int spans = 8, count = spans + 3;
    std::vector<double> points;
    for (int i = 0; i < count; ++i) {
        // With 11 points, index 10 takes k = 0 and repeats the first point and weight bit for bit,
        // without the rounding of sin(2 pi).
        const int k = i == count - 1 ? 0 : i;
        const double a = 2 * M_PI * k / (count - 1);
        const double r = 40 + 6 * std::sin(3 * a);
        points.push_back(100 + r * std::cos(a));
        points.push_back(80 + r * std::sin(a));
        points.push_back(k % 3 == 0 ? 1.0 : (k % 3 == 1 ? 0.7 : 1.4));
    }
    return ag_crv_bs(ag_bs_array(3, spans, nullptr, 0, points.data(), 2, 1, nullptr));
}
