#pragma once

// Building a tessellation mesh: records are fetched from the mesh's pools, which
// hand them out of blocks of a fixed size and give them back only with the
// whole mesh, and appended to the mesh's rings, which keep the counts.  The
// numbers of the records (their places in the rings, from 0) are set by
// ag_tss_mesh_number_parts.

#include "agMeshRecords.h"

// A new empty mesh whose pools make blocks of these many polygons, edges and
// vertices (a size below 1 counts as 1); null when memory is refused.
ag_tss_mesh* ag_tss_fetch_mesh(int poly_block, int edge_block, int vert_block);

// A fresh record from the mesh's pool, a ring of one in every ring it has and
// not yet in the mesh; null when memory is refused.  A new vertex has the fourth
// of its further fields at -10000000, the others 0.
ag_tss_poly* ag_tss_fetch_poly(ag_tss_mesh* mesh);
ag_tss_edge* ag_tss_fetch_edge(ag_tss_mesh* mesh);
ag_tss_vert* ag_tss_fetch_vert(ag_tss_mesh* mesh);

// Append the record at the end of its ring in the mesh (the first becomes the
// ring's first) and count it.
void ag_tss_mesh_add_poly(ag_tss_mesh* mesh, ag_tss_poly* poly);
void ag_tss_mesh_add_edge(ag_tss_mesh* mesh, ag_tss_edge* edge);
void ag_tss_mesh_add_vert(ag_tss_mesh* mesh, ag_tss_vert* vert);

// Numbers the polygons, edges and vertices 0, 1, ... along their rings, as many
// as each count says; returns nvert.
int ag_tss_mesh_number_parts(ag_tss_mesh* mesh);

// Frees the box, every block of the three pools, the pool and the mesh, and
// nulls *mesh; nothing for a null mesh.
void ag_tss_return_mesh(ag_tss_mesh** mesh);
