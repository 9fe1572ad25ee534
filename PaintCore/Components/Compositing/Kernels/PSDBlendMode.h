#pragma once

// The layer blend modes, in the numbering shared by layers, documents and
// painters.  0xffff marks a pass-through layer group.
enum PSDBlendMode : int {
    kPSDBlendNormal = 0,
    kPSDBlendMultiply = 1,
    kPSDBlendAdd = 2,
    kPSDBlendScreen = 3,
    kPSDBlendOverlay = 4,
    kPSDBlendLighten = 5,
    kPSDBlendDarken = 6,
    kPSDBlendExclusion = 7,
    kPSDBlendColor = 8,
    kPSDBlendHue = 9,
    kPSDBlendSaturation = 10,
    kPSDBlendLuminosity = 11,
    kPSDBlendDifference = 12,
    kPSDBlendColorBurn = 13,
    kPSDBlendLinearBurn = 14,
    kPSDBlendHardLight = 15,
    kPSDBlendSoftLight = 16,
    kPSDBlendVividLight = 17,
    kPSDBlendLinearLight = 18,
    kPSDBlendPinLight = 19,
    kPSDBlendHardMix = 20,
    kPSDBlendColorDodge = 21,
    kPSDBlendGlow = 22,
    kPSDBlendSoftGlow = 23,
    kPSDBlendPassThrough = 0xffff,
};
