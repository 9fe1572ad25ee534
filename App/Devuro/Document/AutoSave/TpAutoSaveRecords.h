#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "LayerTextObj.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"
#include "qoCString.h"
#include "qoIString.h"
#include "qoReference.h"

// The records of the auto-save folder: what its indexes and layer files hold.

// The document index "index".
struct DocumentInfo
{
    // Frame size, rate and count of a flipbook.
    struct AnimationSettings
    {
        int width = 0;
        int height = 0;
        int depth = 0;
        int channels = 0;
        int fps = 0;
        int frameCount = 0;
    };

    // 0 a devuro, 1 a flipbook.
    int type = 0;
    // The document's file path; empty for one never opened or saved.
    qoString::IString name;
    // The frame folders to restore, in order.
    std::vector<unsigned int> frames;
    qoString::CString perspectiveGuides;
    // Null for a devuro.
    std::unique_ptr<AnimationSettings> animation;
};

// A frame's layer stack in the frame index.
struct LayerStackInfo
{
    static const wchar_t* const INVALID_LAYER_ID;

    struct LayerInfo
    {
        qoString::IString id;
        int parent = -1;
        // Gathered, not written.
        qoString::IString name;
    };

    ilTile canvas;
    int offsetX = 0;
    int offsetY = 0;
    // In layer-stack iteration order.
    std::vector<LayerInfo> layers;
    qoString::IString activeLayer;
    // Red in the low byte, alpha in the high byte.
    std::uint32_t backgroundColour = 0xffffffffu;
    bool backgroundShown = true;
};

// The frame index "<frame>/index".
struct FrameInfo
{
    // Not written.
    int layerStack = -1;
    LayerStackInfo stack;
    // 0 for a devuro.
    int frameIndex = 0;
};

// One layer file "<frame>/<layer id>".
struct LayerData
{
    // Bit value of a text layer in flags.
    static constexpr std::uint32_t kTextLayerFlag = 4;

    // Not written.
    void* layerHandle = nullptr;
    qoString::IString name;
    std::uint32_t flags = 0;
    std::uint32_t colourLabel = 0;
    float opacity = 1;
    int blendMode = 0;
    bool locked = false;
    bool visible = true;
    // The layer image's fill pixel, four 8-bit channels.
    std::uint32_t fillColour = 0;
    bool hasAuxImage = false;
    // The layer image's bounds; empty for a group or an empty layer.
    ilTile pixelBox;
    int offsetX = 0;
    int offsetY = 0;
    bool isGroup = false;
    std::uint32_t channelLock = 0;
    // The pixels to write (over pixelBox), and after reading, a paged image
    // filled with the fill colour holding the pixels read.
    qo::Reference<ilSmartImage> pixels;
    // 8-bit RGBA, only when the layer has one of positive size.
    qo::Reference<ilVQMemoryImg> auxImage;
    // Only for a text layer.
    std::unique_ptr<LayerTextObj> text;
};
