/*
 * Builds a name from the temporary folder, the prefix and the process number, then lets mkstemps
 * or mkdtemp fill in the six X's and create the entry. Names are bytes for these calls and become
 * text again in the returned Filename.
 */
#include "qoTempFiles.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "qoPathText.h"

namespace qoOS {

wchar_t const* const kDefaultTmpPrefix = L"qoTmp";

namespace {

// "<folder>/<prefix>.<pid>XXXXXX" in bytes, ready for mkstemps or mkdtemp.
std::string nameTemplate(wchar_t const* prefix)
{
    std::wstring name = prefix ? prefix : kDefaultTmpPrefix;
    name += L"." + std::to_wstring(getpid());
    return toUTF8(Filename(getTempDirectory().path, fromWide(name)).path) + "XXXXXX";
}

} // namespace

Filename getTempDirectory()
{
    char const* folder = std::getenv("TMPDIR");
    if (!folder || !*folder)
        folder = "/tmp";
    return Filename(fromUTF8(folder));
}

Filename createTmpFilename(qoString::IString extension, wchar_t const* prefix)
{
    std::string suffix;
    if (!extension.isEmpty())
        suffix = "." + toUTF8(extension);
    std::string name = nameTemplate(prefix) + suffix;
    // Writes the chosen characters into name itself; the suffix length tells it where the X's end,
    // 4 for ".png".
    const int fd = mkstemps(&name[0], static_cast<int>(suffix.size()));
    if (fd < 0)
        return Filename();
    close(fd);
    return Filename(fromUTF8(name.c_str()));
}

Filename createTmpDirectory(wchar_t const* prefix)
{
    std::string name = nameTemplate(prefix);
    if (!mkdtemp(&name[0]))
        return Filename();
    return Filename(fromUTF8(name.c_str()));
}

} // namespace qoOS
