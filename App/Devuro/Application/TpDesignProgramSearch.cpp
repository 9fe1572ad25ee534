/*
 * Finds the design program by probing the disk and stops at the first hit. thisProcess() gathers
 * the inputs into Places once; find() then works from those and the file system alone, so a search
 * can also run on places made up by the caller. Information files are read up to a size limit and
 * parsed by installedPath().
 */
#include "TpDesignProgramSearch.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TpShellSettings.h"
#include "qoAppMain.h"

namespace {

// An information file is a few lines; more is not read.
const size_t kMaxInfoFile = 1 << 20;

bool isExecutableFile(const std::string& path)
{
    // The S_ISREG test keeps out folders, which usually pass X_OK as well. stat() follows links,
    // so a link to a program counts.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string readStart(const std::string& path)
{
    // With O_NONBLOCK, opening a FIFO that has no writer returns at once instead of hanging.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    std::string text(kMaxInfoFile, '\0');
    size_t length = 0;
    // read() may give less than asked, so it repeats until the end, an error or a full buffer;
    // after an error the part already read is kept.
    for (ssize_t got; length < text.size() && (got = read(fd, &text[length], text.size() - length)) > 0;)
        length += size_t(got);
    close(fd);
    text.resize(length);
    return text;
}

} // namespace

TpDesignProgramSearch::Places TpDesignProgramSearch::thisProcess()
{
    Places places;
    const char* executable = qoOS::AppMain::getInstance()->getAppLocation().asUTF8();
    places.executableFolder = executable ? executable : "";
    const char* path = std::getenv("PATH");
    places.searchPath = path ? path : "";
    places.infoFolder = TpShellSettings::theOne().m_designInfoFolder;
    const time_t now = time(nullptr);
    tm local{};
    // Without a local time, kFirstYear leaves find() just that one year to look at.
    places.currentYear = localtime_r(&now, &local) ? local.tm_year + 1900 : kFirstYear;
    return places;
}

std::string TpDesignProgramSearch::infoFile(int year) const
{
    return m_places.infoFolder + "/com.brenvik.InkmoorWendrel" + std::to_string(year) + ".pexoinfo.txt";
}

std::string TpDesignProgramSearch::find() const
{
    const std::string name = std::string("/") + kProgramName;
    if (!m_places.executableFolder.empty() && isExecutableFile(m_places.executableFolder + name))
        return m_places.executableFolder + name;

    // For "/a:/b" start goes 0, 3, 6 and the loop ends past size 5. An empty search path gives one
    // empty folder, which is skipped.
    for (size_t start = 0; start <= m_places.searchPath.size();) {
        size_t end = m_places.searchPath.find(':', start);
        if (end == std::string::npos)
            end = m_places.searchPath.size();
        const std::string folder = m_places.searchPath.substr(start, end - start);
        start = end + 1;
        if (!folder.empty() && folder[0] == '/' && isExecutableFile(folder + name))
            return folder + name;
    }

    if (m_places.infoFolder.empty())
        return std::string();
    for (int year = m_places.currentYear; year >= kFirstYear; --year) {
        const std::string file = infoFile(year);
        if (!isRegularFile(file))
            continue;
        // The newest file decides, found or not.
        std::string folder;
        if (installedPath(readStart(file), folder) && !folder.empty() && folder[0] == '/' &&
            isExecutableFile(folder + name))
            return folder + name;
        return std::string();
    }
    return std::string();
}

bool TpDesignProgramSearch::installedPath(const std::string& text, std::string& folder)
{
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        // The token is empty only after trailing white space, where the outer loop then ends.
        if (i == start || i - start > kMaxToken)
            continue;
        const std::string token = text.substr(start, i - start);
        const size_t equals = token.find('=');
        // Compares the whole key: "installed_path2=/x" does not match, while "installed_path=/a=b"
        // gives "/a=b".
        if (equals != std::string::npos && token.compare(0, equals, "installed_path") == 0) {
            folder = token.substr(equals + 1);
            return true;
        }
    }
    return false;
}
