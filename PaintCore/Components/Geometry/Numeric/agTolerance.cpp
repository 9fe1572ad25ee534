/*
 * Defines the global tolerances from one set of constants, used twice: as constant initialisers,
 * which need no start-up code to run, and in ag_init_tolerances, which undoes any later
 * assignment. The squares and multiples are fixed at compile time, so assigning AG_tol_dist at run
 * time leaves AG_tol_dist2 and AG_tol_dist10 as they were.
 */
#include "agTolerance.h"

namespace {

// The squares are computed in doubles, as the set-up computes them: 1e-10 squared
// is 1.0000000000000001e-20, one unit above the literal 1e-20.
constexpr double kMach = 0x1p-52;
// A power of two squares exactly, so this is kMach * kMach without rounding.
constexpr double kMach2 = 0x1p-104;
constexpr double kMach10 = 10 * kMach;
constexpr double kMachSqrt = 0x1p-26;
constexpr double kDist = 1e-6;
constexpr double kDist2 = kDist * kDist;
constexpr double kDist10 = 10 * kDist;
constexpr double kOrtho = 0.008726535498373935;
constexpr double kOrtho2 = kOrtho * kOrtho;
constexpr double kParall = 0.9999619230641713;
constexpr double kKnot = 1e-10;
constexpr double kKnot2 = kKnot * kKnot;
constexpr double kFit = 0.01;

} // namespace

double AG_tol_mach = kMach;
double AG_tol_mach2 = kMach2;
double AG_tol_mach10 = kMach10;
double AG_tol_machsqrt = kMachSqrt;
double AG_tol_dist = kDist;
double AG_tol_dist2 = kDist2;
double AG_tol_dist10 = kDist10;
double AG_tol_ortho = kOrtho;
double AG_tol_ortho2 = kOrtho2;
double AG_tol_parall = kParall;
double AG_tol_dot = kParall;
double AG_tol_knot = kKnot;
double AG_tol_knot2 = kKnot2;
double AG_tol_cfit = kFit;
double AG_tol_sfit = kFit;

// A tolerance added above needs its line here too, or a changed value would survive the reset.
void ag_init_tolerances()
{
    AG_tol_mach = kMach;
    AG_tol_mach2 = kMach2;
    AG_tol_mach10 = kMach10;
    AG_tol_machsqrt = kMachSqrt;
    AG_tol_dist = kDist;
    AG_tol_dist2 = kDist2;
    AG_tol_dist10 = kDist10;
    AG_tol_ortho = kOrtho;
    AG_tol_parall = kParall;
    AG_tol_ortho2 = kOrtho2;
    AG_tol_knot = kKnot;
    AG_tol_knot2 = kKnot2;
    AG_tol_cfit = kFit;
    AG_tol_sfit = kFit;
    AG_tol_dot = kParall;
}
