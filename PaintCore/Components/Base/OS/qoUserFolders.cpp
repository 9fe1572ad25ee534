/*
 * Works out the user's folders from environment variables, with the home folder as the base when a
 * variable is of no use. The four getters that take an application folder differ only in the
 * variable and fallback they pass to userFolder. Nothing is cached, so each call reads the
 * environment again.
 */
#include "qoUserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "qoPathText.h"

namespace qoOS {

namespace {

std::string homeFolder()
{
    char const* home = std::getenv("HOME");
    if (home && *home)
        return home;
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    // A user without an entry gives result 0 with found null, so both are tested. pw_dir points
    // into buffer and is copied into the returned string before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

// The variable when it holds an absolute path (relative ones are to be ignored),
// else the fallback under the home folder.
Filename userFolder(char const* variable, char const* fallback, qoString::IString const& appFolder)
{
    char const* value = std::getenv(variable);
    std::string base;
    if (value && value[0] == '/') {
        base = value;
    } else {
        const std::string home = homeFolder();
        if (home.empty())
            return Filename();
        // With HOME=/home/u and no XDG_CACHE_HOME this gives "/home/u/.cache".
        base = home + "/" + fallback;
    }
    return Filename(fromUTF8(base.c_str()), appFolder);
}

} // namespace

Filename getUserHomeDirectory()
{
    return Filename(fromUTF8(homeFolder().c_str()));
}

Filename getUserDataDirectory(qoString::IString const& appFolder)
{
    return userFolder("XDG_DATA_HOME", ".local/share", appFolder);
}

Filename getUserCachesDirectory(qoString::IString const& appFolder)
{
    return userFolder("XDG_CACHE_HOME", ".cache", appFolder);
}

Filename getUserConfigDirectory(qoString::IString const& appFolder)
{
    return userFolder("XDG_CONFIG_HOME", ".config", appFolder);
}

Filename getUserStateDirectory(qoString::IString const& appFolder)
{
    return userFolder("XDG_STATE_HOME", ".local/state", appFolder);
}

} // namespace qoOS
