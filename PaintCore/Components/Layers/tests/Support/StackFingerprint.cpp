#include "StackFingerprint.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "ShapeLayer.h"
#include "ilImage.h"

namespace {

std::uint64_t fnv(std::uint64_t hash, const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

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
           textOf(layer->GetTextObject()) + " colour " + imageHash(layer->GetImage()) + " stencil " +
           imageHash(layer->GetStencil()) + "\n";
}

void listLines(Layer* first, int depth, std::string& text)
{
    for (Layer* layer = first; layer; layer = layer->GetNext()) {
        text += layerLine(layer, depth);
        if (const LayerGroup* group = LayerGroup::As_LayerGroup(layer))
            listLines(group->GetFirstChild(), depth + 1, text);
    }
}

} // namespace

std::string imageHash(ilImage* image)
{
    if (!image)
        return "none";
    const ilTile box = LayerImages::bounds(image);
    const int channels = image->getNumChans();
    const ilPixel& fill = image->getFill();
    std::uint64_t hash = 14695981039346656037ull;
    hash = fnv(hash, fill.getData(), ilPixel::kBytes);
    if (!box.isEmpty()) {
        std::vector<unsigned char> pixels(size_t(box.nx) * size_t(box.ny) * size_t(channels));
        image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                            nullptr);
        hash = fnv(hash, pixels.data(), pixels.size());
    }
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
