/*
 * Turns a layer stack into text that can be compared and read, so that a mismatch shows which
 * layer and which value changed. fingerprintOf walks the tree through listLines, which asks
 * layerLine for each line; layerLine in turn draws on kindOf, textOf and imageHash. Pixels enter
 * as a hash with their box, not as data. After the tree come the current layer, the background
 * and, where there is one, the selection mask.
 */
#include "StackFingerprint.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "ShapeLayer.h"
#include "ilImage.h"

namespace {

// FNV-1a over the bytes, carried on from the hash passed in, so that hashing an image row by row
// gives the same value as hashing the rows joined together. The multiplication wraps modulo 2^64.
std::uint64_t fnv(std::uint64_t hash, const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...)
{
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// The first test that holds wins: a group is reported as a group whatever the later tests would
// say.
const char* kindOf(Layer* layer)
{
    if (layer->IsGroup())
        return "group";
    if (ShapeLayer::As_ShapeLayer(layer))
        return "shape";
    if (layer->IsMaskLayer())
        return "mask";
    return layer->IsStencilLayer() ? "stencil" : "paint";
}

std::string textOf(const LayerTextObj* text)
{
    if (!text)
        return "";
    float sx = 0, sy = 0, w = 0, h = 0;
    text->getScales(sx, sy);
    text->getSize(w, h);
    std::string line = format(" text[%d runs, pivot %g,%g, rot %g, scale %g,%g, size %g,%g", text->getCount(),
                              text->getPivot().x, text->getPivot().y, text->getRotation(), sx, sy, w, h);
    for (int i = 0; i < text->getCount(); ++i) {
        const TxtStyle* s = text->getTextStyle(i);
        line += format(" '%s' %s %g %g,%g,%g,%g %d%d%d%d %d", text->getTextString(i), s->fontName, s->size, s->red,
                       s->green, s->blue, s->alpha, s->bold, s->italic, s->underline, s->strikethrough, s->charSet);
    }
    return line + "]";
}

// The handle is part of the line, so a layer replaced by an equal one with another handle still
// changes the fingerprint. Null metadata adds nothing, while an empty string adds metadata ''.
std::string layerLine(Layer* layer, int depth)
{
    float ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    return std::string(size_t(depth) * 2, ' ') +
           format("%s %p '%s' flags %#x opacity %g blend %d %s %s label %u offset %g,%g channels %#x", kindOf(layer),
                  layer->GetHandle(), layer->GetLayerName().asUTF8(), layer->GetLayerFlags(), layer->GetOpacity(),
                  int(layer->GetLayerBlendMode()), layer->IsActive() ? "shown" : "hidden",
                  layer->IsLocked() ? "locked" : "open", layer->GetLayerColorLabel(), ox, oy,
                  layer->GetChannelLock()) +
           (layer->GetMetadata() ? std::string(" metadata '") + layer->GetMetadata() + "'" : std::string()) +
           // A group's image is its composite, which any redraw remakes from
           // the children: not state of its own.
           textOf(layer->GetTextObject()) + " colour " +
           (layer->IsGroup() ? std::string("composite") : imageHash(layer->GetImage())) + " stencil " +
           imageHash(layer->GetStencil()) + "\n";
}

// Children follow their group directly, indented two more spaces, so moving a layer out of a group
// shows even when the order of the lines stays the same.
void listLines(Layer* first, int depth, std::string& text)
{
    for (Layer* layer = first; layer; layer = layer->GetNext()) {
        text += layerLine(layer, depth);
        if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer))
            listLines(group->GetFirstChild(), depth + 1, text);
    }
}

} // namespace

// The box is trimmed to the pixels that differ from the fill, so that two
// images holding the same pixels compare equal however much each stores.
std::string imageHash(ilImage* image)
{
    if (!image)
        return "none";
    const ilTile stored = LayerImages::bounds(image);
    const int channels = image->getNumChans();
    const ilPixel& fill = image->getFill();
    std::uint64_t hash = 14695981039346656037ull;
    // The fill goes in first, so that two images without differing pixels are still told apart by
    // their fills.
    hash = fnv(hash, fill.getData(), ilPixel::kBytes);
    ilTile box(0, 0, 0, 0, 0, 1);
    if (!stored.isEmpty()) {
        const size_t width = size_t(stored.nx), bytes = size_t(channels);
        std::vector<unsigned char> pixels(width * size_t(stored.ny) * bytes);
        image->getSubTile3D(stored.x, stored.y, 0, stored.nx, stored.ny, 1, pixels.data(), stored.x, stored.y, 0,
                            stored.nx, stored.ny, 1, nullptr);
        const unsigned char* fillBytes = static_cast<const unsigned char*>(fill.getData());
        // The box starts inside out: the first differing pixel sets all four ends, and x1 still at
        // -1 afterwards means that no pixel differs.
        int x0 = stored.nx, x1 = -1, y0 = stored.ny, y1 = -1;
        for (int y = 0; y < stored.ny; ++y) {
            for (int x = 0; x < stored.nx; ++x) {
                const unsigned char* p = &pixels[(size_t(y) * width + size_t(x)) * bytes];
                if (std::memcmp(p, fillBytes, bytes) != 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        if (x1 >= 0) {
            // From buffer to image coordinates: with stored.x = 64, x0 = 3 and x1 = 10 the box
            // starts at 67 and is 8 wide.
            box = ilTile(stored.x + x0, stored.y + y0, 0, x1 - x0 + 1, y1 - y0 + 1, 1);
            for (int y = y0; y <= y1; ++y)
                hash = fnv(hash, &pixels[(size_t(y) * width + size_t(x0)) * bytes], size_t(x1 - x0 + 1) * bytes);
        }
    }
    // The box is printed beside the hash because the hash covers bytes alone: the same pixels
    // shifted, or laid out 2x8 instead of 8x2, would otherwise look equal.
    return format("%dch %d,%d %dx%d #%016" PRIx64, channels, box.x, box.y, box.nx, box.ny, hash);
}

StackFingerprint fingerprintOf(LayerStack& stack)
{
    std::string text;
    listLines(stack.GetFirstLayer(), 0, text);
    text += format("current %d of %d\n", stack.GetCurrentLayer(), stack.GetLayerCount(true));
    const PaintColor* background = stack.GetBackgroundColor();
    text += format("background %g,%g,%g,%g %s\n", background->r, background->g, background->b, background->a,
                   stack.IsBackgroundColorOn() ? "on" : "off");
    if (Layer* mask = stack.GetSelectionMaskLayer())
        text += "selection " + layerLine(mask, 0);
    return {text};
}
