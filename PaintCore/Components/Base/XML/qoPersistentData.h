#pragma once

#include <cstdint>

#include "qoIString.h"
#include "qoVector.h"

class qoPreferenceResetEventHandler;

// A named setting of one group: the base of everything stored in a
// persistent-data file.  Group 0 is the default; the application keeps group 1
// in a second, shared file.
class qoPersistentData
{
public:
    // Bits of what to reset; the application defines and combines the values.
    enum PrefResetType : unsigned int {};

    qoPersistentData(const qoString::IString& name, uint32_t group);
    virtual ~qoPersistentData();
    virtual void reset();

    const qoString::IString& name() const { return m_name; }
    uint32_t group() const { return m_group; }
    void setGroup(uint32_t group) { m_group = group; }

    // Handlers are borrowed; a handler must be revoked before it is destroyed.
    // The same handler may be registered twice; a null one is ignored.
    static void registerResetHandler(qoPreferenceResetEventHandler* handler);
    static void revokeResetHandler(qoPreferenceResetEventHandler* handler); // the first occurrence
    // OnToResetData on every handler in registration order, then, with updateUI,
    // OnToUpdateUI on every handler; handlers registered meanwhile are called too.
    static void reset(PrefResetType type, bool updateUI);

private:
    static qo::vector<qoPreferenceResetEventHandler*>& resetHandlers();

    qoString::IString m_name;
    uint32_t m_group;
};
