#pragma once

// The records of meshes and of the objects that stand beside them: the triangle
// mesh with its vertices, edges and faces, the pooled tessellation mesh, the
// triangular patch and the plate.

#include "agObject.h"

struct ag_mmbox;
struct ag_meshvertex;
struct ag_meshedge;
struct ag_meshface;

// A triangle mesh (class AG_MESH): rings of vertices, edges and faces, each held
// at its first element.  The mesh owns every element of its rings.
struct ag_mesh : ag_ob
{
    ag_meshvertex* vertex0;
    ag_meshedge* edge0;
    ag_meshface* face0;
    ag_mmbox* box;  // owned; null until first asked for
};

// Every mesh element begins with its ring links and the caller's label; a new
// element is a ring of one.

// A vertex (class AG_MESHVERTEX) in its short form, that of a plain point (type
// 0).  It lists each incident edge once per end of the edge that lies at it, so
// a loop edge twice.
struct ag_meshvertex : ag_ob
{
    ag_meshvertex* next;
    ag_meshvertex* prev;
    int label;
    unsigned edgecnt : 16;
    unsigned type : 2;      // 0 plain point, 1 on a curve-like object, 2 on a surface-like one
    unsigned singular : 3;  // 1 to 4: the side 0 to 3 of the surface that collapses to it
    unsigned on_seam : 2;   // 1 possible double point, 2 resolved double point
    unsigned flag : 1;      // moved by a transformation away from its object
    ag_meshedge** edge;     // owned array of edgecnt entries; null for none
    double coordinates[3];
};

// The long form of a vertex of type 1 or 2: where it lies on its object.  For a
// trimming edge the second parameter is the matching one on its parameter-space
// curve, for another curve-like object the parameter again.
struct ag_meshvertex_on : ag_meshvertex
{
    ag_ob* object;  // borrowed
    double parameter[2];
};

// An edge (class AG_MESHEDGE): the segment from vertex[0] to vertex[1], with a
// tangent stored at either end pointing from its vertex into the edge.
struct ag_meshedge : ag_ob
{
    ag_meshedge* next;
    ag_meshedge* prev;
    int label;
    unsigned facecnt : 16;
    unsigned radial : 1;    // the faces are in radial order round the edge
    unsigned on_tedge : 1;
    unsigned at_end0 : 2;   // 1 vertex[0] starts a curve-like object, 2 ends one
    unsigned at_end1 : 2;
    unsigned tangent0 : 1;  // tangent[0] is stored
    unsigned tangent1 : 1;
    unsigned flag : 1;
    unsigned spare : 2;
    ag_meshvertex* vertex[2];  // borrowed
    ag_meshface** face;        // owned array (not the faces) of facecnt entries
    double tangent[2][3];
};

// A face (class AG_MESHFACE): the triangle whose loop runs along edge[0],
// edge[1] and edge[2], each from its vertex[0] to its vertex[1] unless its
// reverse bit is set.
struct ag_meshface : ag_ob
{
    ag_meshface* next;
    ag_meshface* prev;
    int label;
    unsigned reverse0 : 1;
    unsigned reverse1 : 1;
    unsigned reverse2 : 1;
    unsigned flag : 1;
    unsigned spare : 2;
    ag_meshedge* edge[3];  // borrowed
};

struct ag_tss_poly;
struct ag_tss_edge;
struct ag_tss_vert;

// A block of records of one kind in a tessellation mesh's pool; the blocks of a
// kind form a ring whose last block hands records out.
struct ag_tss_block
{
    ag_tss_block* next;
    ag_tss_block* prev;
    void* records;  // owned: capacity records
    int capacity;
    int free;
    void* next_free;
};

// The record pools of a tessellation mesh: block sizes and the ring of blocks of
// each kind.
struct ag_tss_pool
{
    int poly_block;
    int edge_block;
    int vert_block;
    ag_tss_block* poly_blocks;
    ag_tss_block* edge_blocks;
    ag_tss_block* vert_blocks;
};

// A tessellation mesh (class AG_TSS_MESH): rings of polygons, edges and vertices
// with their counts; every record comes from the mesh's pool and goes with it.
struct ag_tss_mesh : ag_ob
{
    int npoly;
    int nedge;
    int nvert;
    int max_level;
    ag_tss_poly* poly0;
    ag_tss_edge* edge0;
    ag_tss_vert* vert0;
    ag_tss_pool* pool;  // owned
    ag_mmbox* box;      // owned; null until first asked for
};

// A polygon and the loop of its edges.
struct ag_tss_poly
{
    ag_tss_poly* next;
    ag_tss_poly* prev;
    int level;
    int number;  // place in the ring from 0, after numbering
    int nedges;
    ag_tss_edge* edge0;
};

// One end of an edge: where on the surface or face (and on a trimming edge's
// curves) it lies.
struct ag_tss_end
{
    ag_ob* object;  // borrowed; may be null
    double uv[2];
    double s;  // on the trimming edge's parameter-space curve
    double t;  // on its 3-D curve
};

// An edge: in the mesh's ring and in its polygon's loop, with the neighbouring
// polygon's edge that runs the other way along it.
struct ag_tss_edge
{
    ag_tss_edge* next;
    ag_tss_edge* prev;
    ag_tss_edge* pnext;
    ag_tss_edge* pprev;
    int number;
    int boundary;  // non-zero along the boundary of what was tessellated
    ag_tss_poly* owner;
    ag_tss_edge* twin;
    ag_tss_vert* start_vert;
    ag_tss_vert* end_vert;
    ag_tss_end ends[2];
};

// A vertex.  The further fields are the tessellating code's own.
struct ag_tss_vert
{
    ag_tss_vert* next;
    ag_tss_vert* prev;
    int number;
    ag_tss_edge* first_edge;  // one edge that starts or ends at it
    double pos[3];
    double further[8];
};

// A triangular Bezier patch (class AG_TRIBEZIER): (degree + 1)(degree + 2)/2
// control points of dim + rat doubles each, row r holding r + 1 of them;
// rational points are homogeneous, the weight last.
struct ag_tribezier : ag_ob
{
    double* P;  // owned; null in a new patch
    double min[3];
    double max[3];  // the box of the control points; unset while min[0] > max[0]
    unsigned degree : 8;
    unsigned dim : 4;
    unsigned rat : 1;
    unsigned type : 8;
};

// One closed boundary of a plate: n segments, straight (kind 1) or circular (2);
// a last kind 0 leaves it open.  Each segment gives its start point, an arc its
// centre after it, and an open boundary its end point last.
struct ag_plate_boundary
{
    int n;
    unsigned char* kinds;  // owned, n of them
    double* points;        // owned, two doubles a point
};

// A plate (class AG_PLATE): a frame, the offset of the plate's top face from the
// frame along the frame's normal, a thickness and boundaries in the frame's
// coordinates, the outer one first.
struct ag_plate : ag_ob
{
    double P00[3];
    double P10[3];
    double P01[3];
    double shift;
    double thickness;
    int boundary_count;
    ag_plate_boundary** boundary;  // owned
    ag_ob* nurbs_representation;   // owned; null for none
};

using AG_MESH = ag_mesh;
using AG_MESHVERTEX = ag_meshvertex;
using AG_MESHEDGE = ag_meshedge;
using AG_MESHFACE = ag_meshface;
using AG_TSS_MESH = ag_tss_mesh;
using AG_TSS_POOL = ag_tss_pool;
using AG_TSS_BLOCK = ag_tss_block;
using AG_TSS_POLY = ag_tss_poly;
using AG_TSS_EDGE = ag_tss_edge;
using AG_TSS_END = ag_tss_end;
using AG_TSS_VERT = ag_tss_vert;
using AG_TRIBEZIER = ag_tribezier;
using AG_PLATE = ag_plate;
using AG_PLATE_BOUNDARY = ag_plate_boundary;
