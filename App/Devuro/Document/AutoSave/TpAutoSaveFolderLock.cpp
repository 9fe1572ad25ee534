/*
 * Wraps flock() on a lock file, whose descriptor stays open for as long as the lock is held.
 */
#include "TpAutoSaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TpAutoSaveFolderLock::~TpAutoSaveFolderLock()
{
    release();
}

bool TpAutoSaveFolderLock::take(const std::string& file)
{
    if (m_fd >= 0)
        return true;
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The lock belongs to this opening of the file, so a second open conflicts.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void TpAutoSaveFolderLock::release()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}
