#ifndef QORTBSIGNALBASE_H
#define QORTBSIGNALBASE_H

#include "qoRTBFunction.h"

#include <cstdint>

// The connection lists behind every signal.  A connection with a receiver is a pair
// of twin items: one in the signal's list (holding the callable) and one in the
// receiver's `SignalClient` list.  Destroying either item destroys its twin, so the
// death of either side cuts the connection.  Items are pinned while an emission (or a
// disconnection walk) stands on them; an item destroyed while pinned is only marked
// and is deleted by the last unpin, which makes disconnecting, connecting and
// destroying the signal or a receiver safe from inside a slot.

namespace qoRTB {

class SignalClient;

class SignalBase {
public:
    struct connectionItem {
        connectionItem* next = nullptr;
        connectionItem* prev = nullptr;
        FunctionBase* function = nullptr;   // owned; null in receiver-side items
        connectionItem** owner = nullptr;   // head field of the holding list; null once detached
        connectionItem* twin = nullptr;
        std::uint16_t pins = 0;
        bool removed = false;

        void lock() { ++pins; }
        void unlock();
        void destroy();

        // Empties a list for its dying head: every item is detached, then destroyed.
        static void destroyList(connectionItem*& head);
        static connectionItem* pushFront(connectionItem*& head, FunctionBase* fn);
    };

    SignalBase() = default;
    virtual ~SignalBase();
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

    bool isConnected() const { return m_head != nullptr; }

    // Connects fn for the signal's lifetime; the signal owns fn.
    void addCallback(FunctionBase* fn);
    // Connects fn on behalf of client; the signal owns fn.  The handle stays valid
    // until the connection ends.
    connectionItem* addCallback(FunctionBase* fn, SignalClient& client);

    // Does nothing when c is not a connection of this signal.
    void disconnect(connectionItem* c);
    void disconnectInstance(void* object);

protected:
    // The emission walk shared by the typed signals.  Touches only items after a
    // slot returns, never the signal, so a slot may destroy the signal's owner.
    template <class Invoke>
    void emitEach(Invoke invoke)
    {
        connectionItem* item = m_head;
        while (item) {
            item->lock();
            if (!item->removed)
                invoke(item->function);
            connectionItem* next = item->next;
            item->unlock();
            item = next;
        }
    }

private:
    connectionItem* m_head = nullptr;
};

using Connection = SignalBase::connectionItem;

// Held by a receiver that may die before the signals it listens to.
class SignalClient {
public:
    SignalClient() = default;
    ~SignalClient();
    SignalClient(const SignalClient&) = delete;
    SignalClient& operator=(const SignalClient&) = delete;

    bool isConnected() const { return m_head != nullptr; }

private:
    friend class SignalBase;
    SignalBase::connectionItem* m_head = nullptr;
};

} // namespace qoRTB

#endif
