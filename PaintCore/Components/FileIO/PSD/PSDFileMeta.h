#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qoIString.h"

namespace brvk {
namespace libPSD {

// Resource 1005: resolutions in 16.16 fixed point, pixels per inch; units 1
// per inch, 2 per centimetre.
struct ResolutionInfo
{
    std::uint32_t hRes = 65536;
    std::uint16_t hResUnit = 1;
    std::uint16_t widthUnit = 1;
    std::uint32_t vRes = 65536;
    std::uint16_t vResUnit = 1;
    std::uint16_t heightUnit = 1;
};

// Resource 1057: who wrote the file and whether its composite is real.
struct VersionInfo
{
    std::uint32_t version = 1;
    std::uint8_t hasRealMergedData = 1;
    std::u16string writer;  // code units as stored, a terminating zero included
    std::u16string reader;
    std::uint32_t fileVersion = 1;
};

// An image resource block kept as it was read.
struct IMAGERESOURCES
{
    std::uint16_t id = 0;
    std::string name;
    std::vector<std::uint8_t> data;
};

// The document-wide part of a PSD file: header, colour-mode data and image
// resources.
struct PSDFileMeta
{
    std::optional<ResolutionInfo> resolution;
    std::vector<std::uint8_t> colorModeData;
    std::optional<std::uint16_t> layerState;
    std::uint32_t signature = 0x38425053; // "8BPS"
    std::uint16_t version = 1;
    std::uint8_t reserved[6] = {};
    std::uint16_t channels = 0;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint16_t depth = 0;
    std::uint16_t colorMode = 0;
    std::optional<VersionInfo> versionInfo;
    std::uint32_t layerCount = 0;
    std::vector<IMAGERESOURCES> otherResources;

    // The writer name begins with this system's name.
    bool IsWrittenByUs() const;
    // Both names as UTF-16 with one terminating zero unit (none for an empty
    // text); makes the version record when there is none.
    void SetWriterAndReader(const qoString::IString& writer, const qoString::IString& reader);
    std::uint16_t GetLayerState() const { return layerState ? *layerState : 0; }

    // Pixels per inch, or per centimetre when the unit is 2; 0 without a record.
    double GetXResolution() const;
    double GetYResolution() const;
    void SetXResolution(double x);
    void SetYResolution(double y);
    int GetXResUnit() const { return resolution ? resolution->hResUnit : 0; }
    int GetYResUnit() const { return resolution ? resolution->vResUnit : 0; }
    int GetWidthUnit() const { return resolution ? resolution->widthUnit : 0; }
    int GetHeightUnit() const { return resolution ? resolution->heightUnit : 0; }
    // A setter that finds no record makes one (resolutions 1.0, units 1) in
    // which the unit and its partner take the value.
    void SetXResUnit(int unit);
    void SetYResUnit(int unit);
    void SetWidthUnit(int unit);
    void SetHeightUnit(int unit);

private:
    ResolutionInfo& record(bool resolutionUnits, int unit);
};

// UTF-16 code units to text, up to the first zero unit.
qoString::IString TextOfUTF16(const std::u16string& units);
// Text to UTF-16 code units, without terminator.
std::u16string UTF16OfText(const qoString::IString& text);

} // namespace libPSD
} // namespace brvk
