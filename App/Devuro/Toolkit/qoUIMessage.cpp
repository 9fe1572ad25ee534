/*
 * Builds messages and refuses a relay that would close a circle.
 */
#include "qoUIMessage.h"

#include "qoUIError.h"

namespace qoUI {

Message::Message(const Entity* sender, Type type) : Message(sender, nullptr, type)
{
}

Message::Message(const Entity* sender, const Message* previous, Type type)
    : m_sender(sender), m_previous(previous), m_type(type)
{
    if (!sender)
        throw NullError();
    // With A then B in the chain, a relay by A throws.
    for (const Message* m = previous; m; m = m->previous())
        if (m->sender() == sender)
            throw CycleError();
}

Message::~Message() = default;

} // namespace qoUI
