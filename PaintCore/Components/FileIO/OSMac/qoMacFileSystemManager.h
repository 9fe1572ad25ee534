#pragma once

#include "qoFileSystemManager.h"

// The file-system manager of this platform: folders listed with the standard
// library, the user's folders from the XDG user-directory file, the write test
// of access(2).  There are no creator codes, so nothing is stamped.
class qoMacFileSystemManager : public qoFileSystemManager
{
public:
    qoMacFileSystemManager() = default;

    bool getFilesForDirectory(const qoString::IString& folder, std::list<qoOS::Filename>& out) override;
    // XDG_DOCUMENTS_DIR of ~/.config/user-dirs.dirs ($XDG_CONFIG_HOME), else
    // ~/Documents.
    qoString::IString defaultUserDocumentsDirectory() override;
    // XDG_PICTURES_DIR, else ~/Pictures.
    qoString::IString defaultUserPicturesDirectory() override;
    // $XDG_CACHE_HOME, else ~/.cache.
    qoString::IString defaultUserCachesDirectory() override;
    bool isFileReadOnly(const qoOS::Filename& file) override;
};
