#pragma once

#include <cstdint>
#include <vector>

#include "PSDBlendKeys.h"
#include "qoIString.h"

namespace brvk {
namespace libPSD {

// An additional-information block ("8BIM", key, length, data).
struct AdditionalInfo
{
    std::uint32_t signature = 0;
    std::uint32_t key = 0;
    std::uint32_t length = 0;
    std::vector<std::uint8_t> data;
};

// One channel of a layer record: 0 red, 1 green, 2 blue, -1 transparency,
// -2 user mask.  The length covers the 2-byte compression code; the offset is
// where the channel's data begins in the file.
struct ChannelInfo
{
    std::int16_t id = 0;
    std::uint32_t length = 0;
    std::int64_t offset = 0;
};

struct LayerMaskData
{
    std::uint32_t length = 0;
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::uint8_t defaultColor = 0;
    std::uint8_t flags = 0;
    std::uint8_t realFlags = 0;
    std::uint8_t realBackground = 0;
    std::int32_t realTop = 0, realLeft = 0, realBottom = 0, realRight = 0;
};

struct BlendingRanges
{
    std::uint32_t length = 0;
    std::uint32_t greySource = 0;
    std::uint32_t greyDestination = 0;
    std::vector<std::uint32_t> channelRanges;
};

// One layer record of a PSD file.
struct PSDLayerMeta
{
    enum Flag : std::uint8_t { kTransparencyProtected = 0x01, kHidden = 0x02 };
    enum Section : std::uint32_t { kNoSection = 0, kOpenFolder = 1, kClosedFolder = 2, kBoundingDivider = 3 };

    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<ChannelInfo> channels;
    std::uint32_t blendSignature = FourCC("8BIM");
    std::uint32_t blendKey = FourCC("norm");
    std::uint8_t opacity = 255;
    std::uint8_t clipping = 0;
    std::uint8_t flags = 0x28;
    std::uint8_t filler = 0;
    std::uint32_t extraDataLength = 0;
    LayerMaskData layerMask;
    BlendingRanges blendingRanges;
    // right - left and bottom - top, bounded when read.
    int width = 0;
    int height = 0;
    std::int64_t pixelCount = 0;
    qoString::IString name;
    std::vector<AdditionalInfo> additionalInfo;
    std::uint32_t sectionType = kNoSection;
    std::uint32_t sectionBlendSignature = FourCC("8BIM");
    std::uint32_t sectionBlendKey = FourCC("norm");
    std::uint32_t layerId = 0;
    std::uint8_t colorLabel = 0;
    bool allLocked = false;
    bool transparencyLocked = false;

    // The mode of the layer; a folder reports the mode of its section block.
    PSDBlendMode getBlendingType() const;
    bool isHidden() const { return flags & kHidden; }
};

} // namespace libPSD
} // namespace brvk
