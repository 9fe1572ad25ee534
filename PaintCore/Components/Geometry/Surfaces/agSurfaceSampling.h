#pragma once

// Bounds found by sampling a surface, for surfaces whose control net says
// nothing of their shape (procedural ones, agSurfaceProcedural.h): the box of
// a sampled value over a parameter rectangle, grown by the sampling's last
// change, with limits that end the sampling as soon as the value leaves them.
//
// A sampler writes n values for (u, v) and answers 1, or 0 when it cannot.
// Without a sampler the value is the surface's point (n the surface's dim).
// Limits, when the limits flag is set, are per value i: its lower limit is
// passed when lowFlags[i] is set and the box minimum falls below lowLimits[i],
// its upper one when highFlags[i] is set and the maximum rises above
// highLimits[i].
//
// Results of the samplings: 1 a limit was passed (the box holds the samples
// taken so far), 0 done, -1 a sample could not be had, n is outside
// 1..AG_MAX_DIM (the surface's dim without a sampler) or an argument is
// missing.  Samples join the box; an invalid box starts with the first one.

struct ag_mmbox;
struct ag_surface;

using agSrfSampler = int (*)(ag_surface* srf, void* data, double* value, double u, double v);

// The box of the surface's points (mode 0, or of the span at its node for mode
// 1), span by span with ag_srf_sub_boxf to AG_tol_dist.  0; -1 without a net,
// a span or a sample.
int ag_srf_box_gen(ag_surface* srf, int mode, ag_mmbox* box);

// The box over [ulo, uhi] x [vlo, vhi]: the centre, then the four sides with 6
// intervals each, then grids of 4 and 8 intervals a side.  When a grid changes
// the box by at most tol / 2 it is widened on every side by that change, and
// by tol / 10 at least; when neither settles, by twice the last change.
int ag_srf_sub_boxf(ag_surface* srf, int n, agSrfSampler sampler, void* data, ag_mmbox* box, int limits,
                    double ulo, double vlo, double uhi, double vhi, double tol, const int* lowFlags,
                    const int* highFlags, const double* lowLimits, const double* highLimits);

// The lines of a rectangle that ag_srf_box_ini_e samples, each from its first
// corner; any other number is the middle line of constant u.
enum agSampledLine
{
    AG_LINE_VLO = 0,    // v = vlo, from ulo to uhi
    AG_LINE_UHI = 1,    // u = uhi, from vlo to vhi
    AG_LINE_VHI = 2,    // v = vhi, from ulo to uhi
    AG_LINE_ULO = 3,    // u = ulo, from vlo to vhi
    AG_LINE_VMID = 4,   // v = (vlo + vhi) / 2, from ulo to uhi
    AG_LINE_UMID = 5,   // u = (ulo + uhi) / 2, from vlo to vhi
};
// Which ends of the line are sampled; interior samples always are.
enum agSampledEnds
{
    AG_ENDS_FIRST = 0,
    AG_ENDS_LAST = 1,
    AG_ENDS_BOTH = 2,
    AG_ENDS_NONE = 3,
};
// The b + 1 evenly spaced samples of a line (none for b below 0).
int ag_srf_box_ini_e(ag_surface* srf, int line, int b, int ends, int n, agSrfSampler sampler, double ulo,
                     double vlo, double uhi, double vhi, void* data, ag_mmbox* box, int limits,
                     const int* lowFlags, const int* highFlags, const double* lowLimits, const double* highLimits);

// One pass over the (h + 1) x (h + 1) grid of the rectangle: the points with an
// odd index in u or v (a coarser pass sampled the others), every point for h
// = 2.  *growth receives the largest change of a bound, 0 for h = 1.
int ag_srf_box_pwr_2(ag_surface* srf, int h, int n, agSrfSampler sampler, void* data, ag_mmbox* box, double ulo,
                     double vlo, double uhi, double vhi, double* growth, int limits, const int* lowFlags,
                     const int* highFlags, const double* lowLimits, const double* highLimits);

// The frame the slab sampler measures in (agCake.h): origin, axes, normal and
// the reciprocal vectors of the axes.
struct ag_cake_frame
{
    double origin[3];
    double axis1[3];
    double axis2[3];
    double normal[3];
    double r1[3];
    double r2[3];
};

// Samplers.  The slab's (3 values, data an ag_cake_frame): the oblique
// coordinates (r1 . d, r2 . d, normal . d) of d = S(u, v) - origin.  The
// turning's (2 values, data a unit direction D): c = N(u, v) . D and
// max(0, 1 - c^2), c = 0 where the normal cannot be had.  The distance's (1
// value, data a point of the surface's dim): |S(u, v) - P|.  Each answers 0
// where the surface cannot be evaluated (the distance then 0), else 1.
int ag_eval_srf_cake(ag_surface* srf, void* frame, double* value, double u, double v);
int ag_eval_srf_ang(ag_surface* srf, void* direction, double* value, double u, double v);
int ag_eval_srf_dist(ag_surface* srf, void* point, double* value, double u, double v);
