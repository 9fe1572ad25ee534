/*
 * Runs a chained hash table without knowing its key and value types; TypeUtil supplies the
 * offsets, equality and copy functions. Callers pass in the hash, which each node keeps for
 * rehashing and iteration. Growth is separate from insertion, so a caller makes room with rehash()
 * before insert_unique_noresize(). Nodes keep their address when the buckets grow.
 */
#include "qoHashTableImpl.h"

#include <algorithm>
#include <utility>

#include "qoKeyedNodes.h"

namespace qo {

namespace {

const int kNodesPerBlock = 10;

} // namespace

const int HashTableImpl::kPrimes[HashTableImpl::kPrimeCount] = {
    7,        13,       29,        53,        97,        193,       389,       769,
    1543,     3079,     6151,      12289,     24593,     49157,     98317,     196613,
    393241,   786433,   1572869,   3145739,   6291469,   12582917,  25165843,  50331653,
    100663319, 201326611, 402653189, 805306457, 1610612741};

// The types pointer is kept and must outlive the table, whose destructor still uses it.
HashTableImpl::HashTableImpl(const TypeUtil* types)
    : m_types(types), m_count(0), m_maxLoadFactor(1.0f),
      m_nodes(static_cast<size_t>(types->nodeSize), kNodesPerBlock)
{
}

HashTableImpl::~HashTableImpl()
{
    clear();
}

HashTableImpl::Node* HashTableImpl::findNode(uint64_t hash, const void* key) const
{
    // Also guards the modulo below, since a table without entries may have no buckets.
    if (m_count == 0)
        return nullptr;
    for (Node* n = m_buckets[static_cast<int>(hash % m_buckets.size())]; n; n = n->next)
        if (n->hash == hash && m_types->equal(this->key(n), key))
            return n;
    return nullptr;
}

void HashTableImpl::rehash(int n)
{
    // At load factor 1.0, 8 entries over 7 buckets give target 8 and the next prime, 13, while 7
    // entries still fit. Past the last prime the bucket count stops growing and chains get longer.
    int target = static_cast<int>(static_cast<float>(n) / m_maxLoadFactor);
    int oldCount = m_buckets.size();
    if (target <= oldCount)
        return;
    const int* prime = std::lower_bound(kPrimes, kPrimes + kPrimeCount, target);
    int newCount = prime == kPrimes + kPrimeCount ? kPrimes[kPrimeCount - 1] : *prime;
    if (newCount <= oldCount)
        return;

    // Nodes are relinked, never copied, and keep the hash they were given.
    vector<Node*> buckets(newCount, nullptr);
    for (int i = 0; i < oldCount; ++i) {
        Node* n = m_buckets[i];
        while (n) {
            // Saved first, because relinking overwrites n->next.
            Node* next = n->next;
            Node*& chain = buckets[static_cast<int>(n->hash % static_cast<uint64_t>(newCount))];
            n->next = chain;
            chain = n;
            n = next;
        }
    }
    m_buckets.swap(buckets);
}

HashTableImpl::Node* HashTableImpl::insert_unique_noresize(uint64_t hash, const void* key,
                                                           const void* value, bool* inserted)
{
    // Without buckets there is no chain to link into.
    if (m_buckets.empty())
        rehash(m_count + 1);
    // Looked up after the rehash, which replaces the bucket array and would leave an earlier
    // reference dangling.
    Node*& chain = m_buckets[static_cast<int>(hash % static_cast<uint64_t>(m_buckets.size()))];
    for (Node* n = chain; n; n = n->next) {
        if (m_types->equal(this->key(n), key)) {
            if (inserted)
                *inserted = false;
            return n;
        }
    }

    Node* n = makeKeyedNode<Node>(m_nodes, *m_types, key, value);
    n->hash = hash;
    n->next = chain;
    chain = n;
    ++m_count;
    if (inserted)
        *inserted = true;
    return n;
}

// The bucket array keeps its size, so refilling to the same count needs no rehash.
void HashTableImpl::clear()
{
    for (int i = 0; i < m_buckets.size(); ++i) {
        Node* n = m_buckets[i];
        while (n) {
            Node* next = n->next;
            freeKeyedNode(m_nodes, *m_types, n);
            n = next;
        }
        m_buckets[i] = nullptr;
    }
    m_count = 0;
}

// m_types is not exchanged, so both tables must use the same node layout and type functions.
void HashTableImpl::swap(HashTableImpl& other)
{
    m_buckets.swap(other.m_buckets);
    std::swap(m_count, other.m_count);
    std::swap(m_maxLoadFactor, other.m_maxLoadFactor);
    m_nodes.swap(other.m_nodes);
}

HashTableImpl::Node* HashTableImpl::firstNode() const
{
    return firstNodeFrom(0);
}

HashTableImpl::Node* HashTableImpl::nextNode(const Node* node) const
{
    if (node->next)
        return node->next;
    // At the end of a chain, the stored hash tells which bucket this was. A rehash between two
    // steps changes the order, so nodes could be missed or repeated.
    return firstNodeFrom(static_cast<int>(node->hash % static_cast<uint64_t>(m_buckets.size())) + 1);
}

HashTableImpl::Node* HashTableImpl::firstNodeFrom(int bucket) const
{
    if (m_count == 0)
        return nullptr;
    for (int i = bucket; i < m_buckets.size(); ++i)
        if (m_buckets[i])
            return m_buckets[i];
    return nullptr;
}

} // namespace qo
