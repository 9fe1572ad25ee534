#pragma once

#include "agObject.h"

struct ag_sub_str;

// A node of a surface's net, linked both ways in both directions (null at the
// net's border).  Pw points at the control point (dim doubles, then the weight
// when the surface is rational; null on knot-only nodes); u and v at the node's
// knots, shared by a whole column (u) and a whole row (v).
struct ag_snode
{
    ag_snode* unext;
    ag_snode* uprev;
    ag_snode* vnext;
    ag_snode* vprev;
    double* Pw;
    double* u;
    double* v;
};

// A tensor-product spline surface (class AG_SURFACE): a net of (nu + 2mu - 1)
// columns by (nv + 2mv - 1) rows of nodes; the mu - 1 columns left of node0 and
// the mv - 1 rows below it carry knots only.  node0 starts the domain, noden (nu
// columns right of and nv rows above node0) ends it.
struct ag_surface : ag_ob
{
    int dim;
    int stype;
    int mu, mv;         // degrees
    int nu, nv;         // spans
    int ratu, ratv;     // 0, 1 rational, -1 rational in homogeneous form
    int formu, formv;   // 0 open, 1 closed, 2 periodic
    int poleu, polev;   // collapsed sides: 0 none, 1 low, 2 high, 3 both
    ag_snode* node0;
    ag_snode* noden;
    ag_snode* node;     // the last span found; not owned
    ag_mmbox* box;
    ag_sub_str* sub_str;
};

// A point of a span array's grid.
struct ag_spnode
{
    ag_spnode* unext;
    ag_spnode* uprev;
    ag_spnode* vnext;
    ag_spnode* vprev;
    double* P;  // dim doubles
};

// A rectangular grid of nu by nv points (class AG_SP_ARRAY); sp1 is the lower
// left point, spn the upper right one.
struct ag_sp_array : ag_ob
{
    int dim;
    int nu, nv;
    ag_spnode* sp1;
    ag_spnode* spn;
    ag_mmbox* box;
};

// The net in one direction: 0 along u, 1 along v.
inline ag_snode* AGI_snode_next(const ag_snode* n, int direction)
{
    return direction == 0 ? n->unext : n->vnext;
}
inline ag_snode* AGI_snode_prev(const ag_snode* n, int direction)
{
    return direction == 0 ? n->uprev : n->vprev;
}
inline double* AGI_snode_knot(const ag_snode* n, int direction)
{
    return direction == 0 ? n->u : n->v;
}

using AG_SURFACE = ag_surface;
using AG_SNODE = ag_snode;
using SPNODE = ag_spnode;
using AG_SP_ARRAY = ag_sp_array;
