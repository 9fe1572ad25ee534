#pragma once

#include "PaintList.h"

#include <memory>

class Observable;

// Told by the observables it is attached to: update() when one notifies,
// disconnect() when one is destroyed while this observer is still attached.
class Observer
{
public:
    Observer();
    virtual ~Observer();
    virtual void update(Observable* subject);
    virtual void disconnect(Observable* subject);
};

// A subject that notifies its observers in attach order.  Observers are not
// owned, and may be attached more than once (they are then told once per
// attachment).  Observers may attach or detach themselves or others from
// within update(): one detached during a notification is not called by it
// afterwards, one attached during it is not called by it at all.
class Observable
{
public:
    Observable();
    // A copy starts without observers: they attached to the original.
    Observable(const Observable&);
    Observable& operator=(const Observable&) { return *this; }
    // Calls disconnect(this) on every observer still attached, in list order.
    virtual ~Observable();

    virtual void attach(Observer* observer);
    // Removes the first attachment of observer; nothing when it is not attached.
    virtual void detach(Observer* observer);
    virtual void notify();

private:
    // Absent until the first attach.
    std::unique_ptr<PaintList<Observer*>> m_observers;
};
