#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ilVQMemoryImg.h"
#include "qoImageFileIO.h"
#include "qoReference.h"

class qoDataStream;
class LayerStack;

// The sibling product's layered documents (".qvm"): the whole file one zlib
// stream, big-endian inside; a header, one record per layer (straight ARGB,
// top row first) and the composite.  The byte stream throws qoUtil::Error on
// a short read, which every operation catches; each operation opens, reads
// and closes its own file.  The inflated data is capped by what the header's
// canvas size and layer count can hold, within the engine's canvas limits.
class qoQvmFileIO : public qoImageFileIO
{
public:
    using BlendMode = unsigned char;

    qoQvmFileIO();

    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    bool willLoseData(int) const override { return true; }
    // Version 3 or later, with at least one layer: the size, the layer
    // count, the blend modes and whether layers are hidden or locked.
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const override;
    // Reads every record before it replaces the stack's layers: a file that
    // fails anywhere, or holds no layer, leaves the stack as it was.
    bool open(qoFileIOContext& context) override;
    // Through atomic output: a failed save leaves the previous file.
    bool save(qoFileIOContext& context) override;
    bool supportMultiLayers() const override { return true; }
    bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) override;
    // The stored composite (version 3 or later).
    bool readFlattenedImage(qoFileIOContext& context) override;

    // The file's blend index to the layer blend mode, and back.
    static int blendModeOfIndex(int index);
    static BlendMode indexOfBlendMode(int mode);

    struct Header
    {
        short m_version = 3;
        short m_reserved = 0;
        int m_width = 0;
        int m_height = 0;
        short m_layerCount = 0;
        unsigned m_compositeOffset = 0;
    };

private:
    // Frees pixel memory of the given size through qoMemAllocator.
    struct FreePixels
    {
        FreePixels() : m_bytes(0) {}
        explicit FreePixels(size_t bytes) : m_bytes(bytes) {}
        void operator()(unsigned char* pixels) const;
        size_t m_bytes;
    };

    // One layer record as read.
    struct Record
    {
        std::string m_name;
        int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
        int m_opacity = 100;
        bool m_visible = true;
        BlendMode m_blend = 0;
        bool m_locked = false;
        // The image's memory, which the conversion fills whole: it is not
        // cleared first.  Declared before the image, which goes first.
        std::unique_ptr<unsigned char, FreePixels> m_pixels;
        qo::Reference<ilVQMemoryImg> m_image; // premultiplied, rows bottom-up; none without pixels
    };

    bool readLayer(qoDataStream& stream, Record& record) const;
    bool readLayerStyle(qoDataStream& stream) const;
    bool readLayerResources(qoDataStream& stream) const;
    // False for a record whose sides or place are impossible.
    bool readLayerProperties(qoDataStream& stream, Record& record) const;
    bool writeLayer(LayerStack& stack, int index, int canvasHeight, qoDataStream& stream) const;
    void writeFlattened(qoDataStream& stream, ilVQMemoryImg& image) const;

    // The version of the last file read.
    mutable short m_version = 3;
};
