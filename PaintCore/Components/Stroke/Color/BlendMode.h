/*
 * Gives each blend mode a fixed number, which other code uses as a table index and in range tests.
 */
#pragma once

#include <cstdint>

namespace npc {

// One numbering for layer and brush blend modes; brushes add 24 .. 32.
enum BlendMode : int32_t {
    eBlendNormal = 0,
    eBlendMultiply = 1,
    eBlendAdd = 2,
    eBlendScreen = 3,
    eBlendOverlay = 4,
    eBlendLighten = 5,
    eBlendDarken = 6,
    eBlendExclusion = 7,
    eBlendColor = 8,
    eBlendHue = 9,
    eBlendSaturation = 10,
    eBlendLuminosity = 11,
    eBlendDifference = 12,
    eBlendColorBurn = 13,
    eBlendLinearBurn = 14,
    eBlendHardLight = 15,
    eBlendSoftLight = 16,
    // tintsOnly tests this mode to eBlendHardMix as one range, so 17 to 20 must stay together.
    eBlendVividLight = 17,
    eBlendLinearLight = 18,
    eBlendPinLight = 19,
    eBlendHardMix = 20,
    eBlendColorDodge = 21,
    eBlendGlow = 22,
    eBlendSoftGlow = 23,
    eBlendReplace = 24,
    eBlendMarker = 25,
    eBlendMarkerColorless = 26,
    eBlendSmudge = 27,
    eBlendGlowBrush = 28,
    eBlendPastel = 29,
    eBlendPaint = 30,
    // 31 has no name but still takes a slot: kBrushModeCount is 32 - 24 + 1 = 9.
    eBlendSolidColorPaint = 32,
};

} // namespace npc
