#pragma once

// The tessellation mesh class (AG_TSS_MESH), over the pools of agTssMesh.h.
// Its check, print and stream number the records first.  Its copy is an empty
// mesh with the same block sizes; it cannot be moved (the changes of shape give
// -1).  Its reader takes the whole stream before it builds anything: counts
// must be 0 or more, every number must name a record that the stream holds,
// every polygon must have from 1 to nedge edges and every block size must be 1
// or more; otherwise it gives -1.  What it builds comes in one block of each
// kind.

struct ag_class_record;

void ag__register_TSS_MESH_ID(ag_class_record** table);
