/*
 * Keeps the path for derived classes; create and close answer true unless overridden.
 */
#include "qoZIPFile.h"

qoZIPFile::qoZIPFile(const qoString::IString& archivePath) : m_archivePath(archivePath)
{
}

qoZIPFile::~qoZIPFile() = default;

bool qoZIPFile::create()
{
    return true;
}

bool qoZIPFile::close()
{
    return true;
}
