#pragma once

// The mesh class (AG_MESH): rings of vertices, edges and faces, which the
// caller links, and every operation on them as a whole.
//
// The copy links its copied elements through tables indexed by the elements'
// places in their rings and leaves the source as it was; it gives null, with
// nothing left behind, when an element cannot be copied (a vertex whose object
// cannot be evaluated any more).  Deleting a mesh deletes every element of its
// rings and whatever its vertices and edges reach.  The changes of shape move
// every element and mark the kept box invalid.  The print gives the counts of
// the rings, the kinds of vertex and edge, and V - E + F.  A mesh has no stream
// form (read and write give -1), and its box getter gives -1 while it has no
// vertices.

struct ag_class_record;

void ag__register_MESH_ID(ag_class_record** table);
