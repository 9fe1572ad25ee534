#pragma once

#include "qoAnimationFileIO.h"

// The animation writer of this platform: H.264 movies (".mov", ".mp4") and
// animated GIFs (".gif").
class qoMacAnimationFileIO : public qoAnimationFileIO
{
public:
    qoMacAnimationFileIO();

    // The three export filters, whatever the options.
    int getExportFilterCount(const qoExportOptions& options) const override;
    qoString::IString getExportFilterAt(const qoExportOptions& options, int index) const override;
    // ".mov", ".mp4" or ".gif" in any case; the options are not consulted.
    bool matchExportExtension(const qoString::CString& extension, const qoExportOptions& options) const override;
    // ".mov" and ".mp4" make a movie, ".gif" an animated GIF; anything else
    // is unsupported and fails the export.
    void setAnimationType(qoString::CString extension) override;

private:
    qo::vector<qoString::IString> m_exportFilters;
};
