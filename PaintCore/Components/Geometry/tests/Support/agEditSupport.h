#pragma once

// Helpers of the editing tests: seeded splines, positions and samplings, so that
// an edit that must keep the curve is checked by evaluating before and after.

#include "agSplineReference.h"

#include <string>
#include <vector>

struct ag_spline;

// A clamped spline over [0, 1] with the interior knots given and seeded random
// points (weights 0.5 to 2 when rational).
agSplineData agClampedData(int degree, std::vector<double> interior, int dim, bool rational, unsigned seed);

// The position at t through the library's evaluation; NaN when it fails.
std::vector<double> agPosition(ag_spline* bs, double t);
// The positions at 100 parameters across [a, b], both ends included.
std::vector<std::vector<double>> agSample(ag_spline* bs, double a, double b);
// The largest difference of two samplings relative to the curve's size (at
// least 1); infinite when either holds a failed evaluation.
double agDeviation(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b);

// The multiplicities of the knot runs along the chain, first to last.
std::vector<int> agRuns(const ag_spline* bs);
// Counts the nodes of the chain and checks that node0 and noden sit where the
// degree and span count put them; a failure names the case.
void agExpectSoundChain(const ag_spline* bs, const std::string& name);
