/*
 * Keeps the name and group of a setting, and one process-wide list of reset handlers that is
 * called in two passes: first for all data, then, if asked, for the user interface.
 */
#include "qoPersistentData.h"

#include "qoPreferenceResetEventHandler.h"

qoPersistentData::qoPersistentData(const qoString::IString& name, uint32_t group) : m_name(name), m_group(group)
{
}

qoPersistentData::~qoPersistentData() = default;

void qoPersistentData::reset()
{
}

qo::vector<qoPreferenceResetEventHandler*>& qoPersistentData::resetHandlers()
{
    // Built on first use, so a handler can register during static initialisation whatever the
    // order of the source files.
    static qo::vector<qoPreferenceResetEventHandler*> sHandlers;
    return sHandlers;
}

void qoPersistentData::registerResetHandler(qoPreferenceResetEventHandler* handler)
{
    if (handler)
        resetHandlers().append(handler);
}

void qoPersistentData::revokeResetHandler(qoPreferenceResetEventHandler* handler)
{
    qo::vector<qoPreferenceResetEventHandler*>& handlers = resetHandlers();
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (*it == handler) {
            // The iterator is no longer valid for the loop after this, hence the return.
            handlers.erase(it);
            return;
        }
    }
}

void qoPersistentData::reset(PrefResetType type, bool updateUI)
{
    qo::vector<qoPreferenceResetEventHandler*>& handlers = resetHandlers();
    // Indexes, with the length read again each time: handlers may register more.
    for (int i = 0; i < handlers.size(); ++i)
        handlers[i]->OnToResetData(type);
    if (updateUI)
        for (int i = 0; i < handlers.size(); ++i)
            handlers[i]->OnToUpdateUI(type);
}
