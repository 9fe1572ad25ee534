#pragma once

#include "TpThreadedTaskExtract.h"
#include "qoZIPFile.h"

// Unpacks the update package, a zip archive, beside itself.  The archive
// is checked before anything is written (no absolute names, ".." parts,
// links or special entries; at most the limits), unpacked into a fresh
// staging folder inside the build folder, and then each top-level item is
// moved beside the package without replacing anything.  An item that
// already exists there fails the extraction before anything moves; the
// staging folder is removed in every case.  A cancel ends it as failed
// before the unpacking or before the moves.
class TpMacThreadedTaskExtract : public TpThreadedTaskExtract
{
public:
    // The bounds of a package by default.
    static qoZIPFile::Limits packageLimits();

    TpMacThreadedTaskExtract(const qoString::IString& source, const qoString::IString& destination);

    void setLimits(const qoZIPFile::Limits& limits) { m_limits = limits; }
    void doExtract() override;

private:
    bool extract();

    qoZIPFile::Limits m_limits;
};
