#pragma once

#include <cstdint>

#include "qoCString.h"

namespace qoOS {

// What a status query found out about a path.  Callers read the fields directly.
class FileStatus
{
public:
    FileStatus();
    void reset(); // all flags false, numbers 0, texts empty

    void setExists(bool b) { m_exists = b; }
    void setIsReadable(bool b) { m_readable = b; }
    void setIsWritable(bool b) { m_writable = b; }
    void setIsDirectory(bool b) { m_directory = b; }
    void setIsFile(bool b) { m_file = b; }
    void setIsRemote(bool b) { m_remote = b; }
    void setSize(int64_t bytes) { m_size = bytes; }
    void setCreationDate(long seconds) { m_creationDate = seconds; }
    void setLastModification(long seconds) { m_lastModification = seconds; }
    void setOwner(qoString::CString const& owner) { m_owner = owner; }
    void setGroup(qoString::CString const& group) { m_group = group; }

    bool m_exists;
    bool m_readable;
    bool m_writable;
    bool m_directory;
    bool m_file;
    bool m_remote;
    int64_t m_size;          // bytes
    long m_creationDate;     // seconds since 1970: the last status change
    long m_lastModification; // seconds since 1970
    qoString::CString m_owner;
    qoString::CString m_group;
};

} // namespace qoOS
