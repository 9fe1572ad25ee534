/*
 * Translates between blend modes and their four-character keys by searching one table in either
 * direction. Each mode and each key occurs once, so a listed pair survives a round trip, while an
 * unlisted key comes back as "norm".
 */
#include "PSDBlendKeys.h"

namespace brvk {
namespace libPSD {

namespace {

struct KeyOfMode {
    PSDBlendMode mode;
    std::uint32_t key;
};

// Shorter names are padded with a space, as in "mul ", because the whole 32-bit number is
// compared. A new mode needs a row here, or its key reads as kPSDUnknown and it is written as
// "norm".
const KeyOfMode kKeys[] = {
    {kPSDNormal, FourCC("norm")},      {kPSDMultiply, FourCC("mul ")},    {kPSDDarken, FourCC("dark")},
    {kPSDDifference, FourCC("diff")},  {kPSDExclusion, FourCC("smud")},   {kPSDHardLight, FourCC("hLit")},
    {kPSDColorDodge, FourCC("div ")},  {kPSDLighten, FourCC("lite")},     {kPSDScreen, FourCC("scrn")},
    {kPSDColorBurn, FourCC("idiv")},   {kPSDOverlay, FourCC("over")},     {kPSDHue, FourCC("hue ")},
    {kPSDSaturation, FourCC("sat ")},  {kPSDLuminosity, FourCC("lum ")},  {kPSDColor, FourCC("colr")},
    {kPSDDissolve, FourCC("diss")},    {kPSDSoftLight, FourCC("sLit")},   {kPSDLinearDodge, FourCC("lddg")},
    {kPSDVividLight, FourCC("vLit")},  {kPSDLinearBurn, FourCC("lbrn")},  {kPSDLinearLight, FourCC("lLit")},
    {kPSDPinLight, FourCC("pLit")},    {kPSDHardMix, FourCC("hMix")},     {kPSDPassThrough, FourCC("pass")},
};

} // namespace

PSDBlendMode BlendModeOfKey(std::uint32_t key)
{
    for (const KeyOfMode& entry : kKeys) {
        if (entry.key == key)
            return entry.mode;
    }
    return kPSDUnknown;
}

std::uint32_t BlendKeyOfMode(PSDBlendMode mode)
{
    for (const KeyOfMode& entry : kKeys) {
        if (entry.mode == mode)
            return entry.key;
    }
    return FourCC("norm");
}

} // namespace libPSD
} // namespace brvk
