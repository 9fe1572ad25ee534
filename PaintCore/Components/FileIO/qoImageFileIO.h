#pragma once

#include "qoFileIO.h"

namespace qoOS {
class Filename;
}

// The base of the image formats: layered documents, flat images, image
// sequences and pen files.
class qoImageFileIO : public qoFileIO
{
public:
    static constexpr double CENTIMETERS_PER_INCH = 2.54;
    // The deepest nesting of layer groups that the readers keep.
    static constexpr int MAX_LAYER_GROUP_DEPTH = 10;

    // open and save keep layers; only such formats serve the layered open and
    // save of the registry.
    virtual bool supportMultiLayers() const = 0;
    // The pixel size of the file's flat image; false when it is not known.
    virtual bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) = 0;
    // Reads the file as one flat image (8-bit RGBA, premultiplied, rows
    // bottom-up) into the context's m_image.
    virtual bool readFlattenedImage(qoFileIOContext& context) = 0;
    virtual bool supportMultiFrames() const { return false; }
};
