#pragma once

// The records of boundary-represented topology.  Trimming edges, boundaries,
// faces, shells and parts sit in rings (next and prev; a ring of one points to
// itself) held by their owner, which points at the ring's first element.

#include "agObject.h"

struct ag_curve;
struct ag_surface;
struct ag_sub_str;
struct ag_boundary;
struct ag_face;
struct ag_shell;
struct ag_part;
struct ag_assembly;

// A trimming edge (class AG_TEDGE): its curve in the surface's parameter plane
// (pedge) and, unless its twin holds the shared one, its 3-D curve (edge).
struct ag_tedge : ag_ob
{
    ag_tedge* next;
    ag_tedge* prev;
    ag_boundary* owner;
    ag_curve* edge;    // owned; null when the twin owns the curve
    double e_tol;
    int revedge;       // 0 along the edge, 1 against it
    int gcon;          // continuity across the twin; -1 not yet known
    ag_curve* pedge;   // owned
    int mono;          // 1 when the pedge is monotone in u and v
    double pe_tol;
    ag_tedge* twin;
};

// A boundary (class AG_BOUNDARY): a ring of trimming edges.
struct ag_boundary : ag_ob
{
    ag_boundary* next;
    ag_boundary* prev;
    ag_face* owner;
    int btype;         // 0 outer, 1 inner
    ag_tedge* te0;
    ag_mmbox* box;     // in (u, v)
};

// A face (class AG_FACE): a surface bounded by a ring of boundaries, the outer
// one first.
struct ag_face : ag_ob
{
    ag_face* next;
    ag_face* prev;
    ag_shell* owner;
    ag_surface* srf;   // owned
    int flipnorm;      // 1: the face's normal is the surface's reversed
    int ftype;
    ag_sub_str* sub;
    ag_boundary* ob;   // the first (outer) boundary
    ag_mmbox* box;
};

// A shell (class AG_SHELL): a ring of faces.
struct ag_shell : ag_ob
{
    ag_shell* next;
    ag_shell* prev;
    ag_part* owner;
    int outer;         // 1 closed with outward normals, -1 inward, 0 open
    ag_face* face0;
    ag_mmbox* box;
};

// A part (class AG_PART): a ring of shells, the outer one first.
struct ag_part : ag_ob
{
    ag_part* next;
    ag_part* prev;
    ag_assembly* owner;
    ag_shell* oshell;
};

// An assembly (class AG_ASSEMBLY): a ring of parts.
struct ag_assembly : ag_ob
{
    ag_part* part0;
    ag_mmbox* box;
};

using AG_TEDGE = ag_tedge;
using AG_BOUNDARY = ag_boundary;
using AG_FACE = ag_face;
using AG_SHELL = ag_shell;
using AG_PART = ag_part;
using AG_ASSEMBLY = ag_assembly;
