/*
 * Judges a folder by its lstat data and returns the first objection as text; make creates the
 * folder first, then applies the same judgement.
 */
#include "TpPrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace TpPrivateFolder {

std::string whyNotPrivate(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return "it is no absolute path";
    struct stat info;
    // lstat looks at a link itself, where stat would report on its target.
    if (lstat(path.c_str(), &info) != 0)
        return std::string("it cannot be examined (") + std::strerror(errno) + ")";
    if (S_ISLNK(info.st_mode))
        return "it is a symbolic link";
    if (!S_ISDIR(info.st_mode))
        return "it is no folder";
    if (info.st_uid != geteuid())
        return "another user owns it";
    if (info.st_mode & 077)
        return "others may use it";
    return std::string();
}

std::string make(const std::string& path)
{
    // An entry that exists is no error yet: whyNotPrivate judges it, and refuses a relative path
    // too.
    if (!path.empty() && path[0] == '/' && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string("it cannot be made (") + std::strerror(errno) + ")";
    return whyNotPrivate(path);
}

} // namespace TpPrivateFolder
