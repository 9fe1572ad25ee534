#pragma once

// The shell class (AG_SHELL): its registration and the methods the topology
// shares: create, delete, the ring links, index and count over its faces, size,
// display, the box of its faces, dimension and the changes of shape, which it
// passes to its faces.  Its check tests the class record only.

struct ag_class_record;

void ag__register_SHELL_ID(ag_class_record** table);
