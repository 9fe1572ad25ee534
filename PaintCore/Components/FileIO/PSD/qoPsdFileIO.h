#pragma once

#include "qoImageFileIO.h"

namespace brvk {
namespace libPSD {
class PSDFile;
}
} // namespace brvk
struct tiff;

// PSD documents: open and save with layers and groups, PSD data inside TIFF
// on save, the PSD metadata, and the one-frame PSD and TIFF exports.
class qoPsdFileIO : public qoImageFileIO
{
public:
    qoPsdFileIO();

    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    bool willLoseData(int) const override { return true; }
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const override;
    bool open(qoFileIOContext& context) override;
    bool save(qoFileIOContext& context) override;
    bool canExport() const override { return true; }
    int getExportFilterCount(const qoExportOptions& options) const override;
    qoString::IString getExportFilterAt(const qoExportOptions& options, int index) const override;
    bool matchExportExtension(const qoString::CString& extension, const qoExportOptions& options) const override;
    bool supportMultiLayers() const override { return true; }
    bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) override;
    bool readFlattenedImage(qoFileIOContext& context) override;
    // Saves to path (UTF-8), or to the context's file when path is null.
    virtual bool saveUTF8(qoFileIOContext& context, const char* path);
    // For the export of a flipbook frame, the frame's composite becomes the
    // context's image.  False for a range of frames, which one document
    // cannot hold (saying so on standard output), or without the frame's
    // picture; true, changing nothing, for every other job.
    static bool takeFrameComposite(qoFileIOContext& context);

    static bool getFileMetadata(const qoOS::Filename& file, qoFileMetadata& metadata);
    static bool getFileMetadata(brvk::libPSD::PSDFile* file, qoFileMetadata& metadata);
    // PSD data inside TIFF: the context's composite as the pixels of the
    // file's one directory, with the stack's image resources and layers in
    // two of its tags.  path (UTF-8) or the context's file.
    static bool saveTiffImp(qoFileIOContext& context, const char* path);
    // Builds both blocks for the open directory of file and sets its tags.
    static bool writePSDImageData(tiff* file, qoFileIOContext& context);

private:
    qo::vector<qoString::IString> m_exportFilters;
};
