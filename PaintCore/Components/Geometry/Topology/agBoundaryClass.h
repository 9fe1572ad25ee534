#pragma once

// The boundary class (AG_BOUNDARY): its registration and the methods the
// topology shares: create, delete, the ring links, index and count over its
// trimming edges, size, display, its box in the parameter plane, dimension and
// the changes of shape, which it passes to its trimming edges.  Its check tests
// the class record only.

struct ag_class_record;

void ag__register_BOUNDARY_ID(ag_class_record** table);
