#pragma once

#include "qoImageFileIO.h"

// The native single-file variant: the PSD layout read and written without
// premultiplication, so that the colour of partly transparent pixels comes
// back exactly.  It is listed as read-only, yet its save writes a whole file.
class qoIkzFileIO : public qoImageFileIO
{
public:
    qoIkzFileIO();

    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    bool willLoseData(int) const override { return true; }
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const override;
    bool open(qoFileIOContext& context) override;
    bool save(qoFileIOContext& context) override;
    bool supportMultiLayers() const override { return true; }
    bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) override;
    bool readFlattenedImage(qoFileIOContext& context) override;
};
