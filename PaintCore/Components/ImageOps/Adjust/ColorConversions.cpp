/*
 * Converts float colours between RGB and HSV and reduces packed pixels to luminance bytes. Both
 * conversions to HSV share one formula; the plain one passes in a remembered hue and replaces it
 * after a chromatic colour. The way back normalises its HSV argument, then picks one of six hue
 * sectors.
 */
#include "ColorConversions.h"

#include <algorithm>
#include <cmath>

namespace {

float sm_lastHSVHue = 0;

} // namespace

void RGBtoHSV(const RGB* rgb, HSV* hsv)
{
    if (RGBtoHSVWithGreyHue(rgb, hsv, sm_lastHSVHue))
        sm_lastHSVHue = hsv->hue;
}

bool RGBtoHSVWithGreyHue(const RGB* rgb, HSV* hsv, float greyHue)
{
    const float r = rgb->red, g = rgb->green, b = rgb->blue;
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    hsv->value = max;
    hsv->saturation = max > 0 ? (max - min) / max : 0;
    // Greys leave here, so delta is not 0 in the divisions below.
    if (max == min) {
        hsv->hue = greyHue;
        return false;
    }
    const float delta = max - min;
    const float rc = (max - r) / delta, gc = (max - g) / delta, bc = (max - b) / delta;
    float sector;
    // The channel at max picks a third of the hue circle, the one at min the side of it: (255, 0,
    // 128) gives bc = 0.498, sector 5.498, hue 329.9. Pure red reaches 6, which wraps to 0.
    if (r == max)
        sector = g == min ? 5 + bc : 1 - gc;
    else if (g == max)
        sector = b == min ? 1 + rc : 3 - bc;
    else
        sector = r == min ? 3 + gc : 5 - rc;
    hsv->hue = sector == 6 ? 0 : sector * 60;
    return true;
}

void HSVtoRGB(HSV* hsv, RGB* rgb)
{
    if (hsv->saturation == 0) {
        rgb->red = rgb->green = rgb->blue = hsv->value;
        return;
    }
    if (hsv->hue == 360)
        hsv->hue = 0;
    if (hsv->saturation > 1)
        hsv->saturation = 1;
    const float h = hsv->hue / 60, s = hsv->saturation, v = hsv->value;
    // Tested before it becomes an int: a sector outside 0 .. 5 (or not a
    // number) leaves the colour.
    const float sector = std::floor(h);
    if (!(sector >= 0 && sector <= 5))
        return;
    const float f = h - sector;
    // Hue 90, saturation 1, value 200 give sector 1, f = 0.5, q = 100 and p = 0, so the colour is
    // (100, 200, 0).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (int(sector)) {
    case 0: *rgb = {v, t, p}; break;
    case 1: *rgb = {q, v, p}; break;
    case 2: *rgb = {p, v, t}; break;
    case 3: *rgb = {p, q, v}; break;
    case 4: *rgb = {t, p, v}; break;
    default: *rgb = {v, p, q}; break;
    }
}

void ConvertRGBAtoLuminance(const unsigned* pixels, unsigned char* out, int count)
{
    // The weights sum to 256, so the total fits a byte; opaque red gives 77 * 255 >> 8 = 76.
    const auto luminance = [](unsigned p) -> unsigned char {
        if (p == 0xffffffffu)
            return 255;
        // Each product is shifted on its own: white of another alpha gives 253.
        return static_cast<unsigned char>(((77 * (p & 0xff)) >> 8) + ((151 * ((p >> 8) & 0xff)) >> 8) +
                                          ((28 * ((p >> 16) & 0xff)) >> 8));
    };
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        out[k] = luminance(pixels[k]);
        out[k + 1] = luminance(pixels[k + 1]);
        out[k + 2] = luminance(pixels[k + 2]);
        out[k + 3] = luminance(pixels[k + 3]);
    }
    for (; k < count; ++k)
        out[k] = luminance(pixels[k]);
}
