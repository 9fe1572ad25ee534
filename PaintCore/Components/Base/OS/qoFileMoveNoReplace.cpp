/*
 * Moves a file by an atomic rename that refuses an existing target or, where that rename is not
 * supported, by a hard link at the new name followed by removal of the old one.
 */
#include "qoFileMoveNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "qoFile.h"
#include "qoPathText.h"

namespace qoOS {

namespace {

qoUtil::Error systemError(int error)
{
    if (error == EEXIST)
        return File::getError(File::ErrFileExists);
    if (error == ENOENT)
        return File::getError(File::ErrDoesNotExist);
    return qoUtil::Error(File::ErrSyscall, "%s", std::strerror(error));
}

} // namespace

qoUtil::Error moveFileNoReplace(Filename const& from, Filename const& to)
{
    const std::string source = toUTF8(from.path);
    const std::string target = toUTF8(to.path);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return qoUtil::Error();
    if (errno != EINVAL && errno != ENOSYS)
        return systemError(errno);
    // File systems without the flag: a hard link refuses an existing target as well.
    if (link(source.c_str(), target.c_str()) != 0)
        return systemError(errno);
    if (unlink(source.c_str()) != 0) {
        // errno is saved first because the second unlink() may change it; that call takes the new
        // name away again, so the file keeps only its old one.
        const int error = errno;
        unlink(target.c_str());
        return systemError(error);
    }
    return qoUtil::Error();
}

} // namespace qoOS
