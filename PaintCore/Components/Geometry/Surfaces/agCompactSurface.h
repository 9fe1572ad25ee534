#pragma once

// The compact surface: a tensor-product B-spline surface kept flat for fast
// repeated evaluation, the counterpart of the compact spline (agCompactSpline.h).
// The surface record (agSurface.h) keeps its knots and points on a net of
// linked nodes; the compact surface keeps the same surface in one block: the u
// knots, the v knots and the control grid, with its bounding box cached beside
// them.  It converts from a surface and back, knows which of its edges
// collapse to a point, and evaluates a point with its partial derivatives
// through a workspace (agCompactSurfaceEval.h), pooled so that once the pool
// holds a workspace large enough an evaluation allocates nothing.
//
// Indexing: degrees mu, mv, nu by nv spans; (nu + mu) columns (u index i) by
// (nv + mv) rows (v index j) of control points; u knots -mu .. nu + mu and v
// knots -mv .. nv + mv, the outermost of each made up on conversion as for the
// compact spline.  The domain is [uKnots[0], uKnots[nu]] x [vKnots[0],
// vKnots[nv]].  Edges: 0 is v = vmin (row 0), 1 u = umax (the last column), 2
// v = vmax (the last row), 3 u = umin (column 0).
//
// Supported shapes: points of three coordinates, plain or rational (x, y, z,
// w, not multiplied by the weight), and plain points of four coordinates, such
// as the homogeneous form of a rational surface.  Conversion refuses any other
// (the object stays empty), so that the four-value workspace and the box fit.
//
// A compact surface is evaluated by one thread at a time: evaluation, the box
// and the edge tests write their caches.

#include "qoReferenceCount.h"

#include <cstdio>
#include <memory>

struct ag_surface;

namespace qoAG {

class agCompactSurfaceEval;

class agCompactSurface : public qo::ReferenceCount
{
public:
    explicit agCompactSurface(const ag_surface* srf);
    agCompactSurface(const agCompactSurface& other);
    agCompactSurface& operator=(const agCompactSurface& other);
    ~agCompactSurface() override;

    // 1 when a surface of dim coordinates, rational or not, has a supported
    // shape: three coordinates, or four without a weight.
    static bool supported(int dim, bool rational);

    // Shapes the object anew, the caches dropped; the values are undefined.
    // An unsupported shape, or counts below 1, leave it empty.
    void initialize(int nu, int nv, int mu, int mv, int formu, int formv, int dim, bool rational);
    // The contents become the surface's; a homogeneous surface (a rational flag
    // of -1) becomes a plain one of dim + 1 coordinates.  A missing or broken
    // net, or an unsupported shape, leaves the object empty.
    void fromAG(const ag_surface* srf);
    // A new surface record with these knots (sharing joined, over-multiple
    // knots removed), points and the poles found by determineSingularities,
    // owned by the caller; null when the object is empty or memory is refused.
    ag_surface* toAG() const;
    // After knots or points were changed in place: the caches and poles go.
    void modified();
    bool empty() const { return !storage; }

    // The box of the control points (which holds the surface), dim values each.
    void getBoundingBox(double* min, double* max) const;
    void getUDomain(double& umin, double& umax) const;
    void getVDomain(double& vmin, double& vmax) const;

    // Loads the patch for (u, v) into the workspace, each direction from the
    // end nearer to its parameter.  On a knot line, from above takes the span
    // that begins there, from below the one that ends there; a closed
    // direction wraps its parameter, and from below at its start takes the
    // last span at the other end.
    void loadWorkspace(double u, double v, bool uFromAbove, bool vFromAbove, agCompactSurfaceEval* ws) const;
    // The point and its partial derivatives of total order up to nd (0 to 6)
    // in triangular order (agCompactSurfaceEval::doEvaluation): out[0] the
    // point, out[1], out[2] along u and v, out[3] to out[5] the second ones
    // uu, uv, vv, and so on; null entries are skipped.  Outside the domain of
    // an open direction its end patch is extended.  false, nothing written,
    // when the object is empty or nd lies outside 0 .. 6.
    bool eval_n(agCompactSurfaceEval* ws, double u, double v, bool uFromAbove, bool vFromAbove, double** out,
                int nd) const;
    // The same with a workspace from the pool.
    bool eval_n(double u, double v, bool uFromAbove, bool vFromAbove, double** out, int nd) const;

    // Whether an edge collapses to a point: its knot has full multiplicity and
    // every control point along it lies within the box's diagonal times the
    // square root of the machine precision of the first.
    bool edgeIsSingular(int edge) const;
    // Tests the four edges and sets the pole flags from them.
    void determineSingularities() const;

    // The print form, one line at a time.
    void print(void (*line)(const char*)) const;
    void print(FILE* file) const;

    int nu = 0;
    int nv = 0;
    int mu = 0;
    int mv = 0;
    int formu = 0;  // above 0: the parameter of that direction wraps
    int formv = 0;
    int dim = 0;
    int dimh = 0;   // values per control point
    bool inputRational = false;
    bool reallyRational = false;
    mutable int poleu = 0;  // 1 edge 3 collapses, 2 edge 1, 3 both
    mutable int polev = 0;  // 1 edge 0 collapses, 2 edge 2, 3 both
    mutable bool singularitiesKnown = false;
    mutable bool edge3Singular = false;
    mutable bool edge1Singular = false;
    mutable bool edge0Singular = false;
    mutable bool edge2Singular = false;
    mutable bool boxValid = false;
    mutable double boxMin[4] = {};
    mutable double boxMax[4] = {};
    int uPointCount = 0;
    int vPointCount = 0;
    int rowStride = 0;  // dimh * uPointCount
    int uOrder = 0;
    int vOrder = 0;
    int uFirstKnot = 0;
    int uLastKnot = 0;
    int vFirstKnot = 0;
    int vLastKnot = 0;
    mutable int lastUInterval = 0;  // where the next searches start
    mutable int lastVInterval = 0;
    std::unique_ptr<double[]> storage;
    double* uKnots = nullptr;   // uKnots[-mu .. nu + mu]
    double* vKnots = nullptr;   // vKnots[-mv .. nv + mv]
    double* points = nullptr;   // point (i, j) at points[i * dimh + j * rowStride]

private:
    void clear();
    const double* point(int i, int j) const { return points + i * dimh + j * rowStride; }
    // The first dim values of point (i, j), divided by the fourth in the
    // homogeneous form (a weight of 0 leaves them).
    void projected(int i, int j, double* out) const;
};

} // namespace qoAG
