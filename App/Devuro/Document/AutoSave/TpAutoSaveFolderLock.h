#pragma once

#include <string>

// The auto-save folder belongs to one program at a time: the one holding the
// lock file beside it (flock; the folder itself goes whole when it is
// emptied, and a lock inside it would go with it).  Starts that reach each
// other over the user's channel never run two at a time; this keeps out a
// program that reached no channel (none, or another $XDG_RUNTIME_DIR) over
// the same folder.  The lock goes with the process, however it ends.
class TpAutoSaveFolderLock
{
public:
    TpAutoSaveFolderLock() = default;
    ~TpAutoSaveFolderLock();
    TpAutoSaveFolderLock(const TpAutoSaveFolderLock&) = delete;
    TpAutoSaveFolderLock& operator=(const TpAutoSaveFolderLock&) = delete;

    // Takes the lock on the file (UTF-8 path), made when missing, without
    // waiting; false when another holds it (another lock in this process
    // counts) or the file cannot be opened.
    bool take(const std::string& file);
    bool isHeld() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;
};
