#pragma once

#include "qoRTBSignal.h"
#include "qoReferenceCount.h"
#include "qoUIMessage.h"

namespace qoOS {
class AppOutput;
}

namespace qoUI {

class DumpFile;

// The counted base of every toolkit object with identity: windows, layout
// items, timers, cursors, images and the factory.  Held through qo::Reference.
class Entity : public qo::ReferenceCount
{
public:
    Entity();
    // Sends sigDestroyed; the connections this entity made are cut with it.
    ~Entity() override;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Emits sigMessage with m.
    virtual void sendMessage(Message& m) const;
    // Relays m as a new message of type t sent by this entity; throws
    // CycleError when this entity already sent m or one of its predecessors.
    virtual void resendMessage(Message& m, Message::Type t) const;
    // Writes the entity line; true the first time this entity goes to the
    // file, when callers go on with their details one level deeper.
    virtual bool dump(DumpFile& file, int indent, const char* label) const;

    // Owns the connections this entity makes to other signals.
    qoRTB::SignalClient& signalClient() { return m_client; }

    qoRTB::SignalArg<Entity*> sigDestroyed;
    // Sending a message does not change the sender, hence mutable.
    mutable qoRTB::SignalArg<Message&> sigMessage;

private:
    qoRTB::SignalClient m_client;
};

// The console output the toolkit's diagnostics go to (its user-interface stream).
qoOS::AppOutput& appout();

} // namespace qoUI
