#pragma once

// The workspace in which a compact spline (agCompactSpline.h) evaluates one
// span, the process-wide pool of idle workspaces, and the parameter wrap of
// periodic compact curves and surfaces.

#include "qoVector.h"

#include <memory>

namespace qoAG {

// The evaluation workspace: the knots and points of one span and the de Boor
// triangle, in rows of dimh values.
class agCompactSplineEval
{
public:
    agCompactSplineEval() = default;
    virtual ~agCompactSplineEval();
    agCompactSplineEval(const agCompactSplineEval&) = delete;
    agCompactSplineEval& operator=(const agCompactSplineEval&) = delete;

    // Room for `rows` rows; the storage is kept when it is large enough and dim
    // and dimh are unchanged.
    void resize(int rows, int dim, int dimh);
    // Derivatives 0 .. nd of the loaded span into out (see eval_n).
    void doEvaluation(int nd, double** out);
    // de Boor on the loaded rows, then k derivatives by differences: rows[i] is
    // the i-th derivative (homogeneous when rational).
    void eval(int k);
    // The quotient rule over rows 0 .. k; nothing when the weight is 0.
    void createNonRationalDerivatives(int k);
    void loadResult(int nd, int k, double** out);

    bool forward = true;
    int degree = 0;
    int rowCount = 0;
    int dim = 0;
    int dimh = 0;
    bool rational = false;
    double param = 0.0;
    int interval = 0;
    std::unique_ptr<double[]> storage;
    double* knotWork = nullptr;   // knotWork[-(rowCount - 1) .. rowCount]
    double* pointWork = nullptr;  // rowCount rows of dimh values
    std::unique_ptr<double*[]> rows;
};

// The pool of idle workspaces.  Pooling happens only while the lock hooks are
// set, every access between ag_lock and ag_unlock; the pooled workspaces are
// destroyed by the library's clean-up.
extern qo::vector<agCompactSplineEval*> evalSplineCache;
// A workspace for degree m from the pool (or new), sized for m + 1 rows.
agCompactSplineEval* getSplineEvalCtx(int m, int dim, int dimh);
// Gives a workspace back to the pool (deleted without lock hooks); null is ignored.
void returnSplineEvalCtx(agCompactSplineEval* ws);
// Moves t into [t0, t1] by whole periods: below t0 it lands in [t0, t1), above
// t1 in (t0, t1]; t0 and t1 themselves stay.  Nothing for a period that is not
// positive or a t that is not finite.
void periodicWrap(double& t, double t0, double t1);

} // namespace qoAG
