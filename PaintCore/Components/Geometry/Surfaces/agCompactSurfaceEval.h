#pragma once

// The workspace in which a compact surface (agCompactSurface.h) evaluates one
// patch, its kernels, and the process-wide pool of idle workspaces.
//
// The workspace holds the patch's knots in each direction and a square grid
// of points, always four values a point, so that one grid serves every
// supported surface: row i is u index i, point j within it v index j.  The
// kernels run de Boor's scheme along u on every column, then along v on the
// rows needed, and then turn the grid into derivatives by differences, first
// along u, then along v; afterwards point (i, j) holds the derivative of order
// i in u and j in v, for every i + j up to the order asked for.  Four kernels
// give the same result: one for bicubic and one for biquintic patches of three
// values a point, whose degrees are fixed at compile time so that every loop is
// laid out, and a general one each for three and for four values a point.

#include "qoVector.h"

#include <memory>

namespace qoAG {

class agCompactSurfaceEval
{
public:
    // The highest total derivative order the workspace evaluates.
    static constexpr int kMaxOrder = 6;

    agCompactSurfaceEval() = default;
    virtual ~agCompactSurfaceEval();
    agCompactSurfaceEval(const agCompactSurfaceEval&) = delete;
    agCompactSurfaceEval& operator=(const agCompactSurfaceEval&) = delete;

    // Room for a grid of c by c points and the knots of degree c - 1; the
    // storage is kept when it is large enough.
    void resize(int c);
    // Derivatives of total order 0 .. nd (at most kMaxOrder) of the loaded
    // patch into out, in triangular order: out[T(i + j) + j] receives the
    // derivative of order i in u and j in v, with T(d) = d (d + 1) / 2, as dim
    // values; null entries are skipped.
    void doEvaluation(int nd, double** out);
    void doEvaluation_3_3x3(int nd);
    void doEvaluation_3_5x5(int nd);
    void doEvaluation_3(int nd);
    void doEvaluation_4(int nd);
    // The quotient rule on a grid of homogeneous derivatives (weight last):
    // the three coordinates of every derivative up to nd become Euclidean,
    // lower orders first.  A weight of 0 gives values that are not finite.
    void createNonRationalDerivatives(int nd);
    void loadResult3(int nd, double** out);
    void loadResult4(int nd, double** out);

    double* point(int i, int j) { return rows[i] + j * pointStride; }

    bool forwardU = true;  // the patch was loaded in knot order in u
    bool forwardV = true;
    int mu = 0;
    int mv = 0;
    int capacity = 0;
    int dim = 0;
    int dimh = 0;
    bool rational = false;
    double paramU = 0.0;  // the parameters evaluated, after any wrap
    double paramV = 0.0;
    int uInterval = 0;    // the spans of the last load
    int vInterval = 0;
    std::unique_ptr<double[]> storage;
    double* uKnotWork = nullptr;  // uKnotWork[-(capacity - 1) .. capacity]
    double* vKnotWork = nullptr;
    double* grid = nullptr;       // capacity rows of capacity points of 4 values
    std::unique_ptr<double*[]> rows;
    int rowStride = 0;
    int pointStride = 4;
};

// The pool of idle workspaces, used like the compact spline's: every access
// between ag_lock and ag_unlock, pooling only while the lock hooks are set;
// the pooled workspaces are destroyed by the library's clean-up.
extern qo::vector<agCompactSurfaceEval*> evalCache;
// A workspace from the pool (or new) for degrees mu, mv, sized for them.
agCompactSurfaceEval* getSurfaceEvalCtx(int mu, int mv, int dim, int dimh);
// Gives a workspace back to the pool (deleted without lock hooks); null is ignored.
void returnSurfaceEvalCtx(agCompactSurfaceEval* ws);

} // namespace qoAG
