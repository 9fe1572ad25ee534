/*
 * Puts a status into its empty state, for construction and for File::query(), which resets before
 * asking the transport.
 */
#include "qoFileStatus.h"

namespace qoOS {

FileStatus::FileStatus()
{
    reset();
}

void FileStatus::reset()
{
    m_exists = m_readable = m_writable = m_directory = m_file = m_remote = false;
    m_size = 0;
    m_creationDate = 0;
    m_lastModification = 0;
    m_owner = qoString::CString();
    m_group = qoString::CString();
}

} // namespace qoOS
