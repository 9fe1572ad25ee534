#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

// Pictures taken into a brush: read from a file with every failure shown
// as the one open-failure message, and textures brought to a square of 16
// to 1024 pixels.
class TpBrushTextureImage
{
public:
    static constexpr int kMinTextureSide = 16;
    static constexpr int kMaxTextureSide = 1024;
    // No texture or icon needs more; larger files are refused before they
    // are decoded.
    static constexpr int kMaxPictureSide = 8192;

    // The picture of a file with 4 channels of 8 bits; null after the
    // open-failure message for a file that cannot be read, whose size is
    // past the limit, whose decoded size is not the size it declares, or
    // without 4 channels.
    static qo::Reference<ilVQMemoryImg> load(const qoString::IString& path);
    // The picture as a texture: scaled by one factor so that its longer
    // side is at most 1024 and, when both are under 16, 16; then centred on
    // a transparent square.  Null when scaling or the square fails.
    static qo::Reference<ilVQMemoryImg> normalise(ilVQMemoryImg* image);
    // The open-failure message of a file.
    static void showOpenFailure(const qoString::IString& path);
};
