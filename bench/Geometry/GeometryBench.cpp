// Evaluation along a guide curve, as a stroke along a guide walks it: a closed
// uniform cubic with 1000 control points on a wavy closed path in the plane,
// evaluated at 10^6 parameters in order and at random, for the position alone
// and with the first derivative.  The reference, measured in the same run on the
// same parameters, is the plain evaluation of such a curve: each span turned
// once into the four points of its one-span form, then, per parameter, an index
// computation and repeated linear interpolation of those points.  The counter
// "ratio_to_plain" is the library's time over the plain one (1.0 = as fast);
// "evals_per_second" counts the library's evaluations.
//
// The same measures through the generic evaluation entry (ag_eval1_0 and
// ag_eval1_1, the road the guides take), against the same plain reference.
//
// A second measure times 10^6 in-order evaluations of an open clamped cubic of
// 60 spans ("seconds_per_million").
//
// Following a guide, on the 1000-point guide (argument 0) and on a 2-D circle of
// four rational quadratic arcs of radius 100 (argument 1): the curve length,
// first measured and then answered from the kept lengths; the point at a
// distance stepping one unit at a time along the whole curve, as a stroke does;
// the closest point and the arc length to the nearest point for 10^4 seeded pen
// positions near the curve (within 5 units) and far from it (anywhere in a box
// three times the curve's size), the closest point against a search over 10^4
// curve samples written here ("ratio_to_brute_force"); the tangent; and one pen
// sample's work as the stroke engine does it, the length to the nearest point
// and then 8 points at a distance with their tangents ("us_per_pen_sample").
// These are timed in the thread's processor time, steadier on a shared machine.
// Each has a plain reference measured in the same run on the same curve shape,
// written here over its one-span forms (the guide's cubics; the circle's four
// rational quadratic arcs) with a parameter of one per span: the length by an
// 8-point Gauss-Legendre rule on every span ("ratio_to_plain"); the kept length
// as a kept total read through a call; the point at a distance by Newton's
// method on the span's arc length from the kept span lengths; the length to a
// pen as the kept length of the nearest of the 10^4 curve samples
// ("ratio_to_brute_force"); the tangent as the normalised derivative; the pen
// sample as those pieces together.  The 60-span cubic's reference is de Boor's
// triangle over arrays of its knots and points.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "agGeometry.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;
using BenchSupport::threadSeconds;

constexpr int kPoints = 1000;
constexpr int kEvaluations = 1000000;

struct Point
{
    double x, y;
};

// A closed wavy path: a circle whose radius ripples seven times around.
std::vector<Point> wavyPath()
{
    std::vector<Point> path(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * M_PI * i / kPoints;
        const double r = 100 + 12 * std::sin(7 * a);
        path[std::size_t(i)] = {r * std::cos(a), r * std::sin(a)};
    }
    return path;
}

// The guide: a periodic cubic over [0, 1000] with knots one apart, the control
// points of the path repeated across the seam.
ag_spline* guide(const std::vector<Point>& path)
{
    ag_spline* bs = ag_bld_bs_kn(2, nullptr, nullptr, 0, 3, kPoints, 0, 2, 1);
    int k = 0;
    for (ag_cnode* n = bs->node0; n; n = n->next, ++k) {
        n->Pw[0] = path[std::size_t(k % kPoints)].x;
        n->Pw[1] = path[std::size_t(k % kPoints)].y;
    }
    return bs;
}

// The plain evaluator: the one-span forms of every span, then per parameter
// the span's index and repeated linear interpolation.
class PlainCubic
{
public:
    explicit PlainCubic(const std::vector<Point>& path) : m_bezier(std::size_t(kPoints) * 4)
    {
        for (int j = 0; j < kPoints; ++j) {
            const Point& p0 = path[std::size_t(j)];
            const Point& p1 = path[std::size_t((j + 1) % kPoints)];
            const Point& p2 = path[std::size_t((j + 2) % kPoints)];
            const Point& p3 = path[std::size_t((j + 3) % kPoints)];
            Point* b = &m_bezier[std::size_t(j) * 4];
            b[0] = {(p0.x + 4 * p1.x + p2.x) / 6, (p0.y + 4 * p1.y + p2.y) / 6};
            b[1] = {(2 * p1.x + p2.x) / 3, (2 * p1.y + p2.y) / 3};
            b[2] = {(p1.x + 2 * p2.x) / 3, (p1.y + 2 * p2.y) / 3};
            b[3] = {(p1.x + 4 * p2.x + p3.x) / 6, (p1.y + 4 * p2.y + p3.y) / 6};
        }
    }

    // Position, and the first derivative when D is given.
    void eval(double t, Point* P, Point* D) const
    {
        const int j = std::min(std::max(int(std::floor(t)), 0), kPoints - 1);
        const double u = t - j, v = 1 - u;
        const Point* b = &m_bezier[std::size_t(j) * 4];
        const Point a0 = {v * b[0].x + u * b[1].x, v * b[0].y + u * b[1].y};
        const Point a1 = {v * b[1].x + u * b[2].x, v * b[1].y + u * b[2].y};
        const Point a2 = {v * b[2].x + u * b[3].x, v * b[2].y + u * b[3].y};
        const Point c0 = {v * a0.x + u * a1.x, v * a0.y + u * a1.y};
        const Point c1 = {v * a1.x + u * a2.x, v * a1.y + u * a2.y};
        *P = {v * c0.x + u * c1.x, v * c0.y + u * c1.y};
        if (D)
            *D = {3 * (c1.x - c0.x), 3 * (c1.y - c0.y)};
    }

    const std::vector<Point>& bezier() const { return m_bezier; }

private:
    std::vector<Point> m_bezier;
};

std::vector<double> inOrder(double domain)
{
    std::vector<double> t(kEvaluations);
    for (int i = 0; i < kEvaluations; ++i)
        t[std::size_t(i)] = domain * (i + 0.5) / kEvaluations;
    return t;
}

std::vector<double> atRandom(double domain)
{
    std::mt19937 random(1729);
    std::uniform_real_distribution<double> value(0, domain);
    std::vector<double> t(kEvaluations);
    for (double& x : t)
        x = value(random);
    return t;
}

// The curves a stroke follows in their one-span forms, parameter j + u on span
// j: the guide's cubics, or the circle's four rational quadratic arcs of
// radius 100 (middle weight cos 45 degrees).
class PlainCurve
{
public:
    explicit PlainCurve(int which) : m_rational(which == 1)
    {
        if (!m_rational) {
            const std::vector<Point> path = wavyPath();
            const PlainCubic cubic(path);
            m_points = cubic.bezier();
            m_spans = kPoints;
        } else {
            const Point corners[5] = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {100, 0}};
            for (int k = 0; k < 4; ++k) {
                const Point a = corners[k], b = corners[k + 1];
                m_points.push_back(a);
                m_points.push_back({a.x + b.x, a.y + b.y}); // the tangents' meeting point
                m_points.push_back(b);
            }
            m_spans = 4;
        }
        double total = 0;
        m_starts.push_back(0);
        for (int j = 0; j < m_spans; ++j) {
            total += spanLength(j, 1);
            m_starts.push_back(total);
        }
    }

    int spans() const { return m_spans; }
    double length() const { return m_starts.back(); }

    void eval(double t, Point* P, Point* D) const
    {
        const int j = std::min(std::max(int(std::floor(t)), 0), m_spans - 1);
        const double u = t - j, v = 1 - u;
        if (!m_rational) {
            const Point* b = &m_points[std::size_t(j) * 4];
            const Point a0 = {v * b[0].x + u * b[1].x, v * b[0].y + u * b[1].y};
            const Point a1 = {v * b[1].x + u * b[2].x, v * b[1].y + u * b[2].y};
            const Point a2 = {v * b[2].x + u * b[3].x, v * b[2].y + u * b[3].y};
            const Point c0 = {v * a0.x + u * a1.x, v * a0.y + u * a1.y};
            const Point c1 = {v * a1.x + u * a2.x, v * a1.y + u * a2.y};
            *P = {v * c0.x + u * c1.x, v * c0.y + u * c1.y};
            *D = {3 * (c1.x - c0.x), 3 * (c1.y - c0.y)};
            return;
        }
        const Point* b = &m_points[std::size_t(j) * 3];
        const double w = M_SQRT1_2, b0 = v * v, b1 = 2 * w * u * v, b2 = u * u;
        const double W = b0 + b1 + b2, dW = 2 * (v * (w - 1) + u * (1 - w));
        const Point N = {b0 * b[0].x + b1 * b[1].x + b2 * b[2].x, b0 * b[0].y + b1 * b[1].y + b2 * b[2].y};
        const Point dN = {2 * (v * (w * b[1].x - b[0].x) + u * (b[2].x - w * b[1].x)),
                          2 * (v * (w * b[1].y - b[0].y) + u * (b[2].y - w * b[1].y))};
        *P = {N.x / W, N.y / W};
        *D = {(dN.x - P->x * dW) / W, (dN.y - P->y * dW) / W};
    }

    double speed(double t) const
    {
        Point P, D;
        eval(t, &P, &D);
        return std::hypot(D.x, D.y);
    }

    // The length of span j from its start to u, by the 8-point Gauss-Legendre rule.
    double spanLength(int j, double u) const
    {
        static const double x[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                    0.9602898564975363};
        static const double w[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                    0.1012285362903763};
        double sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += w[k] * (speed(j + 0.5 * u * (1 - x[k])) + speed(j + 0.5 * u * (1 + x[k])));
        return 0.5 * u * sum;
    }

    // The parameter at arc length s, on the span found last or after it (s in
    // order) or by halving the kept starts, then Newton's method on the span.
    double atDistance(double s, int* hint) const
    {
        int j = std::min(std::max(*hint, 0), m_spans - 1);
        if (s < m_starts[std::size_t(j)] || s >= m_starts[std::size_t(j) + 1]) {
            j = int(std::upper_bound(m_starts.begin(), m_starts.end(), s) - m_starts.begin()) - 1;
            j = std::min(std::max(j, 0), m_spans - 1);
        }
        *hint = j;
        const double want = s - m_starts[std::size_t(j)];
        double u = want / (m_starts[std::size_t(j) + 1] - m_starts[std::size_t(j)]);
        for (int step = 0; step < 20; ++step) {
            const double du = (spanLength(j, u) - want) / speed(j + u);
            u = std::min(std::max(u - du, 0.0), 1.0);
            if (std::fabs(du) < 1e-9)
                break;
        }
        return j + u;
    }

    Point tangent(double t) const
    {
        Point P, D;
        eval(t, &P, &D);
        const double length = std::hypot(D.x, D.y);
        return {D.x / length, D.y / length};
    }

private:
    bool m_rational;
    int m_spans = 0;
    std::vector<Point> m_points;
    std::vector<double> m_starts; // arc length at each span's start, then the total
};

// The nearest of the samples to p, by a search over all of them.
std::size_t nearestSample(const std::vector<Point>& samples, Point p)
{
    double best = 1e300;
    std::size_t found = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double d = (samples[i].x - p.x) * (samples[i].x - p.x) + (samples[i].y - p.y) * (samples[i].y - p.y);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

// Best of three runs of work, in the thread's processor time.
template <class Work>
double plainBest(Work work)
{
    double best = 1e9;
    for (int pass = 0; pass < 3; ++pass) {
        const double t0 = threadSeconds();
        work();
        best = std::min(best, threadSeconds() - t0);
    }
    return best;
}

// Best of three passes of the plain evaluator over the parameters, in seconds.
double plainSeconds(const PlainCubic& plain, const std::vector<double>& ts, bool derivative)
{
    double best = 1e9;
    for (int pass = 0; pass < 3; ++pass) {
        double sum = 0;
        const auto t0 = Clock::now();
        for (double t : ts) {
            Point P, D{0, 0};
            plain.eval(t, &P, derivative ? &D : nullptr);
            sum += P.x + D.y;
        }
        best = std::min(best, seconds(t0));
        benchmark::DoNotOptimize(sum);
    }
    return best;
}

void measure(benchmark::State& state, bool random, bool derivative, bool generic = false)
{
    ag_init();
    const std::vector<Point> path = wavyPath();
    ag_spline* bs = guide(path);
    const PlainCubic plain(path);
    const std::vector<double> ts = random ? atRandom(kPoints) : inOrder(kPoints);
    const double reference = plainSeconds(plain, ts, derivative);

    double P[2], D[2];
    ag_cpoint second = {nullptr, nullptr, D};
    ag_cpoint first = {derivative ? &second : nullptr, nullptr, P};
    second.prev = &first;
    const int nd = derivative ? 1 : 0;
    double total = 0;
    for (auto _ : state) {
        double sum = 0;
        const auto t0 = Clock::now();
        if (generic) {
            for (double t : ts) {
                if (derivative)
                    ag_eval1_1(bs, P, D, t);
                else
                    ag_eval1_0(bs, P, t);
                sum += P[0] + (derivative ? D[1] : 0);
            }
        } else {
            for (double t : ts) {
                ag_eval_bs(t, nd, bs, &first);
                sum += P[0] + (derivative ? D[1] : 0);
            }
        }
        total += seconds(t0);
        benchmark::DoNotOptimize(sum);
    }
    const double perPass = total / double(state.iterations());
    state.counters["evals_per_second"] = double(kEvaluations) / perPass;
    state.counters["ratio_to_plain"] = perPass / reference;
    if (generic)
        state.SetLabel("goal: ratio_to_plain <= 2");
    ag_db_bs(&bs);
}

void BM_GuidePositionInOrder(benchmark::State& state)
{
    measure(state, false, false);
}

void BM_GuidePositionAtRandom(benchmark::State& state)
{
    measure(state, true, false);
}

void BM_GuideTangentInOrder(benchmark::State& state)
{
    measure(state, false, true);
}

void BM_GuideTangentAtRandom(benchmark::State& state)
{
    measure(state, true, true);
}

void BM_GenericPositionInOrder(benchmark::State& state)
{
    measure(state, false, false, true);
}

void BM_GenericPositionAtRandom(benchmark::State& state)
{
    measure(state, true, false, true);
}

void BM_GenericTangentInOrder(benchmark::State& state)
{
    measure(state, false, true, true);
}

void BM_GenericTangentAtRandom(benchmark::State& state)
{
    measure(state, true, true, true);
}

// 10^6 in-order evaluations, position and first derivative, of an open clamped
// cubic of 60 spans.
void BM_SixtySpanCubicInOrder(benchmark::State& state)
{
    ag_init();
    const int spans = 60;
    std::vector<double> points;
    for (int i = 0; i < spans + 3; ++i) {
        points.push_back(i);
        points.push_back(std::sin(0.3 * i));
    }
    ag_spline* bs = ag_bs_array(3, spans, nullptr, 0, points.data(), 2, 0, nullptr);
    const std::vector<double> ts = inOrder(spans);
    double P[2], D[2];
    ag_cpoint second = {nullptr, nullptr, D};
    ag_cpoint first = {&second, nullptr, P};
    second.prev = &first;
    double total = 0;
    for (auto _ : state) {
        double sum = 0;
        const auto t0 = Clock::now();
        for (double t : ts) {
            ag_eval_bs(t, 1, bs, &first);
            sum += P[0] + D[1];
        }
        total += seconds(t0);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["seconds_per_million"] = total / double(state.iterations());

    // De Boor's triangle over the classical knot vector (four ends, interior
    // knots 1 .. spans - 1) and the points, the derivative from its second level.
    std::vector<double> knots(4, 0.0);
    for (int k = 1; k < spans; ++k)
        knots.push_back(k);
    knots.insert(knots.end(), 4, double(spans));
    const double reference = plainBest([&] {
        double sum = 0;
        for (double t : ts) {
            const int k = std::min(int(t), spans - 1) + 3; // knots[k] <= t < knots[k + 1]
            double d[4][2], q[2][2];
            for (int j = 0; j < 4; ++j) {
                d[j][0] = points[std::size_t(2 * (j + k - 3))];
                d[j][1] = points[std::size_t(2 * (j + k - 3) + 1)];
            }
            for (int r = 1; r <= 3; ++r) {
                if (r == 3)
                    std::copy(&d[2][0], &d[2][0] + 4, &q[0][0]);
                for (int j = 3; j >= r; --j) {
                    const double left = knots[std::size_t(j + k - 3)];
                    const double a = (t - left) / (knots[std::size_t(j + 1 + k - r)] - left);
                    d[j][0] = (1 - a) * d[j - 1][0] + a * d[j][0];
                    d[j][1] = (1 - a) * d[j - 1][1] + a * d[j][1];
                }
            }
            const double h = knots[std::size_t(k) + 1] - knots[std::size_t(k)];
            sum += d[3][0] + 3 * (q[1][1] - q[0][1]) / h;
        }
        benchmark::DoNotOptimize(sum);
    });
    state.counters["ratio_to_plain"] = total / double(state.iterations()) / reference;
    ag_db_bs(&bs);
}

// The curves a stroke follows, as curves.
ag_curve* followedCurve(int which)
{
    ag_init();
    if (which == 0)
        return ag_crv_bs(guide(wavyPath()));
    const double O[2] = {0, 0}, N[3] = {0, 0, -1};
    const double P[5][2] = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}, {100, 0}};
    ag_curve* crv = nullptr;
    for (int k = 0; k < 4; ++k) {
        int code = 0;
        ag_spline* bs = ag_bs_carc_radius(P[k], P[k + 1], O, N, 2, &code, 100);
        if (!crv)
            crv = ag_crv_bs(bs);
        else
            ag_crv_app_bs(crv, bs);
    }
    return crv;
}

void forgetLengths(ag_curve* crv)
{
    ag_spline* bs = crv->bs0;
    for (int k = 0; k < crv->nbs; ++k, bs = bs->next)
        ag_sub_str_clr(&bs->sub);
}

// Seeded pen positions near the curve (a curve point moved up to 5 units
// across it) or far from it (anywhere in a box three times the curve's size).
std::vector<Point> penPositions(ag_curve* crv, bool near)
{
    std::mt19937 random(4242);
    double range[2];
    ag_domain_crv(crv, range);
    std::uniform_real_distribution<double> t(range[0], range[1]), offset(-5, 5), box(-360, 360);
    std::vector<Point> pens(10000);
    for (Point& p : pens) {
        if (!near) {
            p = {box(random), box(random)};
            continue;
        }
        double P[2], D[2];
        ag_eval_crv_1(crv, P, D, t(random));
        const double length = std::hypot(D[0], D[1]), o = offset(random);
        p = {P[0] - o * D[1] / length, P[1] + o * D[0] / length};
    }
    return pens;
}

void BM_FollowLengthFirst(benchmark::State& state)
{
    ag_curve* crv = followedCurve(int(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        forgetLengths(crv);
        const double t0 = threadSeconds();
        benchmark::DoNotOptimize(ag_len_crv(crv, nullptr, 1e-6));
        total += (threadSeconds() - t0);
    }
    state.counters["evals_per_second"] = double(state.iterations()) / total;
    const PlainCurve plain(int(state.range(0)));
    double sink = 0;
    const double reference = plainBest([&] {
        for (int j = 0; j < plain.spans(); ++j)
            sink += plain.spanLength(j, 1);
    });
    benchmark::DoNotOptimize(sink);
    state.counters["ratio_to_plain"] = total / double(state.iterations()) / reference;
    ag_db_crv(&crv);
}

void BM_FollowLengthCached(benchmark::State& state)
{
    ag_curve* crv = followedCurve(int(state.range(0)));
    ag_len_crv(crv, nullptr, 1e-6);
    const int calls = 100000;
    double total = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (int i = 0; i < calls; ++i)
            benchmark::DoNotOptimize(ag_len_crv(crv, nullptr, 1e-6));
        total += (threadSeconds() - t0);
    }
    state.counters["evals_per_second"] = double(calls) * double(state.iterations()) / total;
    const PlainCurve plain(int(state.range(0)));
    double (*volatile read)(const PlainCurve&) = [](const PlainCurve& c) { return c.length(); };
    const double reference = plainBest([&] {
        for (int i = 0; i < calls; ++i)
            benchmark::DoNotOptimize(read(plain));
    });
    state.counters["ratio_to_plain"] = total / double(state.iterations()) / reference;
    ag_db_crv(&crv);
}

void BM_FollowPointAtDistance(benchmark::State& state)
{
    ag_curve* crv = followedCurve(int(state.range(0)));
    const double length = ag_len_crv(crv, nullptr, 1e-6);
    double total = 0, points = 0;
    for (auto _ : state) {
        double P[2], t;
        const double t0 = threadSeconds();
        for (double s = 0; s <= length; s += 1, points += 1)
            ag_crvp_fs_crv(crv, P, &t, nullptr, s, 1e-6);
        total += (threadSeconds() - t0);
        benchmark::DoNotOptimize(P[0]);
    }
    state.counters["evals_per_second"] = points / total;
    const PlainCurve plain(int(state.range(0)));
    double plainPoints = 0;
    const double reference = plainBest([&] {
        Point P, D;
        int hint = 0;
        plainPoints = 0;
        for (double s = 0; s <= plain.length(); s += 1, plainPoints += 1)
            plain.eval(plain.atDistance(s, &hint), &P, &D);
        benchmark::DoNotOptimize(P.x);
    });
    state.counters["ratio_to_plain"] = (total / points) / (reference / plainPoints);
    ag_db_crv(&crv);
}

// The brute-force nearest point: the nearest of 10^4 curve samples.
std::vector<Point> curveSamples(ag_curve* crv)
{
    double range[2];
    ag_domain_crv(crv, range);
    std::vector<Point> samples(10000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double P[2];
        ag_eval_crv_0(crv, P, range[0] + (range[1] - range[0]) * double(i) / double(samples.size()));
        samples[i] = {P[0], P[1]};
    }
    return samples;
}

// The kept arc length at each sample: the polygon's through the samples.
std::vector<double> sampleLengths(const std::vector<Point>& samples)
{
    std::vector<double> lengths(samples.size(), 0.0);
    for (std::size_t i = 1; i < samples.size(); ++i)
        lengths[i] = lengths[i - 1] + std::hypot(samples[i].x - samples[i - 1].x, samples[i].y - samples[i - 1].y);
    return lengths;
}

void closestPoint(benchmark::State& state, bool near)
{
    ag_curve* crv = followedCurve(int(state.range(0)));
    const std::vector<Point> pens = penPositions(crv, near);
    const std::vector<Point> samples = curveSamples(crv);
    const double b0 = threadSeconds();
    std::size_t found = 0;
    for (const Point& p : pens) {
        double best = 1e300;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double d = (samples[i].x - p.x) * (samples[i].x - p.x) + (samples[i].y - p.y) * (samples[i].y - p.y);
            if (d < best) {
                best = d;
                found = i;
            }
        }
    }
    const double brute = (threadSeconds() - b0);
    benchmark::DoNotOptimize(found);
    double total = 0;
    for (auto _ : state) {
        double t = 0;
        const double t0 = threadSeconds();
        for (const Point& p : pens) {
            const double P[2] = {p.x, p.y};
            int err = 0;
            ag_cls_pt_crv(crv, P, &t, &err);
        }
        total += (threadSeconds() - t0);
        benchmark::DoNotOptimize(t);
    }
    const double perPass = total / double(state.iterations());
    state.counters["evals_per_second"] = double(pens.size()) / perPass;
    state.counters["ratio_to_brute_force"] = perPass / brute;
    ag_db_crv(&crv);
}

void BM_FollowClosestPointNear(benchmark::State& state)
{
    closestPoint(state, true);
}

void BM_FollowClosestPointFar(benchmark::State& state)
{
    closestPoint(state, false);
}

void lengthToPoint(benchmark::State& state, bool near)
{
    ag_curve* crv = followedCurve(int(state.range(0)));
    const std::vector<Point> pens = penPositions(crv, near);
    ag_len_crv(crv, nullptr, 1e-6);
    double total = 0, len = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (const Point& p : pens) {
            const double P[3] = {p.x, p.y, 0};
            Ag_get_crv_length_to_pt(crv, P, nullptr, &len);
        }
        total += (threadSeconds() - t0);
        benchmark::DoNotOptimize(len);
    }
    state.counters["evals_per_second"] = double(pens.size()) * double(state.iterations()) / total;
    const std::vector<Point> samples = curveSamples(crv);
    const std::vector<double> lengths = sampleLengths(samples);
    double sink = 0;
    const double brute = plainBest([&] {
        for (const Point& p : pens)
            sink += lengths[nearestSample(samples, p)];
    });
    benchmark::DoNotOptimize(sink);
    state.counters["ratio_to_brute_force"] = total / double(state.iterations()) / brute;
    ag_db_crv(&crv);
}

void BM_FollowLengthToPointNear(benchmark::State& state)
{
    lengthToPoint(state, true);
}

void BM_FollowLengthToPointFar(benchmark::State& state)
{
    lengthToPoint(state, false);
}

void BM_FollowTangent(benchmark::State& state)
{
    ag_curve* crv = followedCurve(int(state.range(0)));
    const std::vector<double> ts = atRandom(1);
    double range[2];
    ag_domain_crv(crv, range);
    double total = 0, tan[3];
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (double u : ts)
            Ag_evaluate_crv_tangent(crv, tan, range[0] + u * (range[1] - range[0]));
        total += (threadSeconds() - t0);
        benchmark::DoNotOptimize(tan[0]);
    }
    state.counters["evals_per_second"] = double(ts.size()) * double(state.iterations()) / total;
    const PlainCurve plain(int(state.range(0)));
    const double reference = plainBest([&] {
        double sum = 0;
        for (double u : ts)
            sum += plain.tangent(u * plain.spans()).x;
        benchmark::DoNotOptimize(sum);
    });
    state.counters["ratio_to_plain"] = total / double(state.iterations()) / reference;
    ag_db_crv(&crv);
}

// One pen sample's work: where the pen is along the guide, then 8 stamps
// stepping on from there, each with its tangent; pens near and far mixed.
void BM_FollowPenSample(benchmark::State& state)
{
    ag_curve* crv = followedCurve(int(state.range(0)));
    std::vector<Point> pens = penPositions(crv, true);
    const std::vector<Point> far = penPositions(crv, false);
    pens.insert(pens.end(), far.begin(), far.end());
    const double length = ag_len_crv(crv, nullptr, 1e-6);
    double total = 0, len = 0, P[2], t = 0, tan[3];
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (const Point& p : pens) {
            const double pen[3] = {p.x, p.y, 0};
            Ag_get_crv_length_to_pt(crv, pen, nullptr, &len);
            for (int k = 1; k <= 8; ++k) {
                const double s = std::fmod(len + 0.75 * k, length);
                ag_crvp_fs_crv(crv, P, &t, nullptr, s, 1e-6);
                Ag_evaluate_crv_tangent(crv, tan, t);
            }
        }
        total += (threadSeconds() - t0);
        benchmark::DoNotOptimize(tan[0]);
    }
    state.counters["us_per_pen_sample"] = 1e6 * total / (double(pens.size()) * double(state.iterations()));
    const PlainCurve plain(int(state.range(0)));
    const std::vector<Point> samples = curveSamples(crv);
    const std::vector<double> lengths = sampleLengths(samples);
    const double reference = plainBest([&] {
        double sum = 0;
        int hint = 0;
        for (const Point& p : pens) {
            const double at = lengths[nearestSample(samples, p)];
            for (int k = 1; k <= 8; ++k)
                sum += plain.tangent(plain.atDistance(std::fmod(at + 0.75 * k, plain.length()), &hint)).x;
        }
        benchmark::DoNotOptimize(sum);
    });
    state.counters["ratio_to_plain"] = total / double(state.iterations()) / reference;
    ag_db_crv(&crv);
}

} // namespace

BENCHMARK(BM_FollowLengthFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowLengthCached)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowPointAtDistance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowClosestPointNear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowClosestPointFar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowLengthToPointNear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowLengthToPointFar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowTangent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowPenSample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuidePositionInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuidePositionAtRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuideTangentInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuideTangentAtRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericPositionInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericPositionAtRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericTangentInOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericTangentAtRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixtySpanCubicInOrder)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
