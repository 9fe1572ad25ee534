#pragma once

// A surface defined by a procedure of the library's user: the B-spline net then
// only gives the parameter structure, and the definition, kept in the
// surface's sub-structure list (kind AG_SUB_SURFACE_PRECISE, agSubStructure.h),
// evaluates it.  Whether a surface has one: ag_q_srf_prc (agSubStructure.h).

struct ag_cake;
struct ag_mmbox;
struct ag_spline;
struct ag_spnode;
struct ag_surface;
struct ag_srf_prc;

// The definition's operations; an empty entry selects the library's own
// behaviour.
struct ag_srf_prc_ops
{
    ag_spline* (*iso_curve)(ag_surface* srf, ag_spline* bs, int fixedV, double parameter);
    int (*eval)(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v);
    int (*copy)(ag_surface* source, ag_surface* target, int mode);
    void* reserved;
    int (*box)(ag_surface* srf, int mode, ag_mmbox* box);
    int (*cake)(ag_surface* srf, ag_cake* cake);
    void (*destroy)(ag_srf_prc** record);
};

struct ag_srf_prc
{
    ag_surface* owner;
    double param;    // the user's, copied with the definition
    void* data1;     // the user's data, copied unchanged
    void* data2;     // the record owns the user's data when this holds its own address
    void* data3;
    ag_srf_prc_ops ops;  // the record's own copy
};
using SRF_PRC = ag_srf_prc;
using SRF_PRC_OPS = ag_srf_prc_ops;

// Evaluation by the definition's eval entry into a derivative grid
// (agSurfaceEval.h): its result; 0 without a definition, -1 for a definition
// without an eval entry.
int ag_eval_srf_prc(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v);
