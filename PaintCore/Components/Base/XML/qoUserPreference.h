#pragma once

#include "qoDebugOutput.h"
#include "qoPersistentData.h"
#include "qoPersistentDataMap.h"

// A typed user setting with a value and a default.  All of them live in one
// process-wide map, are read from the user-preferences file at start and written
// back at the end.
class qoUserPreference : public qoPersistentData
{
public:
    using qoPersistentData::qoPersistentData;
    using qoPersistentData::reset;

    void reset() override = 0; // the value becomes the default
    virtual qoString::IString asString() const = 0;
    virtual qoString::IString defaultAsString() const = 0;
    virtual qoString::IString typeName() const = 0; // the element name in the file

    // The process-wide map, made on first use.
    static qoPersistentDataMap& sPreferenceMap();
    // Resets the preference stored under `name`; nothing when there is none.
    static void reset(const qoString::IString& name);
    // One line per entry into a "User Preferences" section, when `output` is enabled.
    static void sDump(const qoPersistentDataMap& map, qoDebugTools::qoDebugOutput& output);
};
