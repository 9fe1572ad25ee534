#pragma once

#include "qoImageFileIO.h"

// IFF images (".iff"), read only, as one flat picture.
class qoIffFileIO : public qoImageFileIO
{
public:
    qoIffFileIO();

    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    bool willLoseData(int) const override { return true; }
    // The header's size, one layer.
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const override;
    // Flat only: the framework reads it through readFlattenedImage.
    bool open(qoFileIOContext&) override { return false; }
    bool save(qoFileIOContext&) override { return false; }
    bool supportMultiLayers() const override { return false; }
    bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) override;
    bool readFlattenedImage(qoFileIOContext& context) override;
};
