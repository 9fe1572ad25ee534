/*
 * Converts between the stored form of a document's resolution and name records and the values
 * callers use. Resolutions are kept as 16.16 pixels per inch whatever the unit, so getters and
 * setters scale by the unit held in the record. The setters share one record, made on first use,
 * and a resolution setter reads its unit, so units must be set before resolutions.
 */
#include "PSDFileMeta.h"

namespace brvk {
namespace libPSD {

namespace {

const char kOurWriter[] = "Brenvik Inkmoor";

// With unit 2 a stored 300.0 per inch reads as 300 / 2.54, about 118.11 per centimetre.
double fromFixed(std::uint32_t value, int unit)
{
    const double perInch = double(value) / 65536.0;
    return unit == 2 ? perInch / 2.54 : perInch;
}

std::uint32_t toFixed(double value, int unit)
{
    if (unit == 2)
        value *= 2.54;
    const double fixed = value * 65536.0;
    // Written as a negated test so that NaN also ends as 0; converting it to an integer would be
    // undefined.
    if (!(fixed > 0))
        return 0;
    return fixed >= 4294967295.0 ? 0xffffffffu : std::uint32_t(fixed);
}

} // namespace

qoString::IString TextOfUTF16(const std::u16string& units)
{
    std::wstring text;
    for (size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        std::uint32_t c = units[i];
        // A high unit counts as half a pair when a low one follows: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A lone half becomes U+FFFD.
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < units.size() && units[i + 1] >= 0xdc00 && units[i + 1] < 0xe000) {
            c = 0x10000 + ((c - 0xd800) << 10) + (std::uint32_t(units[i + 1]) - 0xdc00);
            ++i;
        } else if (c >= 0xd800 && c < 0xe000) {
            c = 0xfffd;
        }
        text.push_back(wchar_t(c));
    }
    return qoString::IString(text.c_str());
}

std::u16string UTF16OfText(const qoString::IString& text)
{
    std::u16string units;
    for (size_t i = 0; i < text.length(); ++i) {
        const std::uint32_t c = std::uint32_t(text[i]);
        if (c >= 0x10000 && c <= 0x10ffff) {
            units.push_back(char16_t(0xd800 + ((c - 0x10000) >> 10)));
            units.push_back(char16_t(0xdc00 + ((c - 0x10000) & 0x3ff)));
        } else {
            units.push_back(char16_t(c > 0x10ffff ? 0xfffd : c));
        }
    }
    return units;
}

bool PSDFileMeta::IsWrittenByUs() const
{
    if (!versionInfo || versionInfo->writer.empty())
        return false;
    const std::u16string& writer = versionInfo->writer;
    const size_t n = sizeof kOurWriter - 1;
    if (writer.size() < n)
        return false;
    // Compares the prefix alone, so a version after the name still matches.
    for (size_t i = 0; i < n; ++i) {
        if (writer[i] != char16_t(kOurWriter[i]))
            return false;
    }
    return true;
}

void PSDFileMeta::SetWriterAndReader(const qoString::IString& writer, const qoString::IString& reader)
{
    if (!versionInfo)
        versionInfo.emplace();
    versionInfo->writer = UTF16OfText(writer);
    if (!versionInfo->writer.empty())
        versionInfo->writer.push_back(0);
    versionInfo->reader = UTF16OfText(reader);
    if (!versionInfo->reader.empty())
        versionInfo->reader.push_back(0);
}

double PSDFileMeta::GetXResolution() const { return resolution ? fromFixed(resolution->hRes, resolution->hResUnit) : 0; }
double PSDFileMeta::GetYResolution() const { return resolution ? fromFixed(resolution->vRes, resolution->vResUnit) : 0; }

// The unit seeds both axes just when the record is made; on an existing record the caller changes
// its own field and the partner stays.
ResolutionInfo& PSDFileMeta::record(bool resolutionUnits, int unit)
{
    if (!resolution) {
        resolution.emplace();
        if (resolutionUnits)
            resolution->hResUnit = resolution->vResUnit = std::uint16_t(unit);
        else
            resolution->widthUnit = resolution->heightUnit = std::uint16_t(unit);
    }
    return *resolution;
}

void PSDFileMeta::SetXResolution(double x)
{
    ResolutionInfo& r = record(true, 1);
    r.hRes = toFixed(x, r.hResUnit);
}

void PSDFileMeta::SetYResolution(double y)
{
    ResolutionInfo& r = record(true, 1);
    r.vRes = toFixed(y, r.vResUnit);
}

void PSDFileMeta::SetXResUnit(int unit) { record(true, unit).hResUnit = std::uint16_t(unit); }
void PSDFileMeta::SetYResUnit(int unit) { record(true, unit).vResUnit = std::uint16_t(unit); }
void PSDFileMeta::SetWidthUnit(int unit) { record(false, unit).widthUnit = std::uint16_t(unit); }
void PSDFileMeta::SetHeightUnit(int unit) { record(false, unit).heightUnit = std::uint16_t(unit); }

} // namespace libPSD
} // namespace brvk
