#pragma once

// The part class (AG_PART): its registration and the methods the topology
// shares: create, delete, the ring links, index and count over its shells,
// size, display, the box of its shells (a part keeps none), dimension and the
// changes of shape, which it passes to its shells; check, compare, copy,
// print and stream over its shells.

struct ag_class_record;

void ag__register_PART_ID(ag_class_record** table);
