#include "Observable.h"

Observer::Observer() = default;

Observer::~Observer() = default;

void Observer::update(Observable*) {}

void Observer::disconnect(Observable*) {}

Observable::Observable() = default;

Observable::Observable(const Observable&) {}

Observable::~Observable()
{
    // Taken out first, so that an observer detaching itself from within
    // disconnect() finds nothing to change and no observer is skipped.
    const std::unique_ptr<PaintList<Observer*>> observers = std::move(m_observers);
    if (!observers)
        return;
    for (int i = 0; i < observers->count(); ++i)
        (*observers)[i]->disconnect(this);
}

void Observable::attach(Observer* observer)
{
    if (!m_observers)
        m_observers.reset(new PaintList<Observer*>(ListImpl_best_new_count(5, sizeof(Observer*))));
    m_observers->insert(m_observers->count(), observer);
}

void Observable::detach(Observer* observer)
{
    if (m_observers)
        m_observers->remove(m_observers->find(observer));
}

void Observable::notify()
{
    if (!m_observers)
        return;
    // Works from a copy, and calls each entry only while it is still attached
    // to the live list, which update() may change.
    const PaintList<Observer*> snapshot(*m_observers);
    for (int i = 0; i < snapshot.count(); ++i) {
        Observer* observer = snapshot[i];
        if (m_observers && m_observers->find(observer) >= 0)
            observer->update(this);
    }
}
