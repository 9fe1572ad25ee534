#pragma once

#include <cstdint>

namespace brvk {
namespace libPSD {

// The blend modes of PSD layer records, numbered as the library reports them.
enum PSDBlendMode : std::uint32_t {
    kPSDNormal = 0,
    kPSDMultiply = 1,
    kPSDDarken = 2,
    kPSDDifference = 3,
    kPSDExclusion = 4,
    kPSDHardLight = 5,
    kPSDColorDodge = 6,
    kPSDLighten = 7,
    kPSDScreen = 8,
    kPSDColorBurn = 9,
    kPSDOverlay = 10,
    kPSDHue = 11,
    kPSDSaturation = 12,
    kPSDLuminosity = 13,
    kPSDColor = 14,
    kPSDDissolve = 15,
    kPSDSoftLight = 16,
    kPSDLinearDodge = 17,
    kPSDVividLight = 18,
    kPSDLinearBurn = 19,
    kPSDLinearLight = 20,
    kPSDPinLight = 21,
    kPSDHardMix = 22,
    kPSDPassThrough = 0xffff,
    kPSDUnknown = 0x10000,
};

// A four-character code as the big-endian number it is stored as.
constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// The mode of a blend key; kPSDUnknown for a key not in the table.
PSDBlendMode BlendModeOfKey(std::uint32_t key);
// The key of a mode; "norm" for kPSDUnknown.
std::uint32_t BlendKeyOfMode(PSDBlendMode mode);

} // namespace libPSD
} // namespace brvk
