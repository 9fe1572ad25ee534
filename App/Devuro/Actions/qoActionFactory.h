#pragma once

#include <map>
#include <string>

#include "qoCString.h"
#include "qoVector.h"

class qoAction;
class qoActionEvent;
class qoDictionary;

// Makes actions by their registered type name, from a recording's properties
// and events.  Every action class registers its createInstance from a static
// initialiser; the factory is made on first use, so those run in any order.
// The libraries holding such classes are linked whole into every program
// (devuro_keep_registrations), or the linker would drop the registrations.
class qoActionFactory
{
public:
    // Makes the action; with events, the action takes them over.
    using Creator = qoAction* (*)(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    static qoActionFactory* instance();

    // A second registration of a name replaces the first.
    void registerAction(const qoString::CString& name, Creator creator);
    // Null, taking nothing, when the name is not registered.
    qoAction* createAction(const qoString::CString& name, qoDictionary* properties,
                           const qo::vector<qoActionEvent*>& events);
    // In byte order.
    qo::vector<qoString::CString> registeredNames() const;

private:
    qoActionFactory() = default;

    std::map<std::string, Creator> m_creators; // byte-wise order of the names
};
