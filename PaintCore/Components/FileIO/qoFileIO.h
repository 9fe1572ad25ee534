#pragma once

#include "qoCString.h"
#include "qoIString.h"
#include "qoReferenceCount.h"
#include "qoVector.h"

class qoFileIOContext;
struct qoExportOptions;
struct qoFileMetadata;

// The base of every file format: what it can do, the filter texts of the
// open and save dialogs, the extensions it reads and writes, and the
// operations a registry calls with one job's context.  Formats report failure
// by returning false and throw nothing; a cancelled job returns true and is
// recognised through the context's progress record, so true alone never
// means that a file is complete.
class qoFileIO : public qo::ReferenceCount
{
public:
    ~qoFileIO() override;

    virtual bool canRead() const = 0;
    virtual bool canWrite() const = 0;
    // Saving in this format drops layers, frames or metadata.
    virtual bool willLoseData(int) const = 0;
    // The metadata of the context's file without opening it into a stack;
    // the base reports a 100 x 100 image of one layer.
    virtual bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const;
    virtual bool open(qoFileIOContext& context) = 0;
    virtual bool save(qoFileIOContext& context) = 0;
    virtual bool canExport() const { return false; }
    virtual int getExportFilterCount(const qoExportOptions&) const { return 0; }
    virtual qoString::IString getExportFilterAt(const qoExportOptions&, int) const { return qoString::IString(); }
    // Whether the format exports to ext (a dot and the extension, compared
    // without regard to case) for these options.
    virtual bool matchExportExtension(const qoString::CString&, const qoExportOptions&) const { return false; }

    // ext equals a read extension exactly (callers lower-case it).
    bool matchReadExtension(const qoString::CString& ext) const;
    // ext equals a write extension, or the list holds "*".
    bool matchWriteExtension(const qoString::CString& ext) const;

    const qo::vector<qoString::IString>& getReadFilters() const { return m_readFilters; }
    const qo::vector<qoString::IString>& getWriteFilters() const { return m_writeFilters; }
    const qo::vector<qoString::IString>& getReadExtensions() const { return m_readExtensions; }
    const qo::vector<qoString::IString>& getWriteExtensions() const { return m_writeExtensions; }

protected:
    qoFileIO() = default;

    // "TIFF Files (*.tif,*.tiff)|*.tif;*.tiff|": a description, the patterns,
    // a bar, the patterns again, a bar.
    qo::vector<qoString::IString> m_readFilters;
    qo::vector<qoString::IString> m_writeFilters;
    // Lower case with a leading dot, e.g. ".tif".
    qo::vector<qoString::IString> m_readExtensions;
    qo::vector<qoString::IString> m_writeExtensions;
};
