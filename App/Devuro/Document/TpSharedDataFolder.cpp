#include "TpSharedDataFolder.h"

#include "TpFeatureManager.h"
#include "qoFile.h"
#include "qoFilename.h"

namespace TpSharedDataFolder {

qoString::IString path()
{
    const TpFeatureManager* features = TpFeatureManager::theOne();
    const qoString::IString folder = features ? features->getSharedPath() : qoString::IString();
    if (folder.isEmpty())
        return folder;
    // An existing folder is no error worth telling: the writers report what fails.
    qoOS::File(folder).makeDirectoryAll();
    return folder;
}

qoString::IString subFolder(const qoString::IString& name)
{
    const qoString::IString shared = path();
    if (shared.isEmpty())
        return shared;
    const qoString::IString folder = qoOS::Filename(shared, name).path;
    qoOS::File(folder).makeDirectory();
    return folder;
}

} // namespace TpSharedDataFolder
