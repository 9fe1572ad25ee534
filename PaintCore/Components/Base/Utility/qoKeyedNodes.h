#pragma once

#include "qoBlockAllocator.h"

namespace qo {

// Making and freeing the pooled nodes of the keyed engines (tree and hash
// table).  Types is the engine's TypeUtil: its offsets place key and value in
// a node, its functions copy, construct and destroy them.

template <class Node>
void* nodeSlot(Node* node, int offset)
{
    return reinterpret_cast<char*>(node) + offset;
}

// A node from pool holding a copy of key and of value (a null value is
// default-constructed).  When a copy throws, what was made is destroyed and the
// node goes back to the pool before the exception passes on.
template <class Node, class Types>
Node* makeKeyedNode(BlockAllocator& pool, const Types& types, const void* key, const void* value)
{
    Node* n = static_cast<Node*>(pool.alloc());
    try {
        types.copyKey(nodeSlot(n, types.keyOffset), key);
    } catch (...) {
        pool.free(n);
        throw;
    }
    try {
        if (value)
            types.copyValue(nodeSlot(n, types.valueOffset), value);
        else
            types.constructValue(nodeSlot(n, types.valueOffset));
    } catch (...) {
        if (types.destroyKey)
            types.destroyKey(nodeSlot(n, types.keyOffset));
        pool.free(n);
        throw;
    }
    return n;
}

// Destroys the key and value of node and gives it back to pool.
template <class Node, class Types>
void freeKeyedNode(BlockAllocator& pool, const Types& types, Node* node)
{
    if (types.destroyKey)
        types.destroyKey(nodeSlot(node, types.keyOffset));
    if (types.destroyValue)
        types.destroyValue(nodeSlot(node, types.valueOffset));
    pool.free(node);
}

} // namespace qo
