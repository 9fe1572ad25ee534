#pragma once

#include "qoBlockAllocator.h"

namespace qo {

// Untyped engine of qo::rbtree and qo::map: a red-black tree whose header node
// is part of the tree object (leftmost, rightmost, root, colour red), with
// nodes from a pool of 10-node blocks.  Each node holds one key and one value
// at offsets given by the TypeUtil; keys are unique.
class RBTreeImpl
{
public:
    enum { kBlack = 0, kRed = 1 };

    // Value type of a tree used as a set.
    struct Null
    {
    };

    struct Node
    {
        Node* left;
        Node* right;
        Node* parent;
        int colour;

        // In-order neighbours; from the rightmost node next() reaches the header,
        // from the header prev() reaches the rightmost node.
        Node* next();
        const Node* next() const;
        Node* prev();
        const Node* prev() const;
    };

    typedef bool (*LessFn)(const void* a, const void* b);
    typedef void (*CopyFn)(void* dst, const void* src);
    typedef void (*ConstructFn)(void* dst);
    typedef void (*DestroyFn)(void* p);
    typedef void (*DestructTreeFn)(RBTreeImpl* tree, Node* root);
    typedef Node* (*BoundFn)(const RBTreeImpl* tree, const void* key);
    // Descends from the root to where key would be linked; returns the goes-left flag.
    typedef bool (*InsertionSearchFn)(const RBTreeImpl* tree, const void* key, Node** parent);

    struct TypeUtil
    {
        int nodeSize;
        int keyOffset;
        int valueOffset;
        LessFn less;
        CopyFn copyKey;
        CopyFn copyValue;
        ConstructFn constructValue;
        DestroyFn destroyKey;   // null: nothing to destroy
        DestroyFn destroyValue; // null: nothing to destroy
        DestructTreeFn destructTree;
        BoundFn lowerBound;
        BoundFn upperBound;
        InsertionSearchFn insertionSearch;
    };

    explicit RBTreeImpl(const TypeUtil* types);
    ~RBTreeImpl();
    RBTreeImpl(const RBTreeImpl&) = delete;
    RBTreeImpl& operator=(const RBTreeImpl&) = delete;

    void initialize(const TypeUtil* types); // empty tree; existing nodes are not touched
    void initialize(const RBTreeImpl& other);
    void copy(const RBTreeImpl& other); // no effect on self-copy
    void clear();
    void destructAllNodes();
    void swap(RBTreeImpl& other);

    // Return the node holding key: the new one, or the existing one unchanged.
    // A null value default-constructs the new value.
    Node* insertNodeUnique(const void* key, bool* inserted = nullptr);
    Node* insertNodeUnique(const void* key, const void* value, bool* inserted = nullptr);
    Node* insertNodeUnique(Node* hint, const void* key, const void* value, bool* inserted = nullptr);
    // Links a new node below parent (left when x or forceLeft is set, or by order).
    Node* insertNode(Node* x, Node* parent, const void* key, const void* value, bool forceLeft);

    void eraseNode(Node* node);
    int eraseNodesMatching(const void* key); // returns the count removed

    Node* findNode(const void* key) const; // the header when absent
    void* getValuePtr(const void* key);     // inserts a default value when absent
    Node* lowerBound(const void* key) const { return m_types->lowerBound(this, key); }
    Node* upperBound(const void* key) const { return m_types->upperBound(this, key); }

    // Destroys key and value and returns the node to the pool; the count is not changed.
    void freeNode(Node* node);
    // Restores the red-black rules after a red node was linked.
    void rebalance(Node* node);

    Node* header() const { return const_cast<Node*>(&m_header); }
    Node* root() const { return m_header.parent; }
    Node* leftmost() const { return m_header.left; }
    Node* rightmost() const { return m_header.right; }
    int count() const { return m_count; }
    const TypeUtil* typeUtil() const { return m_types; }
    const BlockAllocator& nodePool() const { return m_nodes; }
    void* key(const Node* node) const { return offset(node, m_types->keyOffset); }
    void* value(const Node* node) const { return offset(node, m_types->valueOffset); }

private:
    static void* offset(const Node* node, int bytes)
    {
        return reinterpret_cast<char*>(const_cast<Node*>(node)) + bytes;
    }
    void resetHeader();
    void rotateLeft(Node* x);
    void rotateRight(Node* x);
    Node* unlinkForErase(Node* z);

    Node m_header;
    int m_count;
    const TypeUtil* m_types;
    BlockAllocator m_nodes;
};

} // namespace qo
