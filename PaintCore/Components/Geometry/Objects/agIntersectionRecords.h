#pragma once

// The records of intersection results, each in a circular doubly linked list
// (a list of one points to itself).

struct ag_face;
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

using AG_CCXD = ag_ccxd;
using AG_CSXD = ag_csxd;
using AG_TEFXD = ag_tefxd;
using AG_TEFXDP = ag_tefxdp;
