#pragma once

#include <cstdint>
#include <vector>

class ilVQMemoryImg;

// A frame picture as the encoders take it: opaque RGBA bytes, top row first,
// the image's premultiplied pixels put over white.  The buffer is width ×
// height pixels; a smaller image sits at the top left and the columns to its
// right and rows below it are white, so an encoder that needs larger sides
// never shifts the picture.  False, out unchanged, when the image is not a
// 4-channel image of at most that size.
bool framePixelsOverWhite(ilVQMemoryImg* image, int width, int height, std::vector<uint8_t>& out);
