/*
 * Answers folder and permission questions from the file system, keeping no state of its own
 * between calls. A user folder is found in two stages: a path is taken from the XDG file or built
 * from a fallback name under home, and then it must prove to be an existing folder, or home is
 * returned instead. Paths become UTF-8 on the way in and are converted back on the way out.
 */
#include "qoMacFileSystemManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "qoPathText.h"
#include "qoUserFolders.h"

namespace {

std::string homeFolder() { return qoOS::toUTF8(qoOS::getUserHomeDirectory().path); }

bool isFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

qoString::IString existingOrHome(const std::string& folder)
{
    return qoOS::fromUTF8((isFolder(folder) ? folder : homeFolder()).c_str());
}

// The folder that user-dirs.dirs names under key (for instance
// XDG_PICTURES_DIR="$HOME/Pictures"); empty when it names none.
std::string userDirectory(const char* key)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string home = homeFolder();
    // A relative XDG_CONFIG_HOME is passed over in favour of ~/.config. If the file cannot be
    // opened, the loop below reads no line and the result is empty.
    const std::string file =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string prefix = std::string(key) + "=\"";
    while (std::getline(in, line)) {
        // The size test rejects a line that stops at the opening quote; its last character is a
        // quote too, and the length computed below would wrap around.
        if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // The first well-formed line for the key decides: an empty or relative value ends the
        // search without looking at later lines.
        if (value.empty() || value[0] != '/')
            return std::string();
        return value;
    }
    return std::string();
}

qoString::IString userFolder(const char* key, const char* fallback)
{
    const std::string named = userDirectory(key);
    const std::string home = homeFolder();
    // The fallback name serves only when the file names no folder; a named folder that does not
    // exist leads to home.
    return existingOrHome(!named.empty() ? named : home.empty() ? std::string() : home + "/" + fallback);
}

} // namespace

qoFileSystemManager* qoFileSystemManager::makeMeTheOne()
{
    static qoMacFileSystemManager manager;
    sm_theOne = &manager;
    return sm_theOne;
}

bool qoMacFileSystemManager::getFilesForDirectory(const qoString::IString& folder, std::list<qoOS::Filename>& out)
{
    out.clear();
    std::error_code error;
    std::filesystem::directory_iterator entries(qoOS::toUTF8(folder), error);
    if (error)
        return false;
    // A failed increment turns the iterator into the end iterator, which stops the loop and keeps
    // the names gathered so far.
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        std::error_code ignored;
        // The link test is needed because is_regular_file follows links and would accept a link to
        // a file. An entry whose status cannot be read is skipped.
        if (!entries->is_symlink(ignored) && entries->is_regular_file(ignored))
            out.emplace_back(folder, qoOS::fromUTF8(entries->path().filename().c_str()));
    }
    // A listing cut short by an error is still what could be read.
    return true;
}

qoString::IString qoMacFileSystemManager::defaultUserDocumentsDirectory()
{
    return userFolder("XDG_DOCUMENTS_DIR", "Documents");
}

qoString::IString qoMacFileSystemManager::defaultUserPicturesDirectory()
{
    return userFolder("XDG_PICTURES_DIR", "Pictures");
}

qoString::IString qoMacFileSystemManager::defaultUserCachesDirectory()
{
    return existingOrHome(qoOS::toUTF8(qoOS::getUserCachesDirectory(qoString::IString()).path));
}

bool qoMacFileSystemManager::isFileReadOnly(const qoOS::Filename& file)
{
    // Any failure of access counts as read-only, so a path that does not exist does too.
    return access(qoOS::toUTF8(file.path).c_str(), W_OK) != 0;
}
