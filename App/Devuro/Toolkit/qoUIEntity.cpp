/*
 * Implements message sending, relaying and dumping for toolkit objects. Messages go out through
 * sigMessage, and a dump asks the DumpFile whether the object was written before, which decides
 * both the wording of the line and the result.
 */
#include "qoUIEntity.h"

#include <typeinfo>

#include "qoAppOutput.h"
#include "qoCString.h"
#include "qoUIDumpFile.h"

namespace qoUI {

Entity::Entity() = default;

Entity::~Entity()
{
    // Derived parts are already destroyed here, so receivers can use the pointer only as a plain
    // Entity.
    sigDestroyed.send(this);
}

void Entity::sendMessage(Message& m) const
{
    sigMessage.send(m);
}

void Entity::resendMessage(Message& m, Message::Type t) const
{
    Message relayed(this, &m, t);
    sigMessage.send(relayed);
}

bool Entity::dump(DumpFile& file, int indent, const char* label) const
{
    const int line = file.writtenEntity(this);
    qoString::CString name;
    demangleCppTypeidName(name, typeid(*this).name());
    // "%p" already starts with 0x: the doubled prefix is the dump's own format.
    if (label && *label) {
        if (line < 0)
            file.printf(indent, "entity %s \"%s\" (refs = %d, ptr = 0x%p)\n", name.asChar(), label, refCount(),
                        static_cast<const void*>(this));
        else
            file.printf(indent, "entity %s \"%s\" (refs = %d, ptr = 0x%p) written on line %d\n", name.asChar(),
                        label, refCount(), static_cast<const void*>(this), line);
    } else {
        if (line < 0)
            file.printf(indent, "entity %s (refs = %d, ptr = 0x%p)\n", name.asChar(), refCount(),
                        static_cast<const void*>(this));
        else
            file.printf(indent, "entity %s (refs = %d, ptr = 0x%p) written on line %d\n", name.asChar(),
                        refCount(), static_cast<const void*>(this), line);
    }
    return line < 0;
}

qoOS::AppOutput& appout()
{
    return *qoOS::AppOutput::getInstance();
}

} // namespace qoUI
