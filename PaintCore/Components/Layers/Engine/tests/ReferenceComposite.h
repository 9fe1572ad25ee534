#pragma once

#include <cstdint>
#include <vector>

#include "LayerTestSupport.h"
#include "ReferenceBlender.h"

// The reference compositor: the tree from its bottom into canvas (rows of
// width pixels from the stack's origin), straight from the definitions, pixel
// by pixel.  Pass-through groups put their children into the level below at
// their composite opacity; other groups composite their children on
// transparent first.  Masks and stencil layers show nothing of their own.
inline void referenceComposite(Layer* first, std::vector<std::uint32_t>& canvas, int width, float factor = 1.0f)
{
    const int height = int(canvas.size()) / width;
    for (Layer* layer = first; layer; layer = layer->GetNext()) {
        if (!layer->IsActive() || double(layer->GetOpacity()) <= 0.002 || layer->IsMaskLayer() ||
            layer->IsStencilLayer())
            continue;
        const npc::BlendMode mode = static_cast<npc::BlendMode>(layer->GetLayerBlendMode());
        if (LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
            if (group->IsPassThrough()) {
                referenceComposite(group->GetFirstChild(), canvas, width, factor * group->GetOpacity());
                continue;
            }
            std::vector<std::uint32_t> inner(canvas.size(), 0u);
            referenceComposite(group->GetFirstChild(), inner, width);
            ReferenceBlender::blendSpan(mode, inner.data(), canvas.data(), int(canvas.size()),
                                        factor * group->GetOpacity(), nullptr);
            continue;
        }
        int ox = 0, oy = 0;
        layer->GetOffset(ox, oy);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint32_t& out = canvas[size_t(y) * size_t(width) + size_t(x)];
                out = ReferenceBlender::blendPixel(mode, pixelAt(layer->GetImage(), x - ox, y - oy), out,
                                                   factor * layer->GetOpacity());
            }
        }
    }
}
