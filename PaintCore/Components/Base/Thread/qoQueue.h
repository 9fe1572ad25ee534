#ifndef QOQUEUE_H
#define QOQUEUE_H

#include "qoCondition.h"
#include "qoMutex.h"

#include <utility>

namespace qoThread {

// A first-in first-out queue shared between threads; `pop` blocks while it is
// empty.  Items are held by value: a queue of references holds one count per item,
// a queue of plain pointers owns nothing.
template <class T>
class Queue {
public:
    Queue() = default;
    virtual ~Queue();
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Appends the item and wakes one waiter.
    void push(const T& item);
    // Blocks until an item is there, then removes and returns the oldest.
    T pop();
    // Removes the oldest item into `item` and returns true, or returns false at once
    // when the queue is empty, leaving `item` untouched.
    bool tryPop(T& item);

private:
    struct Node {
        explicit Node(const T& value) : item(value) {}
        Node* next = nullptr;
        Node* prev = nullptr;
        T item;
    };

    // Unlinks the head node; the caller frees it.
    Node* unlinkHead();

    Condition m_condition;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    unsigned long m_count = 0;
};

template <class T>
Queue<T>::~Queue()
{
    while (m_head)
        delete unlinkHead();
}

template <class T>
void Queue<T>::push(const T& item)
{
    MutexOp op(*m_condition.getMutex(), true);
    op.lock();
    Node* node = new Node(item);
    node->prev = m_tail;
    if (m_tail)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
    ++m_count;
    m_condition.signal();
}

template <class T>
T Queue<T>::pop()
{
    MutexOp op(*m_condition.getMutex(), true);
    op.lock();
    while (m_count == 0)
        m_condition.wait();
    Node* node = unlinkHead();
    T item(std::move(node->item));
    delete node;
    return item;
}

template <class T>
bool Queue<T>::tryPop(T& item)
{
    MutexOp op(*m_condition.getMutex(), true);
    op.lock();
    if (m_count == 0)
        return false;
    Node* node = unlinkHead();
    item = std::move(node->item);
    delete node;
    return true;
}

template <class T>
typename Queue<T>::Node* Queue<T>::unlinkHead()
{
    Node* node = m_head;
    m_head = node->next;
    if (m_head)
        m_head->prev = nullptr;
    else
        m_tail = nullptr;
    --m_count;
    return node;
}

} // namespace qoThread

#endif
