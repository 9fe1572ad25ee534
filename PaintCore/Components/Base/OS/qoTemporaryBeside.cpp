#include "qoTemporaryBeside.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qoOS {

namespace {

// The "." and the six letters or digits mkstemp puts after a temporary
// name's stem.
constexpr size_t kSuffix = 7;
// "~" and a 64-bit hash in hexadecimal.
constexpr size_t kHash = 17;

// FNV-1a: the same name gives the same hash in every run, so that the next
// writer of a target finds the stale temporaries of that target.
unsigned long long hashOf(const std::string& text)
{
    unsigned long long hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The longest name the file system of folder takes.
size_t longestName(const std::string& folder)
{
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? size_t(longest) : size_t(NAME_MAX);
}

// name where it has at most room bytes, else as much of its start as fits
// (cut between UTF-8 characters) with "~" and the hash of the whole name, so
// that names that begin alike stay apart.
std::string fittedName(const std::string& name, size_t room)
{
    if (name.size() <= room)
        return name;
    size_t keep = std::min(name.size(), room > kHash ? room - kHash : 0);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xc0) == 0x80)
        --keep;
    char hash[kHash + 1];
    std::snprintf(hash, sizeof hash, "~%016llx", hashOf(name));
    return name.substr(0, keep) + hash;
}

// A target's folder as its temporaries' names start ("" or ending in "/")
// and its name.
struct Target
{
    explicit Target(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    std::string folderToOpen() const { return folder.empty() ? std::string(".") : folder; }

    std::string folder;
    std::string name;
};

// What stands between the leading "." and the suffix in the temporary names
// of the target called name.
std::string stemOf(const std::string& name, size_t longest)
{
    return fittedName(name, longest > 1 + kSuffix ? longest - 1 - kSuffix : 0);
}

// Whether name is a temporary name: "." + stem + "." and the six letters or
// digits mkstemp puts in; of the stem given, or of any.
bool temporaryName(const std::string& name, const std::string* stem)
{
    const size_t length = name.size();
    if (length < 9 || name[0] != '.' || name[length - kSuffix] != '.')
        return false;
    for (size_t i = length - 6; i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return !stem || name.compare(1, length - 1 - kSuffix, *stem) == 0;
}

// Removes the temporary files of the folder open at fd (closed here) that
// nobody holds locked; with below, in its folders too.
void sweepFolder(int fd, const std::string* stem, bool below)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<std::string> stale, folders;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && temporaryName(name, stem))
            stale.push_back(name);
        else if (S_ISDIR(st.st_mode) && below)
            folders.push_back(name);
    }
    for (const std::string& name : stale) {
        const int file = openat(dirfd(dir), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file == -1)
            continue;
        // Held while it is unlinked, so that no writer takes it meanwhile.
        if (flock(file, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirfd(dir), name.c_str(), 0);
        close(file);
    }
    for (const std::string& name : folders) {
        const int inner = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner != -1)
            sweepFolder(inner, stem, below);
    }
    closedir(dir);
}

void sweep(const std::string& folder, const std::string* stem, bool below)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd != -1)
        sweepFolder(fd, stem, below);
}

} // namespace

std::string temporaryStart(const std::string& target)
{
    const Target parts(target);
    const size_t longest = longestName(parts.folderToOpen());
    if (parts.name.size() > longest)
        return std::string();
    return parts.folder + "." + stemOf(parts.name, longest) + ".";
}

std::string suffixedBeside(const std::string& target, const std::string& suffix)
{
    const Target parts(target);
    const size_t longest = longestName(parts.folderToOpen());
    return parts.folder + fittedName(parts.name, longest > suffix.size() ? longest - suffix.size() : 0) + suffix;
}

int openTemporaryBeside(const std::string& target, std::string& path)
{
    const Target parts(target);
    const size_t longest = longestName(parts.folderToOpen());
    // Nothing could ever be renamed to it.
    if (parts.name.size() > longest) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const std::string stem = stemOf(parts.name, longest);
    sweep(parts.folderToOpen(), &stem, false);
    // Locked before use; a name a sweep took away between its making and the
    // lock is made again.  Where the file system has no locks, no sweep can
    // take the file either.
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = parts.folder + "." + stem + ".XXXXXX";
        const int fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd == -1)
            return -1;
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat st;
        if (fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        close(fd);
    }
    path.clear();
    errno = EAGAIN;
    return -1;
}

mode_t newFileMode()
{
    // Read without changing it: umask() would change it for every thread
    // meanwhile.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0)
            return 0666 & ~mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

void removeStaleTemporaries(const std::string& folder, bool below)
{
    sweep(folder.empty() ? std::string(".") : folder, nullptr, below);
}

} // namespace qoOS
