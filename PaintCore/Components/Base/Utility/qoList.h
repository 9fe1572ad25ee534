/*
 * A typed front for ListImpl, which links and counts nodes without knowing T. What the engine
 * needs to know about T reaches it through sTypeUtil, handed over on construction, and through the
 * static callbacks matchEqual and mergeWith, which turn nodes back into values with valueOf. A
 * value shares its node's memory, lying behind the links, so iterators are plain node pointers and
 * sorting relinks nodes instead of copying values. Each constructor must initialize m_impl before
 * it makes any other call on it.
 */
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>

#include "qoCompare.h"
#include "qoListImpl.h"
#include "qoTypeUtil.h"

namespace qo {

// Doubly linked owning list.  The list object is its own sentinel, so hold
// lists by pointer inside containers that move their elements (qo::vector).
template <class T>
class list
{
    // Where the value starts within a node. valueOf and sTypeUtil both use this constant, so the
    // engine constructs a value at the very place where it is later read.
    static constexpr int kValueOffset = align_offset(sizeof(ListImpl::Node), alignof(T));
    // The node must be one that holds a value; the sentinel that end() stands on has none.
    static T& valueOf(ListImpl::Node* n) { return *reinterpret_cast<T*>(reinterpret_cast<char*>(n) + kValueOffset); }
    static const T& valueOf(const ListImpl::Node* n)
    {
        return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(n) + kValueOffset);
    }

public:
    typedef T value_type;

    class const_iterator;
    // Holds just the node, so it stays on its element when neighbours are inserted or erased, and
    // becomes unusable once its own element is erased. Stepping follows the links without a check
    // for the end.
    class iterator
    {
    public:
        typedef std::bidirectional_iterator_tag iterator_category;
        typedef T value_type;
        typedef std::ptrdiff_t difference_type;
        typedef T* pointer;
        typedef T& reference;

        // Belongs to no list: it may be assigned to or compared, but not stepped or dereferenced.
        iterator() : m_node(nullptr) {}
        T& operator*() const { return valueOf(m_node); }
        T* operator->() const { return &valueOf(m_node); }
        iterator& operator++() { m_node = m_node->next; return *this; }
        iterator operator++(int) { iterator i = *this; m_node = m_node->next; return i; }
        iterator& operator--() { m_node = m_node->prev; return *this; }
        iterator operator--(int) { iterator i = *this; m_node = m_node->prev; return i; }
        bool operator==(const iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const iterator& o) const { return m_node != o.m_node; }
        ListImpl::Node* node() const { return m_node; }

    private:
        friend class list;
        friend class const_iterator;
        explicit iterator(ListImpl::Node* n) : m_node(n) {}
        ListImpl::Node* m_node;
    };

    class const_iterator
    {
    public:
        typedef std::bidirectional_iterator_tag iterator_category;
        typedef T value_type;
        typedef std::ptrdiff_t difference_type;
        typedef const T* pointer;
        typedef const T& reference;

        const_iterator() : m_node(nullptr) {}
        // Converts from iterator without a cast, which lets assign take either kind; there is no
        // way back to a mutable iterator.
        const_iterator(const iterator& i) : m_node(i.m_node) {}
        const T& operator*() const { return valueOf(m_node); }
        const T* operator->() const { return &valueOf(m_node); }
        const_iterator& operator++() { m_node = m_node->next; return *this; }
        const_iterator operator++(int) { const_iterator i = *this; m_node = m_node->next; return i; }
        const_iterator& operator--() { m_node = m_node->prev; return *this; }
        const_iterator operator--(int) { const_iterator i = *this; m_node = m_node->prev; return i; }
        bool operator==(const const_iterator& o) const { return m_node == o.m_node; }
        bool operator!=(const const_iterator& o) const { return m_node != o.m_node; }
        const ListImpl::Node* node() const { return m_node; }

    private:
        friend class list;
        explicit const_iterator(const ListImpl::Node* n) : m_node(n) {}
        const ListImpl::Node* m_node;
    };

    list() { m_impl.initialize(&sTypeUtil); }
    list(std::initializer_list<T> values);
    list(const list& other) { m_impl.initialize(other.m_impl); }
    // Starts as an empty list and trades contents, so other ends up empty but usable.
    list(list&& other) noexcept { m_impl.initialize(&sTypeUtil); m_impl.swap(other.m_impl); }
    ~list() = default;

    list& operator=(const list& other) { m_impl.copy(other.m_impl); return *this; }
    list& operator=(list&& other) noexcept;

    int size() const { return m_impl.count(); }
    bool empty() const { return m_impl.count() == 0; }

    iterator begin() { return iterator(m_impl.first()); }
    iterator end() { return iterator(m_impl.end()); }
    const_iterator begin() const { return const_iterator(m_impl.first()); }
    const_iterator end() const { return const_iterator(m_impl.end()); }
    // Needs a non-empty list, as do the other forms of front and back: in an empty one there is no
    // value to refer to.
    T& front() { return *begin(); }
    const T& front() const { return *begin(); }
    T& back() { return *iterator(m_impl.last()); }
    const T& back() const { return *const_iterator(m_impl.last()); }

    void append(const T& value) { m_impl.append(&value); }
    void push_back(const T& value) { m_impl.append(&value); }
    void prepend(const T& value) { m_impl.prepend(&value); }
    void push_front(const T& value) { m_impl.prepend(&value); }

    // Returns the position after the erased element.
    iterator erase(iterator pos) { return iterator(m_impl.erase(pos.m_node)); }
    void eraseFront() { m_impl.eraseFront(); }
    void pop_front() { m_impl.eraseFront(); }
    // Removes every element equal to value.
    void remove(const T& value) { m_impl.erase(&value, &matchEqual); }

    // The range may belong to this list.
    void assign(const_iterator first, const_iterator last);
    void reverse() { m_impl.reverse(); }
    // Stable: equal elements keep their order.
    void sort() { sort(qo::less<T>()); }
    // The engine sees the comparison as an untyped pointer next to a function made for its type.
    // The pointer refers to this call's own parameter, which lives until the sort is done.
    template <class Compare>
    void sort(Compare compare) { m_impl.sort(&compare, &mergeWith<Compare>); }
    void swap(list& other) { m_impl.swap(other.m_impl); }
    void clear() { m_impl.clear(); }

private:
    // Searches from first up to, but not including, last; returning last means that nothing
    // matched.
    static ListImpl::Node* matchEqual(ListImpl::Node* first, ListImpl::Node* last, const void* value);
    template <class Compare>
    static void mergeWith(void* context, ListImpl& into, ListImpl& from);

    // One table for all lists of the same T: node size, value offset, and how to copy and destroy
    // a value. The size is rounded for Node's alignment, so that nodes laid end to end stay
    // aligned. The entries are positional and must follow the member order of ListImpl::TypeUtil.
    static constexpr ListImpl::TypeUtil sTypeUtil = {
        align_offset(kValueOffset + sizeof(T), alignof(ListImpl::Node)), kValueOffset,
        &copy_construct_impl<T>, destruct_fn<T>()};

    ListImpl m_impl;
};

template <class T>
list<T>::list(std::initializer_list<T> values)
{
    m_impl.initialize(&sTypeUtil);
    for (const T& v : values)
        m_impl.append(&v);
}

template <class T>
list<T>& list<T>::operator=(list&& other) noexcept
{
    // Without this test, moving a list onto itself would clear it.
    if (this != &other) {
        // The old values are destroyed here rather than handed to other, which therefore comes out
        // of the swap empty.
        m_impl.clear();
        m_impl.swap(other.m_impl);
    }
    return *this;
}

template <class T>
void list<T>::assign(const_iterator first, const_iterator last)
{
    // Copy first when the range is made of this list's own nodes: reusing a node
    // would destroy a value that is still to be copied.
    bool own = false;
    // Looking for first is enough, since both ends of a range belong to the same list. An empty
    // range ends the search at once and goes to the plain assign below.
    for (const ListImpl::Node* n = m_impl.first(); n != m_impl.end() && first != last; n = n->next)
        if (n == first.m_node) {
            own = true;
            break;
        }
    if (own) {
        // The range is read in full while its nodes are still intact; the swap then leaves the old
        // nodes to copy, which releases them on return. Assigning the middle two of 1, 2, 3, 4
        // leaves 2, 3.
        list copy;
        copy.m_impl.assign(first.m_node, last.m_node);
        m_impl.swap(copy.m_impl);
        return;
    }
    m_impl.assign(first.m_node, last.m_node);
}

template <class T>
ListImpl::Node* list<T>::matchEqual(ListImpl::Node* first, ListImpl::Node* last, const void* value)
{
    const T& v = *static_cast<const T*>(value);
    for (; first != last; first = first->next)
        if (valueOf(first) == v)
            return first;
    return last;
}

// Merges from into into, both already sorted by the comparison, and leaves from empty. Merging 2,
// 3 into 1, 3 passes 1, puts 2 before the 3, passes that 3 and places the second 3 at the end.
template <class T>
template <class Compare>
void list<T>::mergeWith(void* context, ListImpl& into, ListImpl& from)
{
    Compare& less = *static_cast<Compare*>(context);
    // The position in into before which nodes are inserted. It never moves back, because whatever
    // follows in from is not less than what was already placed.
    ListImpl::Node* a = into.first();
    while (from.count() > 0) {
        // Read anew on each pass, since a moved node has left from and its successor is now the
        // first.
        ListImpl::Node* b = from.first();
        // Nothing is left to compare with, so the remaining nodes go before the end one by one,
        // keeping their order. The test must come before the comparison, which would otherwise
        // read a value from the sentinel.
        if (a == into.end()) {
            into.moveNodeBefore(a, from, b);
            continue;
        }
        // Take from the second list only when strictly less: equal elements stay in order.
        if (less(valueOf(b), valueOf(a)))
            into.moveNodeBefore(a, from, b);
        else
            a = a->next;
    }
}

} // namespace qo
