#pragma once

// The records of intersection results, each in a circular doubly linked list
// (a list of one points to itself), and the five header objects that hand them
// back: each header borrows the curves, surfaces or faces that were intersected
// and owns its lists, whose first record it points at (null for none).

#include "agObject.h"

struct ag_curve;
struct ag_crvs_list;
struct ag_face;
struct ag_surface;
struct ag_tedge;
struct ag_xss_sing_pt;

// One point of a curve-curve intersection: parameters and points on the first
// curve (s, A) and the second (t, B); plane curves have a zero third coordinate.
struct ag_ccxd
{
    ag_ccxd* next;
    ag_ccxd* prev;
    double s;
    double t;
    double A[3];
    double B[3];
    double dist;
    int at_s_knot;
    int at_t_knot;
    int md_A_to_B;
    int md_B_to_A;
    int parallel;
    int from;
    int to;
};

// One point of a curve-surface intersection.
struct ag_csxd
{
    ag_csxd* next;
    ag_csxd* prev;
    double t;
    double uv[2];
    double C[3];
    double S[3];
    double dist;
    int at_t_knot;
    int at_u_knot;
    int at_v_knot;
    int md_C_to_su;
    int md_C_to_sv;
    int md_S_to_C;
    int parallel;
    int from;
    int to;
};

// One face-side datum of a trimming-edge/face intersection point, in the point's
// ring of data.
struct ag_tefxd
{
    ag_tefxd* next;
    ag_tefxd* prev;
    ag_face* face;     // borrowed
    double uv[2];
    double vec[3];
    int tan_te;
    int tan_tw;
    int from;
    int to;
    ag_tedge* bnd_te;  // borrowed
    double dist;
    double bnd_t;
};

// One trimming-edge/face intersection point.
struct ag_tefxdp
{
    ag_tefxdp* next;
    ag_tefxdp* prev;
    ag_xss_sing_pt* sing_pt;  // owned
    int kind;
    double P[3];
    double vec0[3];
    double uv_te[2];
    double uv_tw[2];
    double vec1[3];
    double vec2[3];
    double t;
    double t_pe;
    double t_tw;
    void* data;
    ag_tefxd* fxd0;           // owned ring of data
};

// One point node of a surface-surface point segment, in the segment's ring
// through next.
struct ag_xss_pseg_pt
{
    ag_xss_pseg_pt* next;
    double P[3];
};

// A point segment of a surface-surface intersection: a ring of point nodes.
struct ag_xss_pseg
{
    ag_xss_pseg* next;
    ag_xss_pseg* prev;
    ag_xss_pseg_pt* pt0;  // owned ring
    void* spare[3];
};

// A curve segment of a surface-surface intersection: the curve in space and on
// each surface's parameter plane, with the codes of its ends and sides.
struct ag_xss_cseg
{
    ag_xss_cseg* next;
    ag_xss_cseg* prev;
    int V_id0, V_id1;
    ag_curve* crv;    // owned
    ag_curve* pcrvA;  // owned
    ag_curve* pcrvB;  // owned
    int tan0, tan1;
    int lhsA, rhsA, lhsB, rhsB;
};

// A reference point of a surface-surface intersection: its point on each
// surface with the parameters there.
struct ag_xss_refpt
{
    ag_xss_refpt* next;
    ag_xss_refpt* prev;
    int V_id;
    double Va[3];
    double Vb[3];
    double pVa[2];
    double pVb[2];
    double dist;
    int ptype;
};

// A new trimming edge of a face-face intersection, with the trimming edges of
// the face its two ends lie on.
struct ag_tedl
{
    ag_tedl* next;
    ag_tedl* prev;
    int V_id0, V_id1;
    int eonf0, eonf1;
    ag_tedge* te;  // owned
    int ff_tan0, ff_tan1;
    int lhs, rhs;
    ag_tedge* ote0;  // borrowed
    void* spare0;
    double t0;
    void* spare0b[3];
    ag_tedge* ote1;  // borrowed
    void* spare1;
    double t1;
    void* spare1b[3];
};

// A curve-curve result (class AG_XCC_HEADER).
struct ag_xcc_header : ag_ob
{
    double eps;  // -1 in a new header
    ag_curve* crvA;
    ag_curve* crvB;
    ag_ccxd* ccxd0;
};

// A curve-surface result (class AG_XCS_HEADER); its points in increasing t.
struct ag_xcs_header : ag_ob
{
    double eps;
    ag_curve* crv;
    ag_surface* srf;
    ag_csxd* csxd0;
};

// A surface-surface result in segments (class AG_XSS_HEADER).
struct ag_xss_header : ag_ob
{
    ag_surface* srfA;
    ag_surface* srfB;
    double eps;
    double ftol;
    ag_xss_pseg* pseg0;
    ag_xss_cseg* cseg0;
    ag_xss_refpt* refpt0;
};

// A surface-surface result as curves and points in space (class
// AG_XSS_3D_HEADER).
struct ag_xss_3d_header : ag_ob
{
    ag_surface* srfA;
    ag_surface* srfB;
    double ftol;
    ag_crvs_list* x_crvs;     // owned
    ag_ob* x_pts;             // owned; any object that counts its points
    ag_crvs_list* x_crvs_ov;  // owned: where the surfaces overlap
};

// A face-face result (class AG_XFF_HEADER): the new trimming edges of each face.
struct ag_xff_header : ag_ob
{
    ag_face* fA;
    ag_face* fB;
    double ftol;
    ag_tedl* nteAdp;
    ag_tedl* nteBdp;
};

using AG_CCXD = ag_ccxd;
using AG_CSXD = ag_csxd;
using AG_TEFXD = ag_tefxd;
using AG_TEFXDP = ag_tefxdp;
using AG_XSS_PSEG_PT = ag_xss_pseg_pt;
using AG_XSS_PSEG = ag_xss_pseg;
using AG_XSS_CSEG = ag_xss_cseg;
using AG_XSS_REFPT = ag_xss_refpt;
using AG_TEDL = ag_tedl;
using AG_XCC_HEADER = ag_xcc_header;
using AG_XCS_HEADER = ag_xcs_header;
using AG_XSS_HEADER = ag_xss_header;
using AG_XSS_3D_HEADER = ag_xss_3d_header;
using AG_XFF_HEADER = ag_xff_header;
