#pragma once

#include "qoRBTree.h"

namespace qo {

// Ordered map from K to V over the red-black tree; m[key] inserts a default
// value for a missing key, insert keeps the value of an existing one.
template <class K, class V, class Compare = qo::less<K> >
class map : public rbtree<K, V, Compare>
{
public:
    using rbtree<K, V, Compare>::rbtree;
};

} // namespace qo
