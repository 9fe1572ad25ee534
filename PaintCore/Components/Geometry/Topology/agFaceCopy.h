#pragma once

// Deep copies of faces and of rings of boundaries.  Twins within what is
// copied are paired again among the copies; links to twins outside it are not
// carried over.

struct ag_boundary;
struct ag_face;

// A copy of the face standing alone (a ring of one, no owner), or null for a
// null face or when memory is refused.  A trimming edge that borrows its twin's
// curve from another face gets its own copy of that curve when private_curves
// is set, and none otherwise.
ag_face* ag_face_copy(ag_face* face, int private_curves);

// Copies of every boundary of the ring at first, in order, in a new ring owned
// by owner; their trimming edges carry no twins.  Null for a null ring or on
// failure (nothing left behind).
ag_boundary* AGI_bnd_ring_copy(ag_boundary* first, ag_face* owner, int private_curves);
