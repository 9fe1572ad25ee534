#pragma once

// The compact spline: a B-spline curve kept flat for fast repeated evaluation.
// The spline record (agSpline.h) keeps its knots and points on a chain of nodes
// with shared knot values; the compact spline keeps the same curve in one block:
// the knot vector, the control points and the cached box.  It converts from a
// spline and back, and evaluates with any number of derivatives through a
// workspace taken from a process-wide pool, so that once the pool holds a
// workspace large enough an evaluation allocates nothing.
//
// Indexing: degree m, n spans, n + m control points 0 .. n + m - 1 and the
// n + 2m + 1 knots -m .. n + m.  The domain is [knots[0], knots[n]]; span j is
// [knots[j], knots[j + 1]], controlled by points j .. j + m.  The two outermost
// knots are no part of the spline record and are made up on conversion: the
// outermost intervals repeat their neighbours' lengths (zero for degree 1).
// Rational points are stored as (x1 .. xdim, w), not multiplied by the weight.
//
// A compact spline is evaluated by one thread at a time: evaluation and the box
// write its search state and box cache.

#include "qoReferenceCount.h"

#include <cstdio>
#include <memory>

struct ag_spline;

namespace qoAG {

class agCompactSplineEval;

class agCompactSpline : public qo::ReferenceCount
{
public:
    explicit agCompactSpline(const ag_spline* bs);
    agCompactSpline(const agCompactSpline& other);
    agCompactSpline& operator=(const agCompactSpline& other);
    ~agCompactSpline() override;

    // Shapes the object; the storage is kept (with its values) when n, m, dim and
    // rational are those it has, otherwise made anew with its values undefined.
    // The box cache is dropped either way.
    void initialize(int n, int m, int form, int dim, bool rational);
    // The contents become the spline's.  A homogeneous spline (rat -1) becomes a
    // non-rational one of dim + 1 coordinates.
    void fromAG(const ag_spline* bs);
    // A new spline record with these knots (sharing joined) and points, owned by
    // the caller; null when the object is empty.
    ag_spline* toAG() const;
    // After knots or points were changed in place.
    void modified();
    // The box of the control points (which holds the curve), dim values each.
    void getBoundingBox(double* min, double* max) const;
    void getDomain(double& t0, double& t1) const;

    // The span for t, searching from span `start`; wraps t (written back) when
    // form > 0, and moves it onto the other end of the domain where a periodic
    // spline's end is asked from the side beyond it.
    int findInterval(double& t, bool fromAbove, int n, int form, double t0, double t1, const double* knots,
                     int start) const;
    // Loads the span for t into the workspace, from the end nearer to t.
    void loadWorkspace(double t, bool fromAbove, agCompactSplineEval* ws) const;
    // Position and derivatives 1 .. nd at t: out[k] (k = 0 .. nd) null or dim
    // doubles.  On a knot, fromAbove takes the span that begins there, else the
    // one that ends there.  Outside the domain of an open spline its end pieces
    // are extended.  nd below 0 writes the position only.
    void eval_n(double t, bool fromAbove, double** out, int nd) const;
    void print(FILE* file) const;

    int spanCount = 0;
    int degree = 0;
    int form = 0;  // above 0: parameters wrap
    int dim = 0;
    int dimh = 0;  // values per control point
    bool inputRational = false;
    bool reallyRational = false;
    mutable bool boxValid = false;
    double* boxMin = nullptr;
    double* boxMax = nullptr;
    mutable int lastInterval = 0;  // where the next search starts
    int pointCount = 0;
    int order = 0;
    int firstKnotIndex = 0;
    int lastKnotIndex = 0;
    std::unique_ptr<double[]> storage;
    double* knots = nullptr;   // knots[-m .. n + m]
    double* points = nullptr;  // point i at points[i * dimh]

private:
    void clear();
};

} // namespace qoAG
