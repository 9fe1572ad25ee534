#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "CompositeTestSupport.h"
#include "StackTestSupport.h"

// Merges are checked against a reference compositor of the tree built on the
// reference blender: what a layer shows is its colour times its own stencil
// and times what its stencil layers leave uncovered; pass-through groups put
// their children into the level below at their opacity, other groups
// composite their children on transparent first.
namespace MergeReference {

constexpr int kWidth = 100;
constexpr int kHeight = 80;
using Canvas = std::vector<std::uint32_t>;

inline std::uint32_t scaled(std::uint32_t pixel, double factor)
{
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
        out |= std::uint32_t(std::lround(double((pixel >> (8 * c)) & 0xffu) * factor)) << (8 * c);
    return out;
}

inline double byteAt(ilImage* image, int x, int y)
{
    return image ? double(pixelAt(image, x, y) & 0xffu) / 255.0 : 1.0;
}

// What the layer shows at a canvas pixel, before its opacity.
inline std::uint32_t shown(Layer* layer, int x, int y)
{
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    double factor = byteAt(layer->GetStencil(), x - ox, y - oy);
    for (Layer* rider = layer->GetNext(); rider && (rider->IsMaskLayer() || rider->IsStencilLayer());
         rider = rider->GetNext()) {
        if (!rider->IsStencilLayer() || !rider->IsActive() || rider->GetOpacity() <= 0.002f)
            continue;
        int rx = 0, ry = 0;
        rider->GetOffset(rx, ry);
        factor *= 1.0 - byteAt(rider->GetImage(), x - rx, y - ry) * double(rider->GetOpacity());
    }
    return scaled(pixelAt(layer->GetImage(), x - ox, y - oy), factor);
}

inline std::vector<Layer*> listOf(Layer* first)
{
    std::vector<Layer*> items;
    for (Layer* layer = first; layer; layer = layer->GetNext())
        items.push_back(layer);
    return items;
}

inline void composite(const std::vector<Layer*>& items, Canvas& canvas, float factor)
{
    for (Layer* layer : items) {
        if (!layer->IsActive() || layer->GetOpacity() <= 0.002f || layer->IsMaskLayer() || layer->IsStencilLayer())
            continue;
        const npc::BlendMode mode = static_cast<npc::BlendMode>(layer->GetLayerBlendMode());
        const float opacity = factor * layer->GetOpacity();
        if (LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
            if (group->IsPassThrough()) {
                composite(listOf(group->GetFirstChild()), canvas, opacity);
                continue;
            }
            Canvas inner(canvas.size(), 0u);
            composite(listOf(group->GetFirstChild()), inner, 1.0f);
            ReferenceBlender::blendSpan(mode, inner.data(), canvas.data(), int(canvas.size()), opacity, nullptr);
            continue;
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t& out = canvas[size_t(y) * kWidth + size_t(x)];
                out = ReferenceBlender::blendPixel(mode, shown(layer, x, y), out, opacity);
            }
        }
    }
}

// The items on transparent: what a merge of them must hold.
inline Canvas of(const std::vector<Layer*>& items)
{
    Canvas canvas(size_t(kWidth) * kHeight, 0u);
    composite(items, canvas, 1.0f);
    return canvas;
}

// The whole tree over the white background: what the display must show.
inline Canvas display(LayerStack& stack)
{
    Canvas canvas(size_t(kWidth) * kHeight, 0xffffffffu);
    composite(listOf(stack.GetFirstLayer()), canvas, 1.0f);
    return canvas;
}

// Every canvas pixel of an image placed at an offset against expected.
inline ::testing::AssertionResult matches(ilImage* image, int ox, int oy, const Canvas& expected)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t want = expected[size_t(y) * kWidth + size_t(x)];
            const std::uint32_t got = pixelAt(image, x - ox, y - oy);
            if (channelDistance(got, want) > kBlendTolerance)
                return ::testing::AssertionFailure()
                       << "at " << x << ", " << y << ": " << hex(got) << ", expected " << hex(want);
        }
    }
    return ::testing::AssertionSuccess();
}

// The image plane after a full redraw of the stack.
inline ::testing::AssertionResult shows(LayerStack& stack, const Canvas& expected)
{
    stack.MakeBelow();
    stack.MakeAbove();
    stack.DamageRegion(ilTile(0, 0, 0, kWidth, kHeight, 1));
    stack.GetUpdateImage(false);
    stack.EndUpdate();
    return matches(stack.GetImagePlane(), 0, 0, expected);
}

} // namespace MergeReference

// A stack test with painted layers, stencils and groups at hand.
class MergeFixture : public StackTest
{
protected:
    // A layer holding value over box above the current one (inside group
    // when given), made current.
    Layer* paint(const char* name, const ilTile& box, std::uint32_t value, PSDBlendMode mode = kPSDBlendNormal,
                 float opacity = 1.0f, void* group = nullptr)
    {
        Layer* made = layer(add(name, -2, group));
        fillBox(made->GetImage(), box, value);
        made->SetLayerBlendMode(mode);
        made->SetOpacity(opacity);
        return made;
    }

    // A stencil layer covering box fully, riding on the current layer.
    Layer* stencilLayer(const char* name, const ilTile& box)
    {
        Layer* made = layer(add(name, -2, nullptr, 1, true));
        fillBox(made->GetImage(), box, 0xffu);
        return made;
    }

    LayerGroup* makeGroup(const char* name, PSDBlendMode mode, float opacity, int index = -2, void* into = nullptr)
    {
        LayerGroup* made = LayerGroup::As_LayerGroup(layer(addGroup(name, index, into)));
        made->SetLayerBlendMode(mode);
        made->SetOpacity(opacity);
        return made;
    }

    int indexOf(const Layer* l) const { return m_stack->GetIndexFromLayer(l, true, nullptr); }
    Layer* top() const { return m_stack->GetLastLayer(); }
};

const std::uint32_t kPaper = 0xff204060u;
const std::uint32_t kTeal = 0xc0806000u;
const std::uint32_t kRed = 0xff0000ffu;
const std::uint32_t kGreenHalf = 0x80008000u;
const std::uint32_t kYellow = 0xff00ffffu;
const std::uint32_t kBlue = 0xffff0000u;

// A, B at 0.7 with a stencil and a stencil layer, P pass-through at 0.5
// holding c and d (overlapping), M Multiply at 0.5 holding e and f (Screen).
class MergeTree : public MergeFixture
{
protected:
    void SetUp() override
    {
        MergeFixture::SetUp();
        A = paint("A", ilTile(0, 0, 0, 100, 80, 1), kPaper);
        B = paint("B", ilTile(10, 10, 0, 50, 40, 1), kTeal, kPSDBlendNormal, 0.7f);
        fillBox(B->GetStencil(), ilTile(20, 20, 0, 10, 10, 1), 0x80u);
        cut = stencilLayer("cut", ilTile(40, 30, 0, 10, 10, 1));
        P = makeGroup("P", kPSDBlendPassThrough, 0.5f);
        c = paint("c", ilTile(30, 5, 0, 40, 30, 1), kRed, kPSDBlendNormal, 1.0f, P->GetHandle());
        c->SetOffset(3, -2);
        d = paint("d", ilTile(45, 20, 0, 40, 40, 1), kGreenHalf, kPSDBlendNormal, 1.0f, P->GetHandle());
        M = makeGroup("M", kPSDBlendMultiply, 0.5f, indexOf(P));
        e = paint("e", ilTile(0, 40, 0, 60, 30, 1), kYellow, kPSDBlendNormal, 1.0f, M->GetHandle());
        f = paint("f", ilTile(50, 50, 0, 40, 25, 1), kBlue, kPSDBlendScreen, 1.0f, M->GetHandle());
        ASSERT_EQ(tree(), "A B cut P(c d) M(e f)");
    }

    Layer* merged() const { return m_stack->GetCurrentLayerObject(); }

    Layer* A = nullptr;
    Layer* B = nullptr;
    Layer* cut = nullptr;
    LayerGroup* P = nullptr;
    Layer* c = nullptr;
    Layer* d = nullptr;
    LayerGroup* M = nullptr;
    Layer* e = nullptr;
    Layer* f = nullptr;
};
