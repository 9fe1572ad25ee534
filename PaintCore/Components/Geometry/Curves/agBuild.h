#pragma once

// Builders (ag_bld_...) and destroyers (ag_db_...) of the library's records.
// Builders return fully linked records whose numbers (control points, knots,
// lengths) the caller fills; a builder that cannot get its memory gives null and
// leaves nothing behind.  Destroyers take the address of the pointer, unlink the
// record from its neighbours, free what it owns and null the pointer; a null
// address or pointer does nothing.
//
// Linking: ring insertion (splines, trimming edges, boundaries, faces, shells,
// intersection data, span lengths) takes the element to follow and the element
// to precede the new one; with only one given, the other is that one's
// neighbour, and with neither the new element is a ring of one.  Chain insertion
// (nodes, points, curve-list nodes) is the same without closing a ring: a missing
// neighbour stays null.  A builder handed the first child of a ring makes itself
// the owner of every child.

#include "agCurveRecords.h"
#include "agIntersectionRecords.h"
#include "agSurfaceRecords.h"
#include "agTopologyRecords.h"

#include <cstddef>

// Spline nodes.  The node keeps the Pw and t it is given (no copy).  Freeing a
// node frees Pw (count doubles) and its knot only when no neighbour shares it;
// freeing the list frees every node of it, each shared knot once.
ag_cnode* ag_bld_cnd(ag_cnode* next, ag_cnode* prev, double* Pw, double* t);
void ag_db_cnd(ag_cnode** node, int count);
void ag_db_cnd_l(ag_cnode** node, int count);

// Surfaces.  A node linked into the net in both directions; a surface with its
// net built (control points allocated, knots unset); a one-span surface; the
// surface freed through its class.
ag_snode* ag_bld_snode(ag_snode* unext, ag_snode* uprev, ag_snode* vnext, ag_snode* vprev, double* Pw,
                       double* u, double* v);
ag_surface* ag_bld_srf(int dim, int stype, int mu, int mv, int nu, int nv, int ratu, int ratv, int formu,
                       int formv);
ag_surface* ag_bld_srf_Bez(int dim, int stype, int mu, int mv, int ratu, int ratv, int formu, int formv);
int ag_db_srf(ag_surface** srf);

// Span arrays: the object with its grid; the grid alone (nv rows of nu zeroed
// points, returned at its lower left); every point of a grid freed.
ag_sp_array* ag_bld_sp_ary(int nu, int nv, int dim);
ag_spnode* ag_bld_spt_n(int nu, int nv, int dim);
void ag_db_spt_blk(ag_spnode** point, int dim);

// Topology.
ag_shell* ag_bld_sh(ag_shell* next, ag_shell* prev, ag_part* owner, int outer, ag_face* face0);
ag_face* ag_bld_face(ag_face* next, ag_face* prev, ag_shell* owner, ag_surface* srf, int flipnorm, int ftype,
                     ag_boundary* ob);
ag_boundary* ag_bld_bnd(ag_boundary* next, ag_boundary* prev, ag_face* owner, int btype, ag_tedge* te0);
ag_tedge* ag_bld_te(ag_tedge* next, ag_tedge* prev, ag_boundary* owner, ag_curve* edge, int revedge, int gcon,
                    double e_tol, double pe_tol, int mono, ag_curve* pedge, ag_tedge* twin);
int ag_db_te(ag_tedge** te);

// `size` bytes put into a ring: any record whose first two members are the next
// and prev pointers of its ring.
void* ag_al_loop(void* next, void* prev, std::size_t size);

// Intersection data.  With swap set the second parameter and point are stored
// first, so that s and A always belong to the first curve.
ag_ccxd* ag_bld_ccxd_eps(ag_ccxd* next, ag_ccxd* prev, const double* a, const double* b, int swap, int dim,
                         double ta, double tb, double eps);
void ag_db_ccxd_eps(ag_ccxd** d);
void ag_db_ccxdl_eps(ag_ccxd** d);
void ag_db_csxd_eps(ag_csxd** d);
void ag_db_csxdl_eps(ag_csxd** d);
// Inserted before `next` (a ring of one without it); uv 2 doubles, tan and codes
// int pairs.
ag_tefxd* ag_bld_tefxd(ag_tefxd* next, ag_face* face, const double* uv, const int* tan, const int* codes,
                       ag_tedge* bnd_te, double bnd_t);
void ag_db_tefxd(ag_tefxd** d);
// Inserted before `next`; P 3 doubles and uv4 4 doubles, each 1e20 when not given.
ag_tefxdp* ag_bld_tefxdp(ag_tefxdp* next, int kind, const double* P, const double* uv4, void* data,
                         ag_tefxd* fxd0, double t, double t_pe, double t_tw);
void ag_db_tefxdp(ag_tefxdp** p);
void ag_db_tefxdpl(ag_tefxdp** p);

// Curve lists and length records.
ag_crvs* ag_bld_crvs(ag_crvs* next, ag_crvs* prev, ag_curve* crv);
ag_lbs* ag_bld_lbs(double tolerance);
void ag_db_lbs(ag_lbs** lbs);
// Inserted after `after` (a ring of one without it); the caller sets the length.
ag_lsp* ag_bld_lsp(ag_lsp* after, ag_cnode* node);
