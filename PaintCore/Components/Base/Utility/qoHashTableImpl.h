#pragma once

#include <cstdint>

#include "qoBlockAllocator.h"
#include "qoVector.h"

namespace qo {

// Untyped engine of qo::unordered_map: chains in a prime number of buckets,
// grown when entries would exceed the buckets (load factor 1.0), nodes from a
// pool of 10-node blocks.  Single entries are never removed: a table only grows
// until it is cleared or destroyed.
class HashTableImpl
{
public:
    struct Node
    {
        uint64_t hash; // the caller's hash value, kept for rehashing
        Node* next;    // next node in the chain
    };

    typedef bool (*EqualFn)(const void* nodeKey, const void* key);
    typedef void (*CopyFn)(void* dst, const void* src);
    typedef void (*ConstructFn)(void* dst);
    typedef void (*DestroyFn)(void* p);

    struct TypeUtil
    {
        int nodeSize;
        int keyOffset;
        int valueOffset;
        EqualFn equal;
        CopyFn copyKey;
        CopyFn copyValue;
        ConstructFn constructValue;
        DestroyFn destroyKey;   // null: nothing to destroy
        DestroyFn destroyValue; // null: nothing to destroy
    };

    explicit HashTableImpl(const TypeUtil* types);
    ~HashTableImpl();
    HashTableImpl(const HashTableImpl&) = delete;
    HashTableImpl& operator=(const HashTableImpl&) = delete;

    Node* findNode(uint64_t hash, const void* key) const; // null when absent
    void rehash(int n);                                    // makes room for n entries
    // Returns the node holding key, new or existing (unchanged); a null value
    // default-constructs the new value.
    Node* insert_unique_noresize(uint64_t hash, const void* key, const void* value,
                                 bool* inserted = nullptr);
    void clear();
    void swap(HashTableImpl& other);

    // Iteration in bucket order; null after the last node.
    Node* firstNode() const;
    Node* nextNode(const Node* node) const;

    int count() const { return m_count; }
    int bucketCount() const { return m_buckets.size(); }
    float maxLoadFactor() const { return m_maxLoadFactor; }
    const TypeUtil* typeUtil() const { return m_types; }
    const BlockAllocator& nodePool() const { return m_nodes; }
    void* key(const Node* node) const { return offset(node, m_types->keyOffset); }
    void* value(const Node* node) const { return offset(node, m_types->valueOffset); }

    // The bucket counts the table grows through.
    static const int kPrimeCount = 29;
    static const int kPrimes[kPrimeCount];

private:
    static void* offset(const Node* node, int bytes)
    {
        return reinterpret_cast<char*>(const_cast<Node*>(node)) + bytes;
    }
    Node* firstNodeFrom(int bucket) const;

    vector<Node*> m_buckets;
    const TypeUtil* m_types;
    int m_count;
    float m_maxLoadFactor;
    BlockAllocator m_nodes;
};

} // namespace qo
