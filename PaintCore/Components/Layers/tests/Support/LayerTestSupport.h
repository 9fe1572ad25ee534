/*
 * Builds 8-bit images, layers, groups and strings with fixed default arguments, and reads single
 * pixels and layer names back for comparison.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Layer.h"
#include "LayerGroup.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoIString.h"

// Small makers of layers and images for the layer model's tests.

inline qo::Reference<ilSmartImage> colourImage(int channels = 4)
{
    return qo::Reference<ilSmartImage>(new ilSmartImage(ilPixel(ilUChar, channels)));
}

// A box of one packed value (for one channel, its low byte).
inline void fillBox(ilImage* image, const ilTile& box, std::uint32_t value)
{
    image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &value, nullptr, nullptr);
}

inline std::uint32_t pixelAt(ilImage* image, int x, int y)
{
    // Starts at zero so that any byte the read does not write has a defined value.
    std::uint32_t pixel = 0;
    image->getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

// The two false arguments are the ones that maskLayer and stencilLayer turn on. The temporary
// image reference lives until the whole expression ends, so the image exists throughout the Layer
// constructor.
inline qo::Reference<Layer> paintLayer()
{
    return qo::Reference<Layer>(new Layer(colourImage().get(), nullptr, false, false, LayerFlag::kNewLayer, 0, 0));
}

inline qo::Reference<LayerGroup> group(const char* name)
{
    return qo::Reference<LayerGroup>(new LayerGroup(qoString::IString(name, qoString::UTF8)));
}

// A null layer reads as "(none)", so a missing layer can be compared like any other name.
inline std::string nameOf(const Layer* layer)
{
    return layer ? layer->GetLayerName().asUTF8() : "(none)";
}

inline qoString::IString text(const char* utf8)
{
    return qoString::IString(utf8, qoString::UTF8);
}
