/*
 * Owns the process-wide preference map and resets or prints the entries of such a map.
 */
#include "qoUserPreference.h"

qoPersistentDataMap& qoUserPreference::sPreferenceMap()
{
    // Being local, it is built on the first call, so static initialisers elsewhere can use it
    // whatever their order.
    static qoPersistentDataMap sMap;
    return sMap;
}

void qoUserPreference::reset(const qoString::IString& name)
{
    qoPersistentDataMap& map = sPreferenceMap();
    qoPersistentDataMap::iterator it = map.find(name);
    if (it != map.end() && it.value())
        it.value()->reset();
}

void qoUserPreference::sDump(const qoPersistentDataMap& map, qoDebugTools::qoDebugOutput& output)
{
    if (!output.isEnabled())
        return;
    output.sectionI(qoString::IString(L"User Preferences"));
    for (qoPersistentDataMap::const_iterator it = map.begin(); it != map.end(); ++it) {
        // The cast gives null both for an empty entry and for an object that is no preference;
        // either prints as NULL.
        qoString::IString line;
        if (const qoUserPreference* preference = dynamic_cast<const qoUserPreference*>(it.value()))
            line.format(L"%S (%S) = %S\n", it.key().asWChar(), preference->typeName().asWChar(),
                        preference->asString().asWChar());
        else
            line.format(L"%S = NULL\n", it.key().asWChar());
        output.printI(line);
    }
    output.endSection();
}
