#pragma once

// Joining two trimmed faces along the stretches where their free trimming
// edges lie on each other (agEdgeOverlap.h): each matching pair becomes a pair
// of twins sharing one edge curve, and the vertices at its ends are made to
// meet (agVertexTrueUp.h).  The core of joining faces into shells.

struct ag_face;

// The number of pairs joined, or with test_only set the number found, nothing
// changed.  Tolerances below AG_tol_dist count as AG_tol_dist.  *max_gap
// (optional) is raised to the largest probe gap of a pair found.  0 for a
// missing face, the same face twice, or a face without boundary; boundaries
// whose btype is negative are passed over.  Edges that overlap only in part
// are first split at the ends of the overlap (new trimming edges follow the
// first piece in the boundary); only the overlapping pieces are joined.
int rma_join_face_face(ag_face* face1, ag_face* face2, int test_only, double* max_gap, double tol_edge,
                       double tol_pt);
