/*
 * Works out the folders for brush pictures and textures, from a user path or from the resource
 * manager's bundle.
 */
#include "TpBrushFolders.h"

#include "qoFile.h"
#include "qoMacResourceManager.h"
#include "qoUserFolders.h"

qoString::IString tpUserFolder(const qoString::IString& path)
{
    qoString::IString expanded(path);
    // Only "~" alone or "~/..." is expanded; "~name" stays as it is. With the home folder
    // "/home/a", "~/Brushes" becomes "/home/a/Brushes", the slash coming from the path itself.
    if (!path.isEmpty() && path[0] == L'~' && (path.length() == 1 || path[1] == L'/')) {
        const qoString::IString home = qoOS::getUserHomeDirectory().path;
        // Without a home folder the rest of the path would start at the root.
        if (home.isEmpty())
            return qoString::IString();
        expanded = home;
        expanded.append(path.substr(1));
    }
    // Only an absolute path is made: nothing lands in the working folder.
    if (!expanded.isEmpty() && expanded[0] == L'/' && !qoOS::doesFileExist(qoOS::Filename(expanded)))
        qoOS::File(expanded).makeDirectoryAll();
    return expanded;
}

qoString::IString tpResourceFolder()
{
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    return resources ? resources->getBundle().path : qoString::IString();
}
