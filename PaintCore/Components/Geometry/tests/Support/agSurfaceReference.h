#pragma once

// Surfaces as plain data, a textbook tensor-product evaluation beside the
// library's, and the library's surfaces built from the data.

#include <random>
#include <vector>

struct ag_surface;

// A surface of degrees mu, mv: the nu + 2mu - 1 u knots and nv + 2mv - 1 v knots
// of the library's net (no outermost knots), and (nu + mu) x (nv + mv) control
// points row by row (v outer), each dim Euclidean coordinates followed by its
// weight when the surface is rational.  ratu and ratv are the flags the
// library's surface gets; with either at -1 it stores its points homogeneous.
struct agSurfaceData
{
    int mu = 1, mv = 1, dim = 3;
    int ratu = 0, ratv = 0;
    int formu = 0, formv = 0;
    std::vector<double> u, v;
    std::vector<double> points;

    int nu() const { return int(u.size()) - 2 * mu + 1; }
    int nv() const { return int(v.size()) - 2 * mv + 1; }
    bool rational() const { return ratu != 0 || ratv != 0; }
    int pointSize() const { return dim + (rational() ? 1 : 0); }
    int columns() const { return nu() + mu; }
    int rows() const { return nv() + mv; }
    double* point(int i, int j) { return points.data() + (j * columns() + i) * pointSize(); }
    const double* point(int i, int j) const { return points.data() + (j * columns() + i) * pointSize(); }
    double weight(int i, int j) const { return rational() ? point(i, j)[dim] : 1.0; }
};

// The library's surface of the data: knots shared by consecutive lines of equal
// value, points in the surface's storage.  Null (with a test failure) when the
// library refuses.
ag_surface* agMakeSurface(const agSurfaceData& s);

// The derivative (i, j) at (u, v) by the textbook: the net differenced i times
// along u and j times along v, de Boor along u on each row of the result, then
// along v on those points, in long double; rational surfaces from the
// homogeneous net and the quotient rule.  On a knot the span after it is used,
// or the span before it where sideU (sideV) is -1; outside the domain the
// nearest span.
std::vector<double> agSurfaceDerivative(const agSurfaceData& s, int i, int j, double u, double v, int sideU = 1,
                                        int sideV = 1);

// The largest coordinate (in size) of the homogeneous net differenced i times
// along u and j along v: a natural size of that derivative.
double agDerivativeScale(const agSurfaceData& s, int i, int j);

// Knots for n spans of degree m over [0, n]: clamped (the first and last m
// equal) or uniform; `doubled` repeats the knot at that index of the domain
// (0 < doubled < n) once more, in place of the last domain knot's successor.
std::vector<double> agKnots(int m, int n, bool clamped, int doubled = 0);

// Seeded control points in [-1, 1]^dim with weights in [0.5, 2] when rational.
void agFillPoints(agSurfaceData& s, std::mt19937& random);
