/*
 * Keeps untyped elements in a ring of malloc'd nodes, while a TypeUtil record supplies the node
 * size, the value offset and the copy and destroy functions. New nodes come from newNode and are
 * counted by linkBefore; unlink leaves the count to its callers. Assignment refills the nodes
 * already there, and sorting relinks nodes between temporary lists without copying a value.
 * initialize must come before any insertion, because the constructor leaves the type record null.
 */
#include "qoListImpl.h"

#include "qoCheckedAlloc.h"

#include <cstdlib>
#include <initializer_list>

namespace qo {

namespace {

// Bins 0 to 30 together can hold 2^31 - 1 elements, the largest 32-bit int count, so the last bin
// is a reserve.
const int kSortBins = 32;

} // namespace

ListImpl::ListImpl() : m_count(0), m_types(nullptr)
{
    m_head.next = &m_head;
    m_head.prev = &m_head;
}

ListImpl::~ListImpl()
{
    clear();
}

void ListImpl::initialize(const TypeUtil* types)
{
    m_types = types;
}

// Adds to whatever the list already holds and replaces its type record, so the list should be
// empty when this is called.
void ListImpl::initialize(const ListImpl& other)
{
    m_types = other.m_types;
    for (const Node* n = other.first(); n != other.end(); n = n->next)
        append(other.value(n));
}

void ListImpl::append(const void* value)
{
    append(value, m_types->copyConstruct);
}

void ListImpl::append(const void* value, CopyConstructFn copy)
{
    insertNewBefore(&m_head, [&](void* slot) { copy(slot, value); });
}

void ListImpl::append(ConstructFn construct)
{
    insertNewBefore(&m_head, construct);
}

// Bypasses copyConstruct and writes the pointer itself into the slot, so the element type must be
// a plain pointer.
void ListImpl::appendAndAssignPtr(const void* p)
{
    Node* n = newNode();
    *static_cast<const void**>(value(n)) = p;
    linkBefore(&m_head, n);
}

void* ListImpl::appendAndReturnPtr()
{
    // The node is counted and reachable before its value exists. The caller must construct the
    // value before anything reads, erases or clears it.
    Node* n = newNode();
    linkBefore(&m_head, n);
    return value(n);
}

void ListImpl::prepend(const void* value)
{
    prepend(value, m_types->copyConstruct);
}

void ListImpl::prepend(const void* value, CopyConstructFn copy)
{
    insertNewBefore(m_head.next, [&](void* slot) { copy(slot, value); });
}

ListImpl::Node* ListImpl::erase(Node* node)
{
    // Must be read before destroyNode frees the memory that holds the link.
    Node* next = node->next;
    unlink(node);
    --m_count;
    destroyNode(node);
    return next;
}

void ListImpl::eraseFront()
{
    if (m_count > 0)
        erase(m_head.next);
}

void ListImpl::erase(const void* value, MatchFn match)
{
    // The value may be held by one of the matching nodes: that node goes last,
    // so the value stays readable while the others are compared.
    Node* holder = nullptr;
    Node* n = match(m_head.next, &m_head, value);
    while (n != &m_head) {
        // Compares addresses, not values. With elements 5, 7, 5 and value referring to the first
        // 5, that node is stepped over, the third is erased, and the first goes after the loop.
        if (this->value(n) == value) {
            holder = n;
            n = n->next;
        } else {
            n = erase(n);
        }
        n = match(n, &m_head, value);
    }
    if (holder)
        erase(holder);
}

void ListImpl::assign(const Node* first, const Node* last)
{
    Node* cur = m_head.next;
    const Node* src = first;
    for (; cur != &m_head && src != last; src = src->next) {
        // The old value is destroyed before the new one is built in the same slot, so the source
        // range must not lie in this list.
        if (m_types->destruct)
            m_types->destruct(value(cur));
        try {
            m_types->copyConstruct(value(cur), value(src));
        } catch (...) {
            // The node holds no value any more: drop it without destroying.
            Node* dead = cur;
            unlink(dead);
            --m_count;
            std::free(dead);
            throw;
        }
        cur = cur->next;
    }
    // At most one of the two closing loops does any work: assigning 3 values to 2 nodes appends 1,
    // and assigning 3 values to 5 nodes erases 2.
    for (; src != last; src = src->next)
        append(value(src));
    while (cur != &m_head)
        cur = erase(cur);
}

void ListImpl::copy(const ListImpl& other)
{
    if (&other == this)
        return;
    assign(other.first(), other.end());
}

void ListImpl::reverse()
{
    Node* n = &m_head;
    // The sentinel's links are exchanged too, which swaps first and last. On an empty list the
    // single pass changes nothing.
    do {
        Node* next = n->next;
        n->next = n->prev;
        n->prev = next;
        n = next;
    } while (n != &m_head);
}

void ListImpl::sort(void* context, MergeFn merge)
{
    // Beyond saving work, this guarantees that fill is at least 1 when bins[fill - 1] is read
    // below.
    if (m_count < 2)
        return;
    ListImpl carry;
    carry.initialize(m_types);
    ListImpl bins[kSortBins];
    for (ListImpl& bin : bins)
        bin.initialize(m_types);
    int fill = 0;
    try {
        // Bin k holds a sorted run of 2^k elements, older elements in higher bins;
        // merging a newer run into an older one keeps equal elements in order.
        while (m_count > 0) {
            // For a, b, c: a goes to bin 0; b merges with it and the pair ab moves to bin 1; c
            // goes to bin 0. The closing loop then merges bin 0 into bin 1.
            carry.moveNodeBefore(carry.end(), *this, m_head.next);
            int i = 0;
            for (; i < fill && bins[i].m_count > 0; ++i) {
                if (i == kSortBins - 1)
                    break;
                merge(context, bins[i], carry);
                carry.swap(bins[i]);
            }
            // When the last bin is occupied there is no higher one to carry into, so it absorbs
            // the run and grows.
            if (i == kSortBins - 1 && bins[i].m_count > 0) {
                merge(context, bins[i], carry);
            } else {
                carry.swap(bins[i]);
                if (i == fill)
                    ++fill;
            }
        }
        for (int i = 1; i < fill; ++i)
            merge(context, bins[i], bins[i - 1]);
        spliceAllBefore(&m_head, bins[fill - 1]);
    } catch (...) {
        // A throwing comparison loses nothing: every element comes back, in
        // an unspecified order.
        spliceAllBefore(&m_head, carry);
        // Complete recovery relies on merge leaving each node linked, and counted, in one of its
        // two lists when it throws.
        for (ListImpl& bin : bins)
            spliceAllBefore(&m_head, bin);
        throw;
    }
}

// The type records stay where they are, so both lists must hold the same element type.
void ListImpl::swap(ListImpl& other)
{
    Node head = m_head;
    int count = m_count;
    m_head = other.m_head;
    m_count = other.m_count;
    other.m_head = head;
    other.m_count = count;
    // The end nodes still point at the other list's sentinel, and an empty list's copied links do
    // as well. Both have to be redirected to the sentinel's new address.
    for (ListImpl* l : {this, &other}) {
        if (l->m_count == 0) {
            l->m_head.next = &l->m_head;
            l->m_head.prev = &l->m_head;
        } else {
            l->m_head.next->prev = &l->m_head;
            l->m_head.prev->next = &l->m_head;
        }
    }
}

void ListImpl::clear()
{
    Node* n = m_head.next;
    while (n != &m_head) {
        Node* next = n->next;
        destroyNode(n);
        n = next;
    }
    m_head.next = &m_head;
    m_head.prev = &m_head;
    m_count = 0;
}

// pos must not be node itself: once unlinked, node would be linked to itself and drop out of the
// ring.
void ListImpl::moveNodeBefore(Node* pos, ListImpl& from, Node* node)
{
    unlink(node);
    --from.m_count;
    linkBefore(pos, node);
}

ListImpl::Node* ListImpl::newNode()
{
    return static_cast<Node*>(checkedMalloc(static_cast<size_t>(m_types->nodeSize)));
}

// The node is linked only once its value is made, so a throwing construction
// leaves the list as it was.
template <class Construct>
void ListImpl::insertNewBefore(Node* pos, Construct construct)
{
    Node* n = newNode();
    try {
        construct(value(n));
    } catch (...) {
        std::free(n);
        throw;
    }
    linkBefore(pos, n);
}

void ListImpl::linkBefore(Node* pos, Node* node)
{
    node->next = pos;
    node->prev = pos->prev;
    pos->prev->next = node;
    pos->prev = node;
    ++m_count;
}

void ListImpl::unlink(Node* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

void ListImpl::destroyNode(Node* node)
{
    if (m_types->destruct)
        m_types->destruct(value(node));
    std::free(node);
}

// Takes constant time whatever the length, since it touches just the two ends of the chain. The
// source is left empty and usable; it must be a different list from this one.
void ListImpl::spliceAllBefore(Node* pos, ListImpl& from)
{
    if (from.m_count == 0)
        return;
    Node* first = from.m_head.next;
    Node* last = from.m_head.prev;
    first->prev = pos->prev;
    pos->prev->next = first;
    last->next = pos;
    pos->prev = last;
    m_count += from.m_count;
    from.m_head.next = &from.m_head;
    from.m_head.prev = &from.m_head;
    from.m_count = 0;
}

} // namespace qo
