/*
 * Looks for an installer item in an unpacked build and hands its path to the launcher in use.
 * install ties the steps together: installFromPackageDictionary walks the folder through search,
 * and performInstallationFromPath passes a found item on. The launcher is a process-wide pointer
 * kept by installed; while it is null, launcher falls back to one that logs and refuses.
 */
#include "TpDevuroInstall.h"

#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "qoLog.h"

namespace {

const char* const kLog = "AutoUpdate";

class UnavailableLauncher : public TpDevuroInstall::Launcher
{
public:
    bool isAvailable() const override { return false; }
    bool launch(const qoString::IString&) override
    {
        qoLog::log(kLog, "Couldn't find an installer tool on this platform!");
        return false;
    }
};

// Hands out the pointer itself by reference, so that setLauncher can assign through it.
TpDevuroInstall::Launcher*& installed()
{
    static TpDevuroInstall::Launcher* sLauncher = nullptr;
    return sLauncher;
}

// Walks depth first and returns the full path of the first match. A folder that can't be opened
// gives the same empty text as one without a match. The order is that of readdir, which is
// unspecified, so with several matches any of them may be returned.
std::string search(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::string();
    std::string found;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        // Only the text after the last dot counts, compared with case: "tool.1.pkg" gives "pkg",
        // while "tool.PKG" does not match and "tool" has no extension.
        const size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        qoLog::log(kLog, "Current file is %s", path.c_str());
        qoLog::log(kLog, "Current file extension is %s", extension.c_str());
        if (extension == "pkg" || extension == "mpkg") {
            found = path;
            break;
        }
        // Reached only by items that did not match, so a folder named "tool.mpkg" is returned as
        // the item and not searched. lstat reports a link as a link, which keeps the walk inside
        // the tree and out of link cycles.
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            found = search(path);
            if (!found.empty())
                break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

TpDevuroInstall::Launcher::~Launcher() = default;

TpDevuroInstall::Launcher* TpDevuroInstall::setLauncher(Launcher* launcher)
{
    Launcher* before = installed();
    installed() = launcher;
    return before;
}

TpDevuroInstall::Launcher& TpDevuroInstall::launcher()
{
    static UnavailableLauncher sPlatform;
    return installed() ? *installed() : sPlatform;
}

qoString::IString TpDevuroInstall::installSourcePathInPackageDictionary(const qoString::IString& folder,
                                                                          bool& isPackage) const
{
    const char* text = folder.asUTF8();
    const std::string found = text ? search(text) : std::string();
    isPackage = !found.empty();
    return qoString::IString(found.c_str(), qoString::UTF8);
}

qoString::IString TpDevuroInstall::installFromPackageDictionary(const qoString::IString& folder) const
{
    bool isPackage = false;
    return installSourcePathInPackageDictionary(folder, isPackage);
}

bool TpDevuroInstall::performInstallationFromPath(const qoString::IString& installer)
{
    return launcher().launch(installer);
}

bool TpDevuroInstall::install()
{
    if (pkgDictionary.isEmpty())
        return false;
    const qoString::IString installer = installFromPackageDictionary(pkgDictionary);
    return !installer.isEmpty() && performInstallationFromPath(installer);
}
