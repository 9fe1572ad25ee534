#pragma once

#include <cstddef>

#include "qoTypeUtil.h"

namespace qo {

// Where the key and the value lie in a pooled node of a keyed container: the
// engine's link fields first, then the key, then the value, each at its own
// alignment.  The pools hand out slots aligned to at most 16 bytes.
template <class Node, class K, class V>
struct NodeLayout
{
    static constexpr size_t kAlign = alignof(Node) > alignof(K)
        ? (alignof(Node) > alignof(V) ? alignof(Node) : alignof(V))
        : (alignof(K) > alignof(V) ? alignof(K) : alignof(V));
    static_assert(kAlign <= 16, "pooled nodes are at most 16-byte aligned");

    static constexpr int kKeyOffset = align_offset(sizeof(Node), alignof(K));
    static constexpr int kValueOffset = align_offset(kKeyOffset + sizeof(K), alignof(V));
    static constexpr int kNodeSize = align_offset(kValueOffset + sizeof(V), kAlign);

    static const K& keyOf(const Node* n)
    {
        return *reinterpret_cast<const K*>(reinterpret_cast<const char*>(n) + kKeyOffset);
    }
    static V& valueOf(const Node* n)
    {
        return *reinterpret_cast<V*>(reinterpret_cast<char*>(const_cast<Node*>(n)) + kValueOffset);
    }
};

} // namespace qo
