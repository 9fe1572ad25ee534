#pragma once

// Exact rational nets of analytic surfaces, built as surfaces of revolution
// about the z axis: a profile in the (r, z) half-plane swept by a circle of
// quarter spans (end weights 1, middle weights sqrt(2)/2), so that every
// property the library reads off a net is known in closed form.

#include "agSurfaceReference.h"

#include <vector>

// A planar B-spline in the (r, z) half-plane: its library knots (no outermost
// ones), points (r, z) and weights.
struct agProfile
{
    int degree = 1;
    std::vector<double> knots;
    std::vector<double> r, z, w;
};

// The straight profile from (r0, z0) to (r1, z1) over [0, 1].
agProfile agLineProfile(double r0, double z0, double r1, double z1);
// The arc of `quarters` quarter circles about (rc, zc) of radius rho,
// counter-clockwise in the (r, z) plane from the angle start (radians), one
// knot unit per quarter.
agProfile agArcProfile(double rc, double zc, double rho, double start, int quarters);

// How the profile is swept.
struct agSweep
{
    int quarters = 4;         // circle spans, each a quarter turn
    bool circleInU = true;    // the circles run along u (the profile along v)
    bool outward = true;      // Su x Sv points away from the axis
    int rat = 1;              // the flags of both directions: 1, or -1 homogeneous
};

// The net of the profile swept about the z axis from the x axis on.
agSurfaceData agRevolve(const agProfile& profile, const agSweep& sweep);
