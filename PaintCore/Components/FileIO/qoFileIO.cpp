/*
 * Answers extension queries from the lists a derived format fills, and supplies fixed metadata for
 * formats that do not override it.
 */
#include "qoFileIO.h"

#include "qoFileMetadata.h"

namespace {

// With star set, a "*" entry matches whatever ext is; without it, "*" is compared as plain text.
bool holds(const qo::vector<qoString::IString>& list, const qoString::CString& ext, bool star)
{
    const qoString::IString wanted(ext, qoString::UTF8);
    for (const qoString::IString& entry : list) {
        if ((star && entry == qoString::IString(L"*")) || entry == wanted)
            return true;
    }
    return false;
}

} // namespace

qoFileIO::~qoFileIO() = default;

bool qoFileIO::getFileMetadata(const qoFileIOContext&, qoFileMetadata& metadata) const
{
    metadata.m_width = 100;
    metadata.m_height = 100;
    metadata.m_layerCount = 1;
    return true;
}

bool qoFileIO::matchReadExtension(const qoString::CString& ext) const { return holds(m_readExtensions, ext, false); }

bool qoFileIO::matchWriteExtension(const qoString::CString& ext) const { return holds(m_writeExtensions, ext, true); }
