/*
 * Export filters and extension matching rest on two small fixed tables: a single lookup turns a
 * dotted extension into an animation type, and both the match test and the type selection use it,
 * so they cannot disagree about a format.
 */
#include "qoMacAnimationFileIO.h"

namespace {

struct ExtensionType {
    const char* extension;
    qoAnimationFileIO::AnimationType type;
};

const ExtensionType kExtensions[] = {
    {".mov", qoAnimationFileIO::kVideo},
    {".mp4", qoAnimationFileIO::kVideo},
    {".gif", qoAnimationFileIO::kAnimatedImage},
};

qoAnimationFileIO::AnimationType typeOf(const qoString::CString& extension)
{
    // The dot is part of the comparison: ".MP4" gives kVideo, while "mp4" fits no row and falls
    // through to kUnsupported.
    for (const ExtensionType& entry : kExtensions) {
        if (extension.compareNoCase(entry.extension) == 0)
            return entry.type;
    }
    return qoAnimationFileIO::kUnsupported;
}

} // namespace

qoMacAnimationFileIO::qoMacAnimationFileIO()
{
    // The order of these calls fixes the index that getExportFilterAt takes. A new format also
    // needs a row in kExtensions, or matchExportExtension rejects it.
    m_exportFilters.append(qoString::IString(L"Mac Video Files (*.mov)|*.mov|"));
    m_exportFilters.append(qoString::IString(L"MP4 Video Files (*.mp4)|*.mp4|"));
    m_exportFilters.append(qoString::IString(L"Animated GIF Files (*.gif)|*.gif|"));
}

int qoMacAnimationFileIO::getExportFilterCount(const qoExportOptions&) const { return m_exportFilters.size(); }

qoString::IString qoMacAnimationFileIO::getExportFilterAt(const qoExportOptions&, int index) const
{
    if (index < 0 || index >= m_exportFilters.size())
        return qoString::IString();
    return m_exportFilters[index];
}

bool qoMacAnimationFileIO::matchExportExtension(const qoString::CString& extension, const qoExportOptions&) const
{
    return typeOf(extension) != kUnsupported;
}

void qoMacAnimationFileIO::setAnimationType(qoString::CString extension) { m_animationType = typeOf(extension); }
