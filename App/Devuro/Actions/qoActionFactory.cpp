/*
 * Maps type names to creator functions and makes actions by looking names up there. For an unknown
 * name or a null creator createAction() gives null and the events stay with the caller; otherwise
 * the creator's result is passed on unchanged.
 */
#include "qoActionFactory.h"

#include <string>

qoActionFactory* qoActionFactory::instance()
{
    static qoActionFactory sFactory;
    return &sFactory;
}

void qoActionFactory::registerAction(const qoString::CString& name, Creator creator)
{
    m_creators[name.asChar()] = creator;
}

qoAction* qoActionFactory::createAction(const qoString::CString& name, qoDictionary* properties,
                                        const qo::vector<qoActionEvent*>& events)
{
    const auto found = m_creators.find(name.asChar());
    return found == m_creators.end() || !found->second ? nullptr : found->second(properties, events);
}

qo::vector<qoString::CString> qoActionFactory::registeredNames() const
{
    qo::vector<qoString::CString> names;
    for (const auto& entry : m_creators)
        names.append(qoString::CString(entry.first.c_str()));
    return names;
}
