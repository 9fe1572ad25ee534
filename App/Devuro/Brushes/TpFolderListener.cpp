/*
 * Registers a folder keeper for feature change notices at most once, withdraws it on destruction,
 * and builds paths inside the preference folder.
 */
#include "TpFolderListener.h"

#include "TpFeatureManager.h"
#include "qoFilename.h"

TpFolderListener::~TpFolderListener()
{
    if (m_listening)
        TpFeatureManager::revokeChangedHandler(this);
}

void TpFolderListener::listen()
{
    // Without a feature manager m_listening stays false, so a later call can still register.
    if (m_listening || !TpFeatureManager::theOne())
        return;
    TpFeatureManager::registerChangedHandler(this);
    m_listening = true;
    // Folders worked out before the configuration existed are out of date.
    OnFeatureChangedUpdateData();
}

qoString::IString TpFolderListener::preferenceSubfolder(const qoString::IString& name)
{
    const TpFeatureManager* features = TpFeatureManager::theOne();
    const qoString::IString prefs = features ? features->getPrefPath() : qoString::IString();
    return prefs.isEmpty() ? prefs : qoOS::Filename::join(prefs, name);
}
