/*
 * Helpers for tests that edit splines: random test data, sampled positions, a deviation measure
 * and checks on the node chain. A test can sample a spline before and after an edit with agSample
 * and compare both with agDeviation, while agRuns and agExpectSoundChain look at the knots and
 * links.
 */
#include "agEditSupport.h"

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

// Degree 3 with the one interior knot 0.5 gives the knots 0, 0, 0, 0.5, 1, 1, 1, hence two spans
// and five points. The seed fixes the random coordinates, and the weights stay positive.
agSplineData agClampedData(int degree, std::vector<double> interior, int dim, bool rational, unsigned seed)
{
    agSplineData s{degree, dim, rational, {}, {}};
    s.knots.assign(std::size_t(degree), 0.0);
    s.knots.insert(s.knots.end(), interior.begin(), interior.end());
    s.knots.insert(s.knots.end(), std::size_t(degree), 1.0);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-3, 3), weight(0.5, 2);
    for (int i = 0; i < degree + s.spans(); ++i) {
        for (int c = 0; c < dim; ++c)
            s.points.push_back(coordinate(random));
        if (rational)
            s.points.push_back(weight(random));
    }
    return s;
}

std::vector<double> agPosition(ag_spline* bs, double t)
{
    std::vector<double> P(std::size_t(bs->dim), 0.0);
    ag_cpoint out{nullptr, nullptr, P.data()};
    // A failed evaluation becomes NaN, which agDeviation turns into infinity, so it cannot pass
    // for a match.
    if (ag_eval_bs(t, 0, bs, &out) < 0)
        std::fill(P.begin(), P.end(), std::numeric_limits<double>::quiet_NaN());
    return P;
}

std::vector<std::vector<double>> agSample(ag_spline* bs, double a, double b)
{
    std::vector<std::vector<double>> points;
    for (int i = 0; i < 100; ++i)
        points.push_back(agPosition(bs, a + (b - a) * i / 99.0));
    return points;
}

double agDeviation(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b)
{
    if (a.size() != b.size())
        return std::numeric_limits<double>::infinity();
    // Starting size at 1 makes the result absolute for small coordinates and relative for large
    // ones: a difference of 0.001 with a largest coordinate of 10 gives 0.0001. Only the first
    // argument sets this scale.
    double worst = 0.0, size = 1.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t c = 0; c < a[i].size(); ++c) {
            if (std::isnan(a[i][c]) || std::isnan(b[i][c]))
                return std::numeric_limits<double>::infinity();
            worst = std::max(worst, std::fabs(a[i][c] - b[i][c]));
            size = std::max(size, std::fabs(a[i][c]));
        }
    return worst / size;
}

std::vector<int> agRuns(const ag_spline* bs)
{
    std::vector<int> runs;
    const double* previous = nullptr;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next) {
        // Runs are found by pointer, so equal knots held in separate doubles start separate runs.
        if (n->t == previous && !runs.empty())
            ++runs.back();
        else
            runs.push_back(1);
        previous = n->t;
    }
    return runs;
}

void agExpectSoundChain(const ag_spline* bs, const std::string& name)
{
    ASSERT_NE(bs, nullptr) << name;
    int count = 0, node0 = -1, noden = -1;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next, ++count) {
        if (n == bs->node0)
            node0 = count;
        if (n == bs->noden)
            noden = count;
        EXPECT_NE(n->t, nullptr) << name;
        // Control points must begin exactly at node0, which is why node0 is looked for earlier in
        // the same pass.
        EXPECT_EQ(n->Pw != nullptr, node0 >= 0) << name << " node " << count;
        if (n->next) {
            EXPECT_EQ(n->next->prev, n) << name;
        }
    }
    // For degree 3 and two spans the chain has 7 nodes, with node0 at index 2 and noden at index
    // 4.
    EXPECT_EQ(count, 2 * bs->degree + bs->span_count - 1) << name;
    EXPECT_EQ(node0, bs->degree - 1) << name;
    EXPECT_EQ(noden, node0 + bs->span_count) << name;
}
