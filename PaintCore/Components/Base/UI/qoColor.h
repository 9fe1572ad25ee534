#pragma once

// Conversion between RGB and HSL colours for the colour palette and pads.
// Main thread only: RGB to HSL keeps the last hue it computed, so that a colour
// passed through grey keeps its hue.
namespace qoColor {

// Channels in 0 .. 1.
struct RGB {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

// Hue in degrees (0 to 360; -1 means the colour has no hue), saturation and
// lightness in 0 .. 1.
struct HSL {
    float h = 0.0f, s = 0.0f, l = 0.0f;
};

void HSLtoRGB(const HSL& hsl, RGB& rgb);
void RGBtoHSL(const RGB& rgb, HSL& hsl);

} // namespace qoColor
