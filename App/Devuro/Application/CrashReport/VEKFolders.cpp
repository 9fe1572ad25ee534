/*
 * Walks an absolute path and calls mkdir on each prefix ending before a slash or at the end:
 * "/a/b" makes "/a", then "/a/b".
 */
#include "VEKFolders.h"

#include <cerrno>
#include <cstddef>
#include <sys/stat.h>

namespace qoVEK {

bool vekMakeFolders(const char* path)
{
    const size_t kMaxPath = 4096;
    char prefix[kMaxPath];
    if (path[0] != '/')
        return false;
    for (size_t end = 1;; ++end) {
        if (end >= kMaxPath)
            return false;
        const char c = path[end];
        if (c != '/' && c != '\0')
            continue;
        for (size_t i = 0; i < end; ++i)
            prefix[i] = path[i];
        prefix[end] = '\0';
        if (mkdir(prefix, 0700) != 0) {
            struct stat info;
            // EEXIST also comes for a plain file, so stat decides; it follows links, so a link to
            // a folder passes.
            if (errno != EEXIST || stat(prefix, &info) != 0 || !S_ISDIR(info.st_mode))
                return false;
        }
        if (c == '\0')
            return true;
    }
}

} // namespace qoVEK
