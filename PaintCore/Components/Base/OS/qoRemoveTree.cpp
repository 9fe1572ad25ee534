#include "qoRemoveTree.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace qoOS {

namespace {

// Empties the folder open at fd and closes it; false when anything stayed.
bool emptyFolder(int fd)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    // Listed whole first: removing while the listing runs may skip entries.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    bool ok = true;
    for (const std::string& name : names)
        ok = removeTreeAt(dirfd(dir), name) && ok;
    closedir(dir);
    return ok;
}

} // namespace

bool removeTreeAt(int parent, const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    struct stat st;
    if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT;
    int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES && st.st_uid == geteuid()) {
        // A folder of ours made unreadable (an archive may do that) is
        // opened up to be emptied.
        fchmodat(parent, name.c_str(), S_IRWXU, 0);
        fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    const bool emptied = emptyFolder(fd);
    return emptied && (unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

bool removeTree(const std::string& path)
{
    std::string whole = path;
    while (whole.size() > 1 && whole.back() == '/')
        whole.pop_back();
    const size_t slash = whole.rfind('/');
    if (slash == std::string::npos)
        return removeTreeAt(AT_FDCWD, whole);
    const std::string folder = slash == 0 ? "/" : whole.substr(0, slash);
    const int parent = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return errno == ENOENT;
    const bool removed = removeTreeAt(parent, whole.substr(slash + 1));
    close(parent);
    return removed;
}

} // namespace qoOS
