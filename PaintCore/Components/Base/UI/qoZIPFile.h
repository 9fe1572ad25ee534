#pragma once

#include <cstdint>
#include <memory>

#include "qoIString.h"

// A zip archive on disk that files are added to and extracted from.  Files are
// stored without their folders.  Archives also come from downloads and imported
// brush sets, so extraction refuses any archive that could write outside the
// destination folder (absolute names, ".." components, links and other special
// entries, encrypted entries) or that is larger than the limits, before anything
// is written.  Calls block the calling thread; any thread may use its own handle.
class qoZIPFile
{
public:
    // Bounds of one extraction, checked against the archive's directory first
    // and against what was unpacked afterwards.
    struct Limits {
        uint64_t maxTotalBytes = uint64_t(32) << 30;
        uint32_t maxEntries = 65535;
    };

    // A handle on the archive path; nothing on disk is touched.
    static std::unique_ptr<qoZIPFile> createInstance(const qoString::IString& archivePath);

    virtual ~qoZIPFile();

    // Both do nothing: the archive comes into being with the first added file.
    virtual bool create();
    virtual bool close();
    // Adds the file at the archive's top level.  False when the file does not
    // exist, when this handle already added a file of the same name (it would
    // replace the first one), or when the archive could not be written.
    virtual bool addFile(const qoString::IString& path) = 0;
    // Unpacks every entry into folder, made when missing; existing files of the
    // same names are replaced.
    virtual bool extractFilesTo(const qoString::IString& folder) = 0;
    // The same for the one entry of that exact name.
    virtual bool extractFileTo(const qoString::IString& name, const qoString::IString& folder) = 0;

    void setLimits(const Limits& limits) { m_limits = limits; }
    const qoString::IString& archivePath() const { return m_archivePath; }

protected:
    explicit qoZIPFile(const qoString::IString& archivePath);

    qoString::IString m_archivePath;
    Limits m_limits;
};
