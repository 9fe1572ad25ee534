/*
 * Finds the running program's name and folders from /proc/self/exe and the loader, and looks names
 * up along PATH. One shared AppMain keeps the results, and the getters return references to its
 * own strings, so a caller that writes through one changes the stored value. A folder that could
 * not be found stays empty and is looked for again on the next call.
 */
#include "qoAppMain.h"

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

#include "qoFile.h"
#include "qoFilename.h"
#include "qoPathText.h"

namespace qoOS {

namespace {

const size_t kPathBuffer = 2048;

// The executable's path; empty when it does not fit the buffer.
qoString::IString executablePath()
{
    char buffer[kPathBuffer];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink cuts a long path silently and adds no terminator. A full buffer therefore counts as
    // failure, which leaves 2047 bytes as the longest path and room for the '\0'.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer))
        return qoString::IString();
    buffer[length] = '\0';
    return fromUTF8(buffer);
}

} // namespace

AppMain* AppMain::getInstance()
{
    static AppMain sm_theOne;
    return &sm_theOne;
}

void AppMain::location()
{
}

qoString::IString& AppMain::getAppName()
{
    m_appName = Filename(executablePath()).basename();
    return m_appName;
}

qoString::IString& AppMain::getAppLocation()
{
    if (!m_appLocation.isEmpty())
        return m_appLocation;
    // This call also refreshes m_appName, which the PATH lookup below relies on.
    if (getAppName().isEmpty())
        return m_appLocation;
    const Filename executable(executablePath());
    if (executable.isAbsolute()) {
        if (doesFileExist(executable))
            m_appLocation = executable.dirname();
    } else {
        if (!executable.dirname().isEmpty() && doesFileExist(executable))
            m_appLocation = executable.dirname();
        if (m_appLocation.isEmpty()) {
            const qoString::IString found = searchPathFor(m_appName);
            if (!found.isEmpty())
                m_appLocation = found;
        }
    }
    return m_appLocation;
}

qoString::IString& AppMain::getBaseLocation()
{
    if (m_baseLocation.isEmpty()) {
        Dl_info info;
        // dladdr names the image that holds this address: a shared library if this code is linked
        // into one, so the folder can differ from getAppLocation's.
        if (dladdr(reinterpret_cast<void*>(&AppMain::location), &info) && info.dli_fname && info.dli_fname[0]) {
            Filename image(fromUTF8(info.dli_fname));
            // For code in the executable itself the loader reports the command name,
            // which may be relative or bare; the executable's own path is reliable.
            if (!image.isAbsolute())
                image = Filename(executablePath());
            m_baseLocation = image.dirname();
        }
    }
    return m_baseLocation;
}

void AppMain::initializeSearchPath()
{
    // PATH is read once; later changes to the environment are not seen.
    if (m_searchPath.initialized())
        return;
    char const* path = std::getenv("PATH");
    m_searchPath.initialize(fromUTF8(path ? path : ""));
}

qoString::IString AppMain::searchPathFor(qoString::IString const& name)
{
    initializeSearchPath();
    return m_searchPath.findDirectory(name);
}

void AppMain::addDirectoryToPath(qoString::IString const& folder)
{
    initializeSearchPath();
    m_searchPath.addDirectoryToPath(folder);
}

} // namespace qoOS
