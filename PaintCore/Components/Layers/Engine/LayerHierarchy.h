#pragma once

#include "qoVector.h"

// The tree edits that file readers make after adding their layers flat: put
// layers into groups by parent numbers, and dissolve groups.
namespace LayerHierarchy {

// For every entry i whose value p = parents[i] lies in 1 to the number of
// handles and whose handle handles[p - 1] is a group of the stack, moves
// handles[i] into that group after its present members, without undo; other
// entries stay where they are.  Moving a group into itself or into one of its
// own members is refused, so no parent list can make a cycle.
void BuildLayerHierarchy(const qo::vector<void*>& handles, const qo::vector<int>& parents, int stack);

// Dissolves each named group: its members take the group's place in its
// parent, in their order.  False when no group was dissolved.
bool UngroupLayers(const qo::vector<void*>& groups, int stack, bool makeCurrent);

} // namespace LayerHierarchy
