#pragma once

// Colours of floats for the colour adjustments: channels 0 .. 255; hue in
// degrees 0 .. 360, saturation 0 .. 1, value in the channels' unit.
struct RGB {
    float red = 0, green = 0, blue = 0;
};

struct HSV {
    float hue = 0, saturation = 0, value = 0;
};

// A grey colour (max = min) takes the hue of the last chromatic colour this
// conversion saw, process-wide and unsynchronised: the main thread's alone.
void RGBtoHSV(const RGB* rgb, HSV* hsv);
// The same for any thread: a grey colour takes greyHue, and nothing is
// remembered.  False for a grey colour.
bool RGBtoHSVWithGreyHue(const RGB* rgb, HSV* hsv, float greyHue);
// A hue of exactly 360 becomes 0, a saturation above 1 becomes 1, in hsv
// itself.  A hue outside 0 .. 360 leaves rgb as it was.
void HSVtoRGB(HSV* hsv, RGB* rgb);

// One luminance byte per packed pixel, from the stored (premultiplied)
// channels with the weights 77, 151, 28; 0xffffffff alone gives 255.
void ConvertRGBAtoLuminance(const unsigned* pixels, unsigned char* out, int count);
