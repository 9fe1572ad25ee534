#pragma once

#include <cstdint>

// The per-pixel formulas of the software painter's layer blend modes, on
// 32-bit premultiplied words (byte 0 red, byte 3 alpha): s the source pixel,
// d the target pixel before the blend; each returns the new target pixel.
// Integer formulas with truncating divisions.  Whatever the arithmetic gives
// out of range is brought back into it: alpha to 0 .. 255 and every colour
// byte to 0 .. the result's alpha, so that a premultiplied pixel stays one.
namespace LayerModePixel {

// Modes computed with integer formulas per pixel.
uint32_t multiply(uint32_t d, uint32_t s);
uint32_t add(uint32_t d, uint32_t s);
uint32_t screen(uint32_t d, uint32_t s);
uint32_t overlay(uint32_t d, uint32_t s);
uint32_t lighten(uint32_t d, uint32_t s);
uint32_t darken(uint32_t d, uint32_t s);
uint32_t color(uint32_t d, uint32_t s);
uint32_t hue(uint32_t d, uint32_t s);
uint32_t saturation(uint32_t d, uint32_t s);
uint32_t luminosity(uint32_t d, uint32_t s);
uint32_t colorBurn(uint32_t d, uint32_t s);
uint32_t linearBurn(uint32_t d, uint32_t s);
uint32_t hardLight(uint32_t d, uint32_t s);
uint32_t softLight(uint32_t d, uint32_t s);
uint32_t colorDodge(uint32_t d, uint32_t s);
uint32_t glow(uint32_t d, uint32_t s);
uint32_t softGlow(uint32_t d, uint32_t s);

// The modes blended in single precision: a blend value B of the source colour
// Cs and the target colour Cb, both un-premultiplied (0 .. 1).
enum FloatMode : int { kExclusion, kDifference, kVividLight, kLinearLight, kPinLight, kHardMix };
float blendValue(FloatMode mode, float cs, float cb);

// One pixel of a single-precision mode: a target or source alpha of 0 leaves
// the target.  The blended colour (B of each channel at the source alpha,
// brought to the target's alpha) is mixed with the target by the source alpha
// in 14-bit lanes with the dither t (0 .. 63); the alpha stays the target's.
uint32_t floatMode(FloatMode mode, uint32_t d, uint32_t s, uint32_t t);

} // namespace LayerModePixel
