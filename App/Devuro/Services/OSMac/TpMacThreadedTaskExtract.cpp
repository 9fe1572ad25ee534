/*
 * Unpacks a downloaded zip archive beside itself, all its top-level items or a reported failure.
 * doExtract sends the outcome of extract, which unpacks into a private staging folder, checks the
 * names against the destination, moves the items over and removes the staging folder. Nothing
 * reaches the destination until the whole archive has been unpacked.
 */
#include "TpMacThreadedTaskExtract.h"

#include <cstdlib>
#include <memory>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "TpUpdateFolders.h"
#include "qoFileMoveNoReplace.h"
#include "qoLog.h"

namespace {

const char* const kLog = "AutoUpdate";

// The names directly inside folder, in the file system's order.
std::vector<std::string> itemsOf(const std::string& folder)
{
    // A folder that can't be opened gives an empty list, like an empty folder.
    std::vector<std::string> items;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                items.push_back(name);
        }
        closedir(dir);
    }
    return items;
}

qoString::IString wide(const std::string& text)
{
    return qoString::IString(text.c_str(), qoString::UTF8);
}

} // namespace

qoZIPFile::Limits TpMacThreadedTaskExtract::packageLimits()
{
    qoZIPFile::Limits limits;
    // 8 GiB, that is 8,589,934,592 bytes. The cast comes before the shift because the value does
    // not fit a 32-bit int.
    limits.maxTotalBytes = uint64_t(8) << 30;
    limits.maxEntries = 100000;
    return limits;
}

TpMacThreadedTaskExtract::TpMacThreadedTaskExtract(const qoString::IString& source,
                                                   const qoString::IString& destination)
    : TpThreadedTaskExtract(source, destination), m_limits(packageLimits())
{
}

void TpMacThreadedTaskExtract::doExtract()
{
    m_finished.send(extract() ? kSucceeded : kFailed);
}

bool TpMacThreadedTaskExtract::extract()
{
    const char* sourceText = m_source.asUTF8();
    struct stat st;
    // lstat does not follow links, so a link to an archive is refused along with folders and
    // missing files.
    if (!sourceText || lstat(sourceText, &st) != 0 || !S_ISREG(st.st_mode)) {
        qoLog::log(kLog, "Can't extract file: No such file.");
        return false;
    }
    const std::string source = sourceText;
    qoLog::log(kLog, "Extracting %s as a zip archive", source.c_str());
    const size_t slash = source.rfind('/');
    // "/tmp/u/a.zip" gives "/tmp/u"; a bare "a.zip" gives the current folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : source.substr(0, slash);
    // Made in the destination folder itself, so that the later moves are normally renames within
    // one file system. mkdtemp replaces the six X in place with a unique ending and makes the
    // folder accessible to its owner only.
    std::string staging = folder + "/.unpack-XXXXXX";
    if (!mkdtemp(&staging[0])) {
        qoLog::log(kLog, "Couldn't make a staging folder in %s", folder.c_str());
        return false;
    }
    // A cancel (at shutdown) is honoured before the unpacking and before the
    // moves; an unpacking under way runs to its end.
    bool ok = !m_cancelled;
    std::unique_ptr<qoZIPFile> archive = qoZIPFile::createInstance(m_source);
    archive->setLimits(m_limits);
    if (ok && !archive->extractFilesTo(wide(staging))) {
        qoLog::log(kLog, "Couldn't unpack %s", source.c_str());
        ok = false;
    }
    const std::vector<std::string> items = ok ? itemsOf(staging) : std::vector<std::string>();
    // All names are checked before the first move, so a clash found here leaves the destination as
    // it was.
    for (const std::string& item : items) {
        const std::string target = folder + "/" + item;
        // lstat finds a dangling link too, which also occupies the name.
        if (lstat(target.c_str(), &st) == 0) {
            qoLog::log(kLog, "Couldn't copy item: %s : it already exists", target.c_str());
            ok = false;
            break;
        }
    }
    if (m_cancelled)
        ok = false;
    for (size_t i = 0; ok && i < items.size(); ++i) {
        const std::string from = staging + "/" + items[i];
        const std::string to = folder + "/" + items[i];
        qoLog::log(kLog, "copyItemAtPath:%s toPath:%s", from.c_str(), to.c_str());
        // The move itself refuses to replace as well, which covers a name taken since the check
        // above. The first failure ends the loop; items moved before it stay where they are.
        const qoUtil::Error moved = qoOS::moveFileNoReplace(qoOS::Filename(wide(from)), qoOS::Filename(wide(to)));
        if (moved.code()) {
            qoLog::log(kLog, "Couldn't copy item: %s : %s", to.c_str(), moved.message());
            ok = false;
        }
    }
    // Reached on success, failure and cancel alike once the staging folder exists. A failed
    // removal is logged but does not change the result.
    if (!TpUpdateFolders::removeTreeNoFollow(wide(staging)))
        qoLog::log(kLog, "Couldn't remove the staging folder %s", staging.c_str());
    return ok;
}
