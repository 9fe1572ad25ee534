#pragma once

namespace qoUI {

class Entity;

// A notice an entity sends to the connections of its message signal.  A relayed
// message points at the one it passes on, so a receiver can walk the chain back
// to the entity where the change began.
class Message
{
public:
    using Type = int;
    enum : Type {
        kTipChanged = 3,   // a layout item's tooltip text changed
        kFrameChanged = 8, // a layout item's position, size or frame was set
    };

    // Throws NullError when sender is null.
    Message(const Entity* sender, Type type);
    // Throws NullError when sender is null, CycleError when sender already
    // sent previous or one of its predecessors.
    Message(const Entity* sender, const Message* previous, Type type);
    virtual ~Message();

    const Entity* sender() const { return m_sender; }
    const Message* previous() const { return m_previous; }
    Type type() const { return m_type; }

private:
    const Entity* m_sender;
    const Message* m_previous;
    Type m_type;
};

} // namespace qoUI
