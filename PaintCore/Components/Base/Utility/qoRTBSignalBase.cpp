#include "qoRTBSignalBase.h"

namespace qoRTB {

using Item = SignalBase::connectionItem;

void Item::unlock()
{
    --pins;
    if (pins == 0 && removed)
        destroy();
}

void Item::destroy()
{
    if (twin) {
        Item* other = twin;
        other->twin = nullptr;
        twin = nullptr;
        other->destroy();
    }
    if (pins > 0) {
        removed = true;
        return;
    }
    if (owner) {
        if (prev)
            prev->next = next;
        else
            *owner = next;
        if (next)
            next->prev = prev;
    }
    delete function;
    delete this;
}

void Item::destroyList(Item*& head)
{
    Item* item = head;
    head = nullptr;
    while (item) {
        Item* following = item->next;
        item->next = nullptr;
        item->prev = nullptr;
        item->owner = nullptr;
        item->destroy();
        item = following;
    }
}

Item* Item::pushFront(Item*& head, FunctionBase* fn)
{
    Item* item = new Item;
    item->function = fn;
    item->owner = &head;
    item->next = head;
    if (head)
        head->prev = item;
    head = item;
    return item;
}

SignalBase::~SignalBase()
{
    Item::destroyList(m_head);
}

void SignalBase::addCallback(FunctionBase* fn)
{
    Item::pushFront(m_head, fn);
}

Item* SignalBase::addCallback(FunctionBase* fn, SignalClient& client)
{
    Item* receiverSide = Item::pushFront(client.m_head, nullptr);
    Item* signalSide = Item::pushFront(m_head, fn);
    receiverSide->twin = signalSide;
    signalSide->twin = receiverSide;
    return signalSide;
}

void SignalBase::disconnect(Item* c)
{
    // Searched rather than trusted, so a handle of another signal is never touched.
    for (Item* item = m_head; item; item = item->next) {
        if (item == c) {
            c->destroy();
            return;
        }
    }
}

void SignalBase::disconnectInstance(void* object)
{
    Item* item = m_head;
    while (item) {
        item->lock();
        if (item->function->isInstance(object))
            item->destroy();
        Item* next = item->next;
        item->unlock();
        item = next;
    }
}

SignalClient::~SignalClient()
{
    Item::destroyList(m_head);
}

} // namespace qoRTB
