#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "PSDBlendKeys.h"
#include "PSDBlendMode.h"
#include "ilSize.h"
#include "qoIString.h"

class qoFileIOContext;
class LayerStack;
namespace qoOS {
class Filename;
}
namespace brvk {
namespace libPSD {
class PSDFile;
}
} // namespace brvk

// Turns a parsed PSD into the layers and groups of one layer stack, reads a
// PSD's composite as a flat image and reports a PSD's size.  Layers are read
// from 8-bit RGB, greyscale and indexed documents; other colour modes and
// depths are refused.  Pixels are premultiplied by alpha unless the owner
// switches that off.
class qoPhotoshopFileImporter
{
public:
    // One layer record as it is turned into a layer; planes are top row first.
    struct ImportedLayer
    {
        int channelCount = 0;
        qoString::IString name;
        brvk::libPSD::PSDBlendMode blendMode = brvk::libPSD::kPSDNormal;
        int top = 0, left = 0, bottom = 0, right = 0;
        float opacity = 1;
        int index = 0;
        int width = 0, height = 0;
        std::uint32_t sectionType = 0;
        std::vector<std::uint8_t> red, green, blue, alpha;
    };

    qoPhotoshopFileImporter() = default;
    virtual ~qoPhotoshopFileImporter();

    void setPremultiplyAlpha(bool on) { m_premultiplyAlpha = on; }
    // Colour above alpha is clamped after the import (for files that store
    // colour unpremultiplied and may be damaged).
    void setForceAlphaValid(bool on) { m_forceAlphaValid = on; }

    // Opens the context's file and imports it; true when a size came back.
    bool openPSDImage(qoFileIOContext& context);
    // Builds the file's layers into the context's stack: {w, h, 1, 4}; {0, 0,
    // 1, 4} when the file gives nothing; {0, 0, 1, 0} after a failure.
    ilSize import(brvk::libPSD::PSDFile* file, qoFileIOContext& context);
    static PSDBlendMode mapBlendModeToOurs(brvk::libPSD::PSDBlendMode mode);
    // The header's size; false (and 0 x 0) when the file is not a PSD.
    static bool getPSDImageSize(const qoOS::Filename& file, int& width, int& height);
    // The composite into the context's image.
    bool readFlattenedImage(qoFileIOContext& context);
    bool readFlattenedImageUTF8(qoFileIOContext& context, const char* path);
    void clear() { m_importedLayers.clear(); }

private:
    struct Node;
    // Reads the planes of a record (or of the composite) and makes its image.
    bool readPlanes(brvk::libPSD::PSDFile* file, ImportedLayer& layer);
    bool addNodes(std::vector<Node>& nodes, void* group, LayerStack* stack, brvk::libPSD::PSDFile* file,
                  qoFileIOContext& context, std::vector<void*>& handles, int& done);

    std::vector<std::unique_ptr<ImportedLayer>> m_importedLayers;
    std::uint32_t m_layerCount = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_premultiplyAlpha = true;
    bool m_forceAlphaValid = false;
    bool m_cancelled = false;
};
