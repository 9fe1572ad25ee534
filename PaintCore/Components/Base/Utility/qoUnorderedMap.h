#pragma once

#include <utility>

#include "qoCompare.h"
#include "qoHash.h"
#include "qoHashTableImpl.h"
#include "qoNodeLayout.h"
#include "qoTypeUtil.h"

namespace qo {

// Hash map of unique keys.  Hash and Equal must be stateless; Hash gives a
// 64-bit value.  Entries are only added (there is no single-entry removal):
// the map grows until it is cleared.
template <class K, class V, class Hash = qo::hash<K>, class Equal = qo::equal_to<K> >
class unordered_map
{
    typedef HashTableImpl::Node Node;
    typedef NodeLayout<Node, K, V> Layout;

public:
    typedef K key_type;
    typedef V mapped_type;

    // Forward iterator in bucket order.
    class iterator
    {
    public:
        iterator() : m_table(nullptr), m_node(nullptr) {}
        const K& key() const { return Layout::keyOf(m_node); }
        V& value() const { return Layout::valueOf(m_node); }
        iterator& operator++() { m_node = m_table->nextNode(m_node); return *this; }
        iterator operator++(int) { iterator i = *this; ++*this; return i; }
        bool operator==(const iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const iterator& o) const { return m_node != o.m_node; }

    private:
        friend class unordered_map;
        iterator(const HashTableImpl* t, Node* n) : m_table(t), m_node(n) {}
        const HashTableImpl* m_table;
        Node* m_node;
    };

    unordered_map() : m_impl(&sTypeUtil) {}
    unordered_map(const unordered_map& other);
    unordered_map(unordered_map&& other) noexcept : m_impl(&sTypeUtil) { m_impl.swap(other.m_impl); }
    ~unordered_map() = default;

    unordered_map& operator=(const unordered_map& other);
    unordered_map& operator=(unordered_map&& other) noexcept;

    int size() const { return m_impl.count(); }
    bool empty() const { return m_impl.count() == 0; }
    int bucket_count() const { return m_impl.bucketCount(); }

    iterator begin() const { return iterator(&m_impl, m_impl.firstNode()); }
    iterator end() const { return iterator(&m_impl, nullptr); }

    iterator find(const K& key) const { return iterator(&m_impl, m_impl.findNode(Hash()(key), &key)); }
    bool contains(const K& key) const { return m_impl.findNode(Hash()(key), &key) != nullptr; }

    // An existing key keeps its value; second tells whether an entry was added.
    std::pair<iterator, bool> insert(const K& key, const V& value) { return insertEntry(key, &value); }
    // Inserts a default value when the key is absent.
    V& operator[](const K& key) { return insertEntry(key, nullptr).first.value(); }

    void clear() { m_impl.clear(); }
    void swap(unordered_map& other) { m_impl.swap(other.m_impl); }

    const HashTableImpl& impl() const { return m_impl; }

private:
    std::pair<iterator, bool> insertEntry(const K& key, const V* value);
    static bool equal(const void* a, const void* b) { return binary_function_as_pointer<K, Equal>(a, b); }

    static constexpr HashTableImpl::TypeUtil sTypeUtil = {
        Layout::kNodeSize, Layout::kKeyOffset, Layout::kValueOffset, &equal,
        &copy_construct_impl<K>, &copy_construct_impl<V>, &construct_impl<V>, destruct_fn<K>(),
        destruct_fn<V>()};

    HashTableImpl m_impl;
};

template <class K, class V, class Hash, class Equal>
unordered_map<K, V, Hash, Equal>::unordered_map(const unordered_map& other) : m_impl(&sTypeUtil)
{
    for (iterator i = other.begin(); i != other.end(); ++i)
        insert(i.key(), i.value());
}

template <class K, class V, class Hash, class Equal>
unordered_map<K, V, Hash, Equal>& unordered_map<K, V, Hash, Equal>::operator=(const unordered_map& other)
{
    if (this != &other) {
        unordered_map copy(other);
        m_impl.swap(copy.m_impl);
    }
    return *this;
}

template <class K, class V, class Hash, class Equal>
unordered_map<K, V, Hash, Equal>& unordered_map<K, V, Hash, Equal>::operator=(unordered_map&& other) noexcept
{
    if (this != &other) {
        m_impl.clear();
        m_impl.swap(other.m_impl);
    }
    return *this;
}

template <class K, class V, class Hash, class Equal>
std::pair<typename unordered_map<K, V, Hash, Equal>::iterator, bool>
unordered_map<K, V, Hash, Equal>::insertEntry(const K& key, const V* value)
{
    uint64_t h = Hash()(key);
    m_impl.rehash(m_impl.count() + 1);
    bool inserted = false;
    Node* n = m_impl.insert_unique_noresize(h, &key, value, &inserted);
    return std::make_pair(iterator(&m_impl, n), inserted);
}

} // namespace qo
