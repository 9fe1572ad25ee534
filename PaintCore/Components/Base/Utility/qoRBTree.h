/*
 * Puts a typed face on the untyped red-black tree engine. The class fixes the node layout for K
 * and V and hands the engine a static table of functions, through which the engine compares,
 * copies and destroys keys and values it knows just as addresses. The searches and the tree
 * teardown are instantiated here, so that Compare can be inlined in their loops, while linking and
 * rebalancing stay in the shared engine. Iterators are bare node pointers, and the engine's header
 * node serves as end().
 */
#pragma once

#include <utility>

#include "qoCompare.h"
#include "qoNodeLayout.h"
#include "qoRBTreeImpl.h"
#include "qoTypeUtil.h"

namespace qo {

// Ordered container of unique keys, each with a value; with the default value
// type it is a set.  Compare must be a stateless ordering (default: <).
template <class K, class V = RBTreeImpl::Null, class Compare = qo::less<K> >
class rbtree
{
    typedef RBTreeImpl::Node Node;
    typedef NodeLayout<Node, K, V> Layout;

public:
    typedef K key_type;
    typedef V mapped_type;

    // Gives the key as const, since changing it in place would break the order the searches depend
    // on. An iterator stays usable until its own node is erased, because inserting and erasing
    // relink nodes rather than move their contents.
    class iterator
    {
    public:
        iterator() : m_node(nullptr) {}
        const K& key() const { return Layout::keyOf(m_node); }
        V& value() const { return Layout::valueOf(m_node); }
        iterator& operator++() { m_node = m_node->next(); return *this; }
        iterator operator++(int) { iterator i = *this; m_node = m_node->next(); return i; }
        iterator& operator--() { m_node = m_node->prev(); return *this; }
        iterator operator--(int) { iterator i = *this; m_node = m_node->prev(); return i; }
        bool operator==(const iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const iterator& o) const { return m_node != o.m_node; }
        Node* node() const { return m_node; }

    private:
        friend class rbtree;
        explicit iterator(Node* n) : m_node(n) {}
        Node* m_node;
    };

    class const_iterator
    {
    public:
        const_iterator() : m_node(nullptr) {}
        // Conversion goes one way: a const_iterator cannot be turned back into an iterator.
        const_iterator(const iterator& i) : m_node(i.node()) {}
        const K& key() const { return Layout::keyOf(m_node); }
        const V& value() const { return Layout::valueOf(m_node); }
        const_iterator& operator++() { m_node = m_node->next(); return *this; }
        const_iterator operator++(int) { const_iterator i = *this; m_node = m_node->next(); return i; }
        const_iterator& operator--() { m_node = m_node->prev(); return *this; }
        const_iterator operator--(int) { const_iterator i = *this; m_node = m_node->prev(); return i; }
        bool operator==(const const_iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const const_iterator& o) const { return m_node != o.m_node; }
        const Node* node() const { return m_node; }

    private:
        friend class rbtree;
        explicit const_iterator(const Node* n) : m_node(n) {}
        const Node* m_node;
    };

    rbtree() : m_impl(&sTypeUtil) {}
    rbtree(const rbtree& other) : m_impl(&sTypeUtil) { m_impl.initialize(other.m_impl); }
    // Starts as an empty tree and trades contents, so the source ends up empty and still usable.
    rbtree(rbtree&& other) noexcept : m_impl(&sTypeUtil) { m_impl.swap(other.m_impl); }
    ~rbtree() = default;

    rbtree& operator=(const rbtree& other) { m_impl.copy(other.m_impl); return *this; }
    rbtree& operator=(rbtree&& other) noexcept;

    int size() const { return m_impl.count(); }
    bool empty() const { return m_impl.count() == 0; }

    iterator begin() { return iterator(m_impl.leftmost()); }
    iterator end() { return iterator(m_impl.header()); }
    const_iterator begin() const { return const_iterator(m_impl.leftmost()); }
    const_iterator end() const { return const_iterator(m_impl.header()); }

    iterator find(const K& key) { return iterator(m_impl.findNode(&key)); }
    const_iterator find(const K& key) const { return const_iterator(m_impl.findNode(&key)); }
    // findNode reports a missing key by returning the header, the same node that end() wraps.
    bool contains(const K& key) const { return m_impl.findNode(&key) != m_impl.header(); }
    iterator lower_bound(const K& key) { return iterator(m_impl.lowerBound(&key)); }
    iterator upper_bound(const K& key) { return iterator(m_impl.upperBound(&key)); }

    // An existing key keeps its value; second tells whether a node was added.
    std::pair<iterator, bool> insert(const K& key);
    std::pair<iterator, bool> insert(const K& key, const V& value);
    // The hint affects speed, not the result: where key does not fit next to it, the engine
    // searches from the root. An existing key keeps its value, and the returned iterator does not
    // tell which case occurred.
    iterator insert(iterator hint, const K& key, const V& value)
    {
        return iterator(m_impl.insertNodeUnique(hint.m_node, &key, &value));
    }
    // Inserts a default value when the key is absent.
    V& operator[](const K& key) { return *static_cast<V*>(m_impl.getValuePtr(&key)); }

    // Returns the position after the erased node.
    iterator erase(iterator pos);
    // Returns 0 or 1, as keys are unique.
    int erase(const K& key) { return m_impl.eraseNodesMatching(&key); }
    void clear() { m_impl.clear(); }
    void swap(rbtree& other) { m_impl.swap(other.m_impl); }

    const RBTreeImpl& impl() const { return m_impl; }

private:
    static bool less(const void* a, const void* b) { return binary_function_as_pointer<K, Compare>(a, b); }
    static void destructTree(RBTreeImpl* tree, Node* root);
    // The first node whose key is not below key (lower) or above it (upper).
    template <bool Upper>
    static Node* boundOf(const RBTreeImpl* tree, const void* key);
    static bool insertionSearch(const RBTreeImpl* tree, const void* key, Node** parent);

    // The order of the entries must match the fields of RBTreeImpl::TypeUtil. The engine keeps a
    // pointer to this table, which static storage keeps valid for the life of the trees.
    static constexpr RBTreeImpl::TypeUtil sTypeUtil = {
        Layout::kNodeSize, Layout::kKeyOffset, Layout::kValueOffset, &less,
        &copy_construct_impl<K>, &copy_construct_impl<V>, &construct_impl<V>, destruct_fn<K>(),
        destruct_fn<V>(), &destructTree, &boundOf<false>, &boundOf<true>, &insertionSearch};

    RBTreeImpl m_impl;
};

template <class K, class V, class Compare>
rbtree<K, V, Compare>& rbtree<K, V, Compare>::operator=(rbtree&& other) noexcept
{
    // Without this test, assigning a tree to itself would clear it. For two distinct trees,
    // clearing first means that the source receives an empty tree in the swap.
    if (this != &other) {
        m_impl.clear();
        m_impl.swap(other.m_impl);
    }
    return *this;
}

template <class K, class V, class Compare>
std::pair<typename rbtree<K, V, Compare>::iterator, bool> rbtree<K, V, Compare>::insert(const K& key)
{
    bool inserted = false;
    Node* n = m_impl.insertNodeUnique(&key, &inserted);
    return std::make_pair(iterator(n), inserted);
}

template <class K, class V, class Compare>
std::pair<typename rbtree<K, V, Compare>::iterator, bool> rbtree<K, V, Compare>::insert(const K& key,
                                                                                      const V& value)
{
    bool inserted = false;
    Node* n = m_impl.insertNodeUnique(&key, &value, &inserted);
    return std::make_pair(iterator(n), inserted);
}

template <class K, class V, class Compare>
typename rbtree<K, V, Compare>::iterator rbtree<K, V, Compare>::erase(iterator pos)
{
    // The successor has to be found while pos is still linked. It stays valid afterwards because
    // the engine removes a node by relinking, even when the successor takes over the erased node's
    // place. pos must not be end().
    Node* next = pos.m_node->next();
    m_impl.eraseNode(pos.m_node);
    return iterator(next);
}

template <class K, class V, class Compare>
void rbtree<K, V, Compare>::destructTree(RBTreeImpl* tree, Node* x)
{
    // Right subtrees recursively, left chain iteratively: depth stays logarithmic.
    while (x) {
        destructTree(tree, x->right);
        // Saved before freeNode releases x. No links are repaired on the way, so the caller must
        // reset the header afterwards, as destructAllNodes does.
        Node* left = x->left;
        tree->freeNode(x);
        x = left;
    }
}

template <class K, class V, class Compare>
template <bool Upper>
RBTreeImpl::Node* rbtree<K, V, Compare>::boundOf(const RBTreeImpl* tree, const void* key)
{
    const K& k = *static_cast<const K*>(key);
    Compare cmp;
    // y is the best candidate so far. It stays at the header, meaning end, if no key qualifies.
    Node* y = tree->header();
    Node* x = tree->root();
    while (x) {
        // With 20 at the root above 10 and 30, a lower bound of 20 accepts the root, goes left,
        // rejects 10 and returns 20. An upper bound of 20 rejects the root, goes right, accepts 30
        // and returns it.
        if (Upper ? cmp(k, Layout::keyOf(x)) : !cmp(Layout::keyOf(x), k)) {
            y = x;
            x = x->left;
        } else {
            x = x->right;
        }
    }
    return y;
}

template <class K, class V, class Compare>
bool rbtree<K, V, Compare>::insertionSearch(const RBTreeImpl* tree, const void* key, Node** parent)
{
    const K& k = *static_cast<const K*>(key);
    Compare cmp;
    // In an empty tree the loop does not run: the parent is the header and the side is left, which
    // is how insertNode expects a first node.
    Node* y = tree->header();
    Node* x = tree->root();
    bool left = true;
    while (x) {
        y = x;
        // An equal key goes right, so a duplicate is not noticed here. insertNodeUnique finds it
        // by looking at the in-order predecessor of the insertion point.
        left = cmp(k, Layout::keyOf(x));
        x = left ? x->left : x->right;
    }
    *parent = y;
    // Holds the direction of the last step, so it names the empty child slot of parent where the
    // key belongs.
    return left;
}

} // namespace qo
