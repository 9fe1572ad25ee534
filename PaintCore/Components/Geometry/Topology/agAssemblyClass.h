#pragma once

// The assembly class (AG_ASSEMBLY): its registration and the methods the
// topology shares: create, delete, index and count over its parts (an assembly
// is in no ring), size, display, the box of its parts' outer shells, dimension
// and the changes of shape, which it passes to its parts; check, compare, copy,
// print and stream over its parts.

struct ag_class_record;

void ag__register_ASSEMBLY_ID(ag_class_record** table);
