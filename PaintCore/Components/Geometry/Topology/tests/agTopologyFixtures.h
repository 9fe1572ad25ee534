#pragma once

#include <array>
#include <vector>

// Small hand-built topology for the tests: bilinear patches and faces over
// their whole parameter rectangle.

struct ag_boundary;
struct ag_face;
struct ag_surface;
struct ag_tedge;

// The bilinear patch on [0, 1] x [0, 1] through the corners at (0, 0), (1, 0),
// (0, 1) and (1, 1), in that order.
ag_surface* agBilinear(const double (&corners)[4][3]);
// The plane patch S(u, v) = (u + x0, v, 0).
ag_surface* agUnitPlane(double x0 = 0.0);
// A face over the whole surface: four trimming edges with their 3-D curves,
// counter-clockwise from v = vmin, the surface owned by the face.
ag_face* agFaceOver(ag_surface* srf);
// The trimming edge along side (0 v = vmin, 1 u = umax, 2 v = vmax, 3 u = umin)
// of a face made by agFaceOver.
ag_tedge* agSide(ag_face* face, int side);
// A boundary on the plane patch agUnitPlane(x0) through the (u, v) points in
// order and back to the first: straight pedges, each with its 3-D line, both
// parametrised by length from 0.  No owner.
ag_boundary* agLoop(const std::vector<std::array<double, 2>>& uv, int btype, double x0 = 0.0);
