#pragma once

#include "qoImageFileIO.h"
#include "qoIString.h"
#include "qoVector.h"

class qoFileIOContext;

// The export of a flipbook's frames as images: one frame as one flat PNG,
// JPEG or BMP under the chosen name, or a range of frames as numbered PNG or
// PSD files in a folder named after the chosen file (walk.png gives
// walk/walk.001.png, walk/walk.002.png ...).  A PNG frame that holds the
// picture of the number before it is a copy of that file.  It opens nothing.
//
// A cancelled range export returns true and removes what it wrote: the frame
// files and the folder when it made the folder and nothing else is in it.
// The chosen name itself is never written by a range, nor removed.
class qoImageSequenceFileIO : public qoImageFileIO
{
public:
    qoImageSequenceFileIO();

    bool canRead() const override { return false; }
    bool canWrite() const override { return false; }
    bool willLoseData(int) const override { return false; }
    bool supportMultiLayers() const override { return true; }
    bool supportMultiFrames() const override { return true; }
    bool canExport() const override { return true; }

    bool open(qoFileIOContext&) override { return false; }
    bool getFileMetadata(const qoFileIOContext&, qoFileMetadata&) const override { return false; }
    bool getFlattenedImageSize(const qoOS::Filename&, int&, int&) override { return false; }
    bool readFlattenedImage(qoFileIOContext&) override { return false; }

    // Three image kinds for one frame; for a range one sequence kind when the
    // export type is a PNG or PSD sequence, else none.
    int getExportFilterCount(const qoExportOptions& options) const override;
    qoString::IString getExportFilterAt(const qoExportOptions& options, int index) const override;
    // One frame: .png, .jpg, .jpeg, .bmp; a range: .png, .psd.
    bool matchExportExtension(const qoString::CString& ext, const qoExportOptions& options) const override;

    bool save(qoFileIOContext& context) override;

private:
    qo::vector<qoString::IString> m_singleImageFilters;
    qo::vector<qoString::IString> m_sequenceFilters;
};
