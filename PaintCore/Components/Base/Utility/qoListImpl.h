#pragma once

namespace qo {

// Untyped engine of qo::list: a circular doubly linked list whose sentinel is
// the list object itself, so a list must not be moved byte for byte.  Nodes
// come one by one from malloc.  Node pointers are iterators; the sentinel is
// the end.  Positions are not checked.
class ListImpl
{
public:
    struct Node
    {
        Node* next;
        Node* prev;
    };

    typedef void (*CopyConstructFn)(void* dst, const void* src);
    typedef void (*ConstructFn)(void* p);
    typedef void (*DestructFn)(void* p);
    // Finds the first node in [first, last) that matches value; last when none.
    typedef Node* (*MatchFn)(Node* first, Node* last, const void* value);
    // Merges the sorted list `from` into the sorted list `into`, stably.
    typedef void (*MergeFn)(void* context, ListImpl& into, ListImpl& from);

    struct TypeUtil
    {
        int nodeSize;
        int valueOffset; // where the value lies in a node
        CopyConstructFn copyConstruct;
        DestructFn destruct; // null: nothing to destroy
    };

    ListImpl();
    ~ListImpl();
    ListImpl(const ListImpl&) = delete;
    ListImpl& operator=(const ListImpl&) = delete;

    void initialize(const TypeUtil* types);
    void initialize(const ListImpl& other);

    void append(const void* value);
    void append(const void* value, CopyConstructFn copy);
    void append(ConstructFn construct);
    void appendAndAssignPtr(const void* p); // pointer elements: stores p itself
    void* appendAndReturnPtr();              // linked node with a raw value slot
    void prepend(const void* value);
    void prepend(const void* value, CopyConstructFn copy);

    Node* erase(Node* node); // returns the next node
    void eraseFront();
    void erase(const void* value, MatchFn match); // every matching element

    // Reuses this list's nodes for the range [first, last) of another list.
    void assign(const Node* first, const Node* last);
    void copy(const ListImpl& other);
    void reverse();
    // Stable bottom-up merge sort that only relinks nodes.
    void sort(void* context, MergeFn merge);
    void swap(ListImpl& other);
    void clear();

    // Moves node (of list `from`) in front of pos in this list, without copying.
    void moveNodeBefore(Node* pos, ListImpl& from, Node* node);

    Node* first() const { return m_head.next; }
    Node* last() const { return m_head.prev; }
    Node* end() { return &m_head; }
    const Node* end() const { return &m_head; }
    int count() const { return m_count; }
    void* value(const Node* node) const
    {
        return reinterpret_cast<char*>(const_cast<Node*>(node)) + m_types->valueOffset;
    }
    const TypeUtil* typeUtil() const { return m_types; }

private:
    Node* newNode();
    template <class Construct>
    void insertNewBefore(Node* pos, Construct construct);
    void linkBefore(Node* pos, Node* node);
    static void unlink(Node* node);
    void destroyNode(Node* node);
    void spliceAllBefore(Node* pos, ListImpl& from);

    Node m_head; // sentinel: next is the first node, prev the last
    int m_count;
    const TypeUtil* m_types;
};

} // namespace qo
