#include "TpPrivateWorkingFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TpDevuroDocument.h"
#include "qoPathText.h"
#include "qoRemoveTree.h"

namespace {

constexpr char kPrefix[] = "job.";

// "job." and the six letters or digits mkdtemp puts in: the name of no other
// entry of the shared folder (a metadata read's manifest, say).
bool jobFolderName(const std::string& name)
{
    const size_t prefix = sizeof kPrefix - 1;
    return name.size() == prefix + 6 && name.compare(0, prefix, kPrefix) == 0 &&
           std::all_of(name.begin() + prefix, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Removes the job folders of the shared folder that no job holds: what
// killed programs left.  Each goes while this holds its lock and only when
// its name still names the folder locked, so that a job starting meanwhile
// under a name just freed keeps its own.  Links are never followed.
void removeStaleFolders(const std::string& shared)
{
    const int fd = open(shared.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1)
        return;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (jobFolderName(entry->d_name))
            names.push_back(entry->d_name);
    for (const std::string& name : names) {
        const int folder = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder == -1)
            continue;
        struct stat held, named;
        if (flock(folder, LOCK_EX | LOCK_NB) == 0 && fstat(folder, &held) == 0 &&
            fstatat(dirfd(dir), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            qoOS::removeTreeAt(dirfd(dir), name);
        close(folder);
    }
    closedir(dir);
}

} // namespace

TpPrivateWorkingFolder::TpPrivateWorkingFolder()
{
    const qoString::IString sharedName = TpDevuroDocument::GetWorkingPath();
    if (sharedName.isEmpty())
        return;
    const std::string shared = qoOS::toUTF8(sharedName);
    removeStaleFolders(shared);
    // Locked before use; a folder a sweep took away between its making and
    // the lock is made again.  Where the file system has no locks, no sweep
    // can take the folder either.
    for (int attempt = 0; attempt < 8 && m_path.empty(); ++attempt) {
        std::string pattern = shared + "/" + kPrefix + "XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        const int fd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd == -1)
            continue;
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_nlink > 0) {
            m_path = pattern;
            m_lock = fd;
        } else {
            close(fd);
        }
    }
}

TpPrivateWorkingFolder::~TpPrivateWorkingFolder()
{
    if (!m_path.empty())
        qoOS::removeTree(m_path);
    if (m_lock != -1)
        close(m_lock);
}

qoString::IString TpPrivateWorkingFolder::path() const { return qoOS::fromUTF8(m_path.c_str()); }
