#pragma once

// The closest point on a surface near a start, as the topology code asks for
// it: a local search from the caller's (u, v) that does not jump across a
// seam, and a global search only when that fails; on a closed direction the
// result comes back on the start's side of the seam.  The driver also says
// whether the result lies on a singular (collapsed) side of the surface, where
// one of its parameters means nothing, so that a caller can take that one
// from elsewhere.  The two searches are callbacks, so that any pair serves.

struct ag_surface;

// The searches and the surface they run on.  Each callback takes the context,
// a 3-D point and the (u, v) that holds its start and receives its result;
// non-zero on success.
struct rma_clspt_srf_ctx
{
    int (*local)(rma_clspt_srf_ctx* ctx, const double* pt, double* uv);
    int (*global)(rma_clspt_srf_ctx* ctx, const double* pt, double* uv);
    ag_surface* srf;
};

// The singular side a result lies on.
enum
{
    RMA_SIDE_NONE = 0,
    RMA_SIDE_U_LOW = 1,
    RMA_SIDE_V_HIGH = 2,
    RMA_SIDE_U_HIGH = 3,
    RMA_SIDE_V_LOW = 4,
};

// The point of ctx->srf nearest to pt into uv, which holds the start.  With
// max_iter above 0 the local search runs first, with the surface's forms held
// open so that it stays by the start, and the global one only when it fails;
// with max_iter at most 0 the global one alone (the start is not read).
// Parameters within the knot tolerance of the domain's edges are put on
// them, and after a local search a result more than 0.6 of a closed
// direction's length from the start that lies within 0.01 of it from one end
// moves to the other end.  Returns the singular side (RMA_SIDE_...) of the
// result, or -1, uv as it came, for a missing context or surface, a surface
// without domain, a point (or, with a local search asked for, a start) that is
// not finite, or when both searches fail.
int rma_clspt_srf_guts(rma_clspt_srf_ctx* ctx, const double* pt, int max_iter, double* uv);

// The surface code's searches as callbacks: the local closest point from the
// start (ag_cls_pt_srf_uv, agSurfaceClosestPoint.h) and the global closest
// point (ag_cls_pt_srf).  Each answers the search's result.
int rma_clspt_srf_local(rma_clspt_srf_ctx* ctx, const double* pt, double* uv);
int rma_clspt_srf_global(rma_clspt_srf_ctx* ctx, const double* pt, double* uv);
