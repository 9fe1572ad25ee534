#pragma once

#include <map>
#include <string>

#include "qoCString.h"
#include "qoVector.h"

class qoAction;
class qoActionEvent;
class qoDictionary;

// Makes actions by their registered type name, from a recording's properties
// and events.  The program's types are registered in one place
// (TpActionTypes::registerAll); the factory is made on first use, so that
// test actions may register from static initialisers too.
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
