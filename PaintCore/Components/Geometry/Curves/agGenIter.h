#pragma once

// The iteration driver of Newton-like searches over curve and surface
// parameters: it keeps each parameter inside the span it belongs to, stops it at
// a span boundary on the first step that would cross it and lets it pass into
// the neighbouring span on the next step in the same direction, damps steps
// that do not lower the merit, and spends step and refinement budgets.

struct ag_curve;
struct ag_spline;
struct ag_surface;
struct ag_gen_iter_ctx;

using agIterCallback = void (*)(ag_gen_iter_ctx* ctx);

struct ag_gen_iter_ctx
{
    double merit;  // the current error, written by eval; below 1 is within tolerance
    int status;    // 0; a callback sets it non-zero to abort
    int n_bs, n_crv, n_srf;  // spline parameters, curve parameters, surface (u, v) pairs
    ag_spline** bs;
    ag_curve** crv;
    ag_surface** srf;
    int* bs_wrap;    // per parameter: 1 lets it wrap from one end of the domain to
    int* crv_wrap;   // the other (closed objects)
    int* u_wrap;
    int* v_wrap;
    double* bs_t;    // the current values
    double* crv_t;
    double* srf_u;
    double* srf_v;
    double* bs_new;  // the values the step proposes
    double* crv_new;
    double* srf_u_new;
    double* srf_v_new;
    agIterCallback step;  // writes the proposed values
    agIterCallback eval;  // evaluates at the current values, writes merit
    void* data;           // the callbacks' own
    int steps;            // step budget
    int refine;           // budget of further steps once the merit is below 1
};

// Locates every parameter (clamping it into its domain), evaluates, then steps
// until a budget is spent.  0 converged (merit at most 1 in magnitude), 1 the
// budgets spent without convergence, -1 as soon as a callback sets status (the
// parameters keep the values last applied) or for a context without callbacks
// or whose objects cannot be searched.
int ag_gen_iter(ag_gen_iter_ctx* ctx);
