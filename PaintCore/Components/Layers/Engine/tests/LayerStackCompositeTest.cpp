// The image plane is the below composite, the current item with its stroke,
// and what lies above, recomposited only over the damaged page tiles.  Every
// result is held against a reference compositor built on the reference
// blender.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "CompositeTestSupport.h"
#include "ReferenceComposite.h"
#include "FakeHost.h"
#include "GenericBlender.h"
#include "LayerBlenders.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "LayerTestSupport.h"
#include "MaskingPaintOps.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "SmartImageLock.h"
#include "ilVQMemoryImg.h"

namespace {

// Builds layer stacks, recomposites them the way a screen update does and compares the image plane
// with a reference made pixel by pixel. The fixture's helpers add layers and groups, pick the
// current one, rebuild the composites below and above it, then damage a box and update. Many tests
// first fill the plane or a cached composite with a poison colour, so a pixel that was skipped or
// kept can be told from one drawn anew. Others look into the blend cache, compare whole updates
// byte for byte, or read the plane in the middle of a stroke. Table cases reset the application
// state and call SetUp again, so layer pointers do not outlive their case.
constexpr int kSize = 300;
const std::uint32_t kWhite = 0xffffffffu;
// Pixels are 32-bit with red in the lowest byte and alpha in the highest. Colours are
// premultiplied, so in kTeal no channel exceeds its alpha of 0xc0.
const std::uint32_t kRed = 0xff0000ffu;
const std::uint32_t kTeal = 0xc0806000u;
const std::uint32_t kBlue = 0xffff0000u;
// A translucent grey that no test paints as a layer, so finding it means nothing has written the
// pixel since it was poisoned.
const std::uint32_t kPoison = 0x5a5a5a5au;

// Public, so that the cases' build steps can use it.
class StackComposite : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Also called from inside the table tests after ResetForTests, so it must set up the slot
        // and the stack from nothing and hold no state of its own.
        m_slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kSize, kSize));
        ASSERT_NE(m_slot, -1);
        m_stack = PaintCore.GetLayerStack(m_slot);
    }

    void TearDown() override { PaintCore.ResetForTests(); }

    // A layer of value over box, above the current one (inside group when
    // given), made current.
    static Layer* addTo(LayerStack* stack, const ilTile& box, std::uint32_t value, PSDBlendMode mode = kPSDBlendNormal,
                        float opacity = 1.0f, void* group = nullptr)
    {
        // The new layer becomes the current one, which is how the next line gets hold of it. An
        // empty box leaves the layer without pixels, for tests that paint it themselves.
        stack->AddLayer(colourImage(4).get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0,
                        false, group, true);
        Layer* layer = stack->GetCurrentLayerObject();
        fillBox(layer->GetImage(), box, value);
        layer->SetLayerBlendMode(mode);
        layer->SetOpacity(opacity);
        return layer;
    }

    Layer* add(const ilTile& box, std::uint32_t value, PSDBlendMode mode = kPSDBlendNormal, float opacity = 1.0f,
               void* group = nullptr)
    {
        return addTo(m_stack, box, value, mode, opacity, group);
    }

    static LayerGroup* addGroupTo(LayerStack* stack, PSDBlendMode mode, float opacity = 1.0f)
    {
        // The group is current when this returns, and its handle is what add takes to put a layer
        // inside it.
        void* handle = stack->AddLayerGroup(text("group"), nullptr, -2, true);
        LayerGroup* made = LayerGroup::As_LayerGroup(stack->GetLayerFromHandle(handle));
        made->SetLayerBlendMode(mode);
        made->SetOpacity(opacity);
        return made;
    }

    LayerGroup* addGroup(PSDBlendMode mode, float opacity = 1.0f) { return addGroupTo(m_stack, mode, opacity); }

    void makeCurrent(Layer* layer)
    {
        // EndUpdate drops what the switch damaged, so a later redraw of a small box is not widened
        // by regions left over from here.
        m_stack->SetCurrentLayer(m_stack->GetIndexFromLayer(layer, true), true, true, true);
        m_stack->EndUpdate();
    }

    // Composites are rebuilt, then the box is damaged and recomposited as a
    // screen update does it.
    static void redrawOn(LayerStack* stack, const ilTile& box, bool rebuild = true)
    {
        // Without the rebuild the composites below and above stay as they were last made. Tests
        // pass false to see what an update alone shows, or to keep a stroke's update from hiding a
        // stale composite.
        if (rebuild) {
            stack->MakeBelow();
            stack->MakeAbove();
        }
        // The order matters: the damage names the box, GetUpdateImage recomposites it, and
        // EndUpdate clears the regions for the next redraw.
        stack->DamageRegion(box);
        stack->GetUpdateImage(false);
        stack->EndUpdate();
    }

    void redraw(const ilTile& box = ilTile(0, 0, 0, kSize, kSize, 1), bool rebuild = true)
    {
        redrawOn(m_stack, box, rebuild);
    }

    std::uint32_t plane(int x, int y) { return pixelAt(m_stack->GetImagePlane(), x, y); }

    // Writes straight into the plane and damages nothing, so the stack does not know that these
    // pixels need drawing again.
    void poisonPlane() { fillBox(m_stack->GetImagePlane(), ilTile(0, 0, 0, kSize, kSize, 1), kPoison); }

    // Every pixel of the image plane (of a canvas of width x height) against
    // the reference over the background.
    ::testing::AssertionResult matchesReference(std::uint32_t background = kWhite, int width = kSize,
                                                int height = kSize)
    {
        // Starts as plain background and has the layers blended in from the bottom one up, giving
        // the picture without any cache, page or damage region.
        std::vector<std::uint32_t> expected(size_t(width) * height, background);
        referenceComposite(m_stack->GetFirstLayer(), expected, width);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t actual = plane(x, y);
                // Stops at the first pixel off by more than the blend tolerance and names both
                // colours, since rounding may differ between the stack's blenders and the
                // reference.
                if (channelDistance(actual, expected[size_t(y) * width + size_t(x)]) > kBlendTolerance)
                    return ::testing::AssertionFailure()
                           << "at " << x << ", " << y << ": " << hex(actual) << ", expected "
                           << hex(expected[size_t(y) * width + size_t(x)]);
            }
        }
        return ::testing::AssertionSuccess();
    }

    FakeHost host;
    int m_slot = -1;
    LayerStack* m_stack = nullptr;
};

TEST_F(StackComposite, TheBottomItemHasNoBelowCompositeAndShowsOverTheBackground)
{
    struct Case { const char* name; bool backgroundOn; std::uint32_t background; };
    // With the background off the canvas starts clear, so the expected pixel outside the layers is
    // 0 and not white.
    const Case cases[] = {{"background on", true, kWhite}, {"background off", false, 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        Layer* bottom = add(ilTile(10, 10, 0, 100, 100, 1), kTeal);
        m_stack->SetBackgroundColorOn(c.backgroundOn, false);
        makeCurrent(bottom);
        m_stack->MakeBelow();
        EXPECT_FALSE(m_stack->GetBelowCompositeImage());
        poisonPlane();
        redraw();
        // The layer covers 10 to 109 both ways, so this point shows the background alone.
        EXPECT_EQ(plane(200, 200), c.background);
        EXPECT_TRUE(matchesReference(c.background));
    }
}

TEST_F(StackComposite, AMultiplyItemAboveIsBlendedAtEveryUpdate)
{
    Layer* bottom = add(ilTile(0, 0, 0, kSize, kSize, 1), kRed);
    Layer* multiply = add(ilTile(50, 50, 0, 100, 100, 1), kTeal, kPSDBlendMultiply, 0.75f);
    makeCurrent(bottom);
    redraw();
    // A Multiply result depends on what lies beneath it, so the items above cannot be blended
    // together beforehand. No above composite is offered, and the stack blends them during the
    // update.
    EXPECT_FALSE(m_stack->IsAboveCompositeUsable());
    EXPECT_FALSE(m_stack->GetAboveCompositeImage());
    EXPECT_TRUE(matchesReference());
    // Nothing is cached: a change above shows at the next update as it is.
    fillBox(multiply->GetImage(), ilTile(200, 200, 0, 20, 20, 1), kBlue);
    // No rebuild here, yet the new blue box must show, which it can only if the layer above is
    // read at the update itself.
    redraw(ilTile(0, 0, 0, kSize, kSize, 1), false);
    EXPECT_TRUE(matchesReference());
}

TEST_F(StackComposite, NormalItemsAboveComeFromTheCachedComposite)
{
    Layer* bottom = add(ilTile(0, 0, 0, kSize, kSize, 1), kRed);
    Layer* above = add(ilTile(50, 50, 0, 100, 100, 1), kTeal, kPSDBlendNormal, 0.5f);
    makeCurrent(bottom);
    redraw();
    ASSERT_TRUE(m_stack->GetAboveCompositeImage());
    EXPECT_TRUE(matchesReference());
    // Until the composite is rebuilt the update shows what it holds.
    fillBox(above->GetImage(), ilTile(200, 200, 0, 20, 20, 1), kBlue);
    redraw(ilTile(0, 0, 0, kSize, kSize, 1), false);
    // The blue box was painted into the layer but not into the cached composite, so the red bottom
    // layer still shows here. The redraw after it rebuilds the composite and brings the box in.
    EXPECT_EQ(plane(210, 210), kRed);
    redraw();
    EXPECT_TRUE(matchesReference());
}

TEST_F(StackComposite, TreesOfGroupsMatchTheReference)
{
    using Build = std::function<void(StackComposite&)>;
    // A build step gets the fixture, adds its items to the new stack and leaves the wanted layer
    // current.
    struct Case { const char* name; Build build; };
    const Case cases[] = {
        {"current in a pass-through group",
         [](StackComposite& t) {
             t.add(ilTile(0, 0, 0, kSize, kSize, 1), kWhite);
             LayerGroup* g = t.addGroup(kPSDBlendPassThrough, 0.5f);
             t.add(ilTile(20, 20, 0, 200, 100, 1), kTeal, kPSDBlendMultiply, 1.0f, g->GetHandle());
             Layer* x = t.add(ilTile(100, 60, 0, 150, 150, 1), kBlue, kPSDBlendNormal, 0.5f, g->GetHandle());
             t.add(ilTile(150, 0, 0, 100, 300, 1), kRed, kPSDBlendScreen, 0.8f);
             t.makeCurrent(x);
         }},
        {"current in a Multiply group",
         [](StackComposite& t) {
             t.add(ilTile(0, 0, 0, kSize, kSize, 1), 0xff80c0e0u);
             LayerGroup* g = t.addGroup(kPSDBlendMultiply, 0.7f);
             Layer* x = t.add(ilTile(20, 20, 0, 200, 100, 1), kTeal, kPSDBlendNormal, 1.0f, g->GetHandle());
             t.add(ilTile(100, 60, 0, 150, 150, 1), kBlue, kPSDBlendScreen, 0.5f, g->GetHandle());
             t.add(ilTile(0, 200, 0, 300, 50, 1), kRed, kPSDBlendNormal, 0.5f);
             t.makeCurrent(x);
         }},
        {"groups below and above a plain current layer",
         [](StackComposite& t) {
             LayerGroup* below = t.addGroup(kPSDBlendNormal, 0.9f);
             t.add(ilTile(0, 0, 0, kSize, kSize, 1), kRed, kPSDBlendNormal, 1.0f, below->GetHandle());
             t.add(ilTile(40, 40, 0, 100, 100, 1), kTeal, kPSDBlendMultiply, 1.0f, below->GetHandle());
             // New layers go above the current one, so the top item is made current first to put
             // the plain layer above the whole group.
             t.m_stack->SetCurrentLayer(t.m_stack->GetLayerCount(true), false, false, true);
             Layer* current = t.add(ilTile(80, 80, 0, 100, 100, 1), kBlue, kPSDBlendNormal, 0.5f);
             LayerGroup* above = t.addGroup(kPSDBlendPassThrough, 0.5f);
             t.add(ilTile(120, 0, 0, 50, 300, 1), kTeal, kPSDBlendScreen, 1.0f, above->GetHandle());
             t.makeCurrent(current);
         }},
        {"a blend mode from a file that no blender has",
         [](StackComposite& t) {
             Layer* bottom = t.add(ilTile(0, 0, 0, kSize, kSize, 1), kRed);
             // Neither 31 nor 0x4242 names a mode with a blender of its own; such a layer must
             // still be composited, and the reference decides how.
             t.add(ilTile(40, 40, 0, 100, 100, 1), kTeal, static_cast<PSDBlendMode>(31), 0.5f);
             Layer* current = t.add(ilTile(60, 60, 0, 100, 100, 1), kBlue, static_cast<PSDBlendMode>(0x4242), 0.5f);
             // Drawn first with the bottom layer current, which puts both unknown modes above it.
             // Afterwards one is the current layer's own and the other lies below, so all three
             // positions are exercised.
             t.makeCurrent(bottom);
             t.redraw();
             t.makeCurrent(current);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        c.build(*this);
        // The plane is poisoned after the build, so pixels left over from a redraw inside a build
        // step cannot pass for the final result.
        poisonPlane();
        redraw();
        EXPECT_TRUE(matchesReference());
    }
}

TEST_F(StackComposite, OnlyDamagedTilesAreRecomposited)
{
    struct Case { const char* name; bool inGroup; PSDBlendMode groupMode; PSDBlendMode aboveMode; };
    const Case cases[] = {
        {"plain current layer", false, kPSDBlendNormal, kPSDBlendNormal},
        {"Multiply above", false, kPSDBlendNormal, kPSDBlendMultiply},
        {"current in a Normal group", true, kPSDBlendNormal, kPSDBlendNormal},
        {"current in a pass-through group", true, kPSDBlendPassThrough, kPSDBlendMultiply},
    };
    // Lies within a single page, from (130, 140) to (149, 169). Pixels of that page outside the
    // box must keep the poison too, so the update is held to the box and not just to the page.
    const ilTile damaged(130, 140, 0, 20, 30, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        add(ilTile(0, 0, 0, kSize, kSize, 1), kRed);
        void* group = c.inGroup ? addGroup(c.groupMode)->GetHandle() : nullptr;
        Layer* current = add(ilTile(100, 100, 0, 100, 100, 1), kTeal, kPSDBlendNormal, 0.5f, group);
        // Moves out of the group to the top, so that the blue layer is added above everything,
        // including the group.
        m_stack->SetCurrentLayer(m_stack->GetLayerCount(true), false, false, true);
        add(ilTile(120, 120, 0, 100, 100, 1), kBlue, c.aboveMode, 0.5f);
        makeCurrent(current);
        redraw();
        poisonPlane();
        // Only this update runs after the poison, without a rebuild, so a changed pixel outside
        // the box can come from nothing else.
        redraw(damaged, false);
        std::vector<std::uint32_t> expected(size_t(kSize) * kSize, kWhite);
        referenceComposite(m_stack->GetFirstLayer(), expected, kSize);
        for (int y = 0; y < kSize; y += 3) {
            for (int x = 0; x < kSize; x += 3) {
                const bool inside = damaged.contains(x, y, 0);
                const std::uint32_t want = inside ? expected[size_t(y) * kSize + size_t(x)] : kPoison;
                // Inside the box the usual tolerance holds. Outside it the poison must be exact,
                // because a pixel blended over by mistake might come out close to it.
                ASSERT_TRUE(pixelNear(plane(x, y), want, inside ? kBlendTolerance : 0)) << x << ", " << y;
            }
        }
    }
}

TEST_F(StackComposite, SuspendedCompositesWaitForTheLastResume)
{
    add(ilTile(0, 0, 0, kSize, kSize, 1), kRed);
    add(ilTile(10, 10, 0, 10, 10, 1), kTeal);
    m_stack->EndUpdate();
    PaintCore.SuspendLayerStackComposites(m_slot);
    // Suspending nests: after two calls the first resume changes nothing, and only the second
    // rebuilds the below composite and damages the canvas.
    PaintCore.SuspendLayerStackComposites(m_slot);
    // While suspended this call builds nothing, which the missing composite on the next line
    // shows.
    m_stack->MakeBelow();
    EXPECT_FALSE(m_stack->GetBelowCompositeImage());
    PaintCore.ResumeLayerStackComposites(m_slot);
    EXPECT_FALSE(m_stack->GetBelowCompositeImage());
    EXPECT_TRUE(m_stack->GetUpdateRegions().isEmpty());
    // Nothing is drawn while suspended.
    poisonPlane();
    m_stack->DamageRegion(ilTile(0, 0, 0, kSize, kSize, 1));
    m_stack->UpdateImagePlaneBits();
    EXPECT_EQ(plane(5, 5), kPoison);
    // Throws away the damage made by hand, so the regions checked after the last resume must come
    // from the resume itself.
    m_stack->EndUpdate();
    PaintCore.ResumeLayerStackComposites(m_slot);
    EXPECT_TRUE(m_stack->GetBelowCompositeImage());
    EXPECT_TRUE(m_stack->GetUpdateRegions().getUnionTile().contains(ilTile(0, 0, 0, kSize, kSize, 1)));
    m_stack->UpdateImagePlaneBits();
    EXPECT_TRUE(matchesReference());
}

TEST_F(StackComposite, FlattenedOverTheBackgroundOrOnTransparent)
{
    add(ilTile(0, 0, 0, 100, 100, 1), kTeal);
    Layer* textLayer = add(ilTile(50, 50, 0, 100, 100, 1), kBlue);
    textLayer->SetLayerFlags(LayerFlag::kText);
    struct Case { const char* name; unsigned int flags; std::uint32_t background; bool withText; };
    // As the cases show, 0x8000 puts the background underneath, 0x4 adds the text layers to the
    // raster layers, and without 0x8000 the result starts out clear.
    const Case cases[] = {
        {"0x8001: raster layers over the background", 0x8001u, kWhite, false},
        {"0x1: raster layers on transparent", 0x1u, 0u, false},
        {"0x8005: text layers too", 0x8005u, kWhite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilSmartImage> flat = m_stack->CompositeAll(c.flags);
        EXPECT_TRUE(pixelNear(pixelAt(flat.get(), 20, 20),
                              ReferenceBlender::blendPixel(npc::eBlendNormal, kTeal, c.background, 1.0f)));
        EXPECT_EQ(pixelAt(flat.get(), 200, 200), c.background);
        // Only the text layer covers (120, 120), because teal ends at 99. Its blue is opaque, so
        // the pixel can be compared exactly.
        EXPECT_EQ(pixelAt(flat.get(), 120, 120), c.withText ? kBlue : c.background);
    }
}

TEST_F(StackComposite, TheOpacityEdgeIsComparedInDoublePrecision)
{
    struct Case { const char* name; float opacity; bool composited; };
    // The float 0.002f widens to about 0.002000000095, a little above the double 0.002, so the
    // group is composited. In single precision the two would be equal, and a strict comparison
    // would drop it.
    const Case cases[] = {{"the float 0.002", 0.002f, true}, {"0.0019", 0.0019f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        LayerGroup* below = addGroup(kPSDBlendNormal, c.opacity);
        add(ilTile(0, 0, 0, 10, 10, 1), kRed, kPSDBlendNormal, 1.0f, below->GetHandle());
        m_stack->SetCurrentLayer(m_stack->GetLayerCount(true), false, false, true);
        Layer* current = add(ilTile(0, 0, 0, 10, 10, 1), kBlue);
        makeCurrent(current);
        // A group that has its own composite answers false here, so the flag is negated before it
        // is compared.
        EXPECT_EQ(!below->IsFullRecomposite(), c.composited);
    }
}

TEST_F(StackComposite, AHiddenPassThroughParentHidesItsChildren)
{
    add(ilTile(0, 0, 0, kSize, kSize, 1), kRed);
    LayerGroup* hidden = addGroup(kPSDBlendPassThrough);
    add(ilTile(0, 0, 0, 50, 50, 1), kBlue, kPSDBlendNormal, 1.0f, hidden->GetHandle());
    // Only the group is switched off. The child stays active, so the test fails if visibility is
    // read from the child alone.
    hidden->SetActive(false, kLayerActiveUser);
    redraw();
    EXPECT_EQ(plane(10, 10), kRed);
}

// A selection of box: 0 (let through) inside, 255 (protected) elsewhere.
void select(LayerStack* stack, const ilTile& box)
{
    ilImage* mask = stack->GetSelectionMaskLayer()->GetImage();
    const std::uint8_t protectedValue = 255;
    // The mask's fill becomes 255, after which only the selected box has to be written.
    mask->setFill(ilPixel(ilUChar, 1, &protectedValue));
    fillBox(mask, box, 0u);
}

TEST_F(StackComposite, PaintingThroughASelectionShowsWhatTheLayerWillHold)
{
    struct Case { const char* name; float opacity; bool mask; bool somethingAbove; PSDBlendMode group; };
    const PSDBlendMode none = kPSDBlendNormal, passThrough = kPSDBlendPassThrough, multiply = kPSDBlendMultiply;
    const Case cases[] = {
        {"a layer at half opacity", 0.5f, false, true, none},
        {"an opaque layer", 1.0f, false, true, none},
        {"a layer with nothing above it", 0.5f, false, false, none},
        {"a mask layer", 1.0f, true, true, none},
        {"a layer in a pass-through group", 0.5f, false, true, passThrough},
        {"a layer in a Multiply group", 0.5f, false, true, multiply},
    };
    // Selected are x 60 to 179 and y 60 to 159, while the stroke covers 20 to 269 both ways. The
    // stroke passes the selection on all four sides, so all its edges show.
    const ilTile selected(60, 60, 0, 120, 100, 1);
    const ilTile painted(20, 20, 0, 250, 250, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        add(ilTile(0, 0, 0, kSize, kSize, 1), 0xff308050u);
        Layer* current = nullptr;
        if (c.mask) {
            // One channel makes this a mask layer, which is painted through the same painter as a
            // colour layer but shown as a tint.
            m_stack->AddLayer(colourImage(1).get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0,
                              0, false, nullptr, true);
            current = m_stack->GetCurrentLayerObject();
        } else if (c.group != none) {
            LayerGroup* holder = addGroup(c.group, 0.8f);
            add(ilTile(0, 150, 0, 300, 100, 1), kTeal, kPSDBlendNormal, 1.0f, holder->GetHandle());
            current = add(ilTile(0, 0, 0, 0, 0, 1), 0u, kPSDBlendNormal, c.opacity, holder->GetHandle());
            // Leaves the group, so the layer added next goes above it and not inside it.
            m_stack->SetCurrentLayer(m_stack->GetLayerCount(true), false, false, true);
        } else {
            current = add(ilTile(0, 0, 0, 0, 0, 1), 0u, kPSDBlendNormal, c.opacity);
        }
        // A small layer in the corner, clear of the stroke, whose only task is to put something
        // above the current layer.
        if (c.somethingAbove)
            add(ilTile(280, 280, 0, 20, 20, 1), kRed);
        select(m_stack, selected);
        // The selection's tint is left out, so that the layers alone show.
        m_stack->GetSelectionMaskLayer()->SetActive(false, kLayerActiveUser);
        makeCurrent(current);
        redraw();
        PaintOps* painter = m_stack->GetCurrentLayerPainter();
        // With a selection the painter is the masking one; a plain painter would write past the
        // selection and the rest of the test would mean nothing.
        ASSERT_TRUE(dynamic_cast<MaskingPaintOps*>(painter));

        painter->BeginOperation();
        // One and one-minus-source-alpha is source-over for premultiplied colours.
        painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
        std::uint32_t colour = c.mask ? 0xffffffffu : kBlue;
        painter->rect_fill(painted.x, painted.y, painted.nx, painted.ny, &colour, nullptr);
        // Updates the plane in the middle of the stroke without rebuilding, as a screen update
        // would between two dabs.
        redraw(painted, false);
        // Copied before EndOperation, which settles the layer's pixels and would leave nothing of
        // the stroke in progress to compare.
        std::vector<std::uint32_t> during(size_t(kSize) * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x)
                during[size_t(y) * kSize + size_t(x)] = plane(x, y);
        }
        painter->EndOperation();

        // Once closed, the layer holds the paint inside the selection only
        // and the canvas shows it as it showed while painting.
        EXPECT_EQ(pixelAt(current->GetImage(), 30, 30), 0u);
        redraw();
        for (int y = 0; y < kSize; y += 2) {
            for (int x = 0; x < kSize; x += 2) {
                // A tolerance of 1 is allowed, because during the stroke the mask is mixed in at
                // the update and afterwards in the layer, which may round differently.
                ASSERT_TRUE(pixelNear(during[size_t(y) * kSize + size_t(x)], plane(x, y), 1)) << x << ", " << y;
            }
        }
        if (!c.mask) {
            EXPECT_TRUE(matchesReference());
        }
    }
}

TEST_F(StackComposite, ANewCurrentLayerIsNotPaintedThroughThePreviousOnesMask)
{
    // A with a mask riding on it, then B with a Multiply layer above: the
    // above composite cannot be kept for B.
    Layer* first = add(ilTile(0, 0, 0, kSize, kSize, 1), kRed);
    // The single-channel layer is added while the first layer is current and acts as its painting
    // mask, as the assertion after makeCurrent(first) confirms.
    m_stack->AddLayer(colourImage(1).get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false,
                      nullptr, true);
    fillBox(m_stack->GetCurrentLayerObject()->GetImage(), ilTile(0, 0, 0, 50, 50, 1), 0xffu);
    Layer* second = add(ilTile(0, 0, 0, kSize, kSize, 1), kBlue);
    add(ilTile(0, 0, 0, 10, 10, 1), kTeal, kPSDBlendMultiply);
    makeCurrent(first);
    ASSERT_TRUE(m_stack->GetPaintingMaskImage());
    ASSERT_TRUE(dynamic_cast<MaskingPaintOps*>(m_stack->GetCurrentLayerPainter()));
    // Switching must drop the first layer's mask and painter even though the Multiply layer rules
    // out an above composite for the second. A painter left over would keep writing to the first
    // layer.
    makeCurrent(second);
    EXPECT_FALSE(m_stack->IsAboveCompositeUsable());
    EXPECT_FALSE(m_stack->GetPaintingMaskImage());
    PaintOps* painter = m_stack->GetCurrentLayerPainter();
    EXPECT_FALSE(dynamic_cast<MaskingPaintOps*>(painter));
    // Without a mask the painter works on the layer's own image, with no copy in between.
    EXPECT_EQ(painter->target_img(), second->GetImage());
}

TEST_F(StackComposite, AMaskAboveHidesBehindANormalLayerOrAVisibleSelection)
{
    struct Case { const char* name; bool layerBetween; bool selection; bool shown; };
    const Case cases[] = {
        {"directly above", false, false, true},
        {"a normal layer between", true, false, false},
        {"a visible selection", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        Layer* current = add(ilTile(0, 0, 0, kSize, kSize, 1), kWhite);
        // The layer between lies at (200, 200), far from the pixel read, so it hides the mask by
        // its place in the stack and not by covering it.
        if (c.layerBetween)
            add(ilTile(200, 200, 0, 10, 10, 1), kBlue);
        m_stack->AddLayer(colourImage(1).get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0,
                          false, nullptr, true);
        fillBox(m_stack->GetCurrentLayerObject()->GetImage(), ilTile(0, 0, 0, 50, 50, 1), 0xffu);
        if (c.selection)
            select(m_stack, ilTile(100, 100, 0, 20, 20, 1));
        makeCurrent(current);
        // Switched off only after the layer was made current, so the selection is still visible at
        // that moment but its own tint stays out of the pixel read below.
        m_stack->GetSelectionMaskLayer()->SetActive(false, kLayerActiveUser);
        redraw();
        const std::uint32_t red = ReferenceBlender::blendPixel(npc::eBlendNormal, 0x800000ffu, kWhite, 1.0f);
        // Where the mask shows, its white pixel appears as a half-covering red over the white
        // layer; where it is hidden, the layer stays pure white.
        EXPECT_TRUE(pixelNear(plane(10, 10), c.shown ? red : kWhite));
    }
}

TEST_F(StackComposite, TheBelowCompositeRestartsFromTheLongestUnchangedRun)
{
    std::vector<Layer*> below;
    // Seven strips below the current layer give two cached runs, one of the lowest three layers
    // and one of the lowest six. The seventh is blended on top of the longer run.
    for (int k = 0; k < 7; ++k)
        below.push_back(add(ilTile(10 * k, 0, 0, 20, 300, 1), 0x80402010u, kPSDBlendNormal, 0.9f));
    Layer* current = add(ilTile(0, 0, 0, 5, 5, 1), kBlue);
    makeCurrent(current);
    LayersBlendCache& cache = m_stack->GetBlendCache();
    ASSERT_EQ(cache.GetEntryCount(), 2);
    EXPECT_EQ(cache.GetEntry(0).layerIds.size(), 3);
    EXPECT_EQ(cache.GetEntry(1).layerIds.size(), 6);

    // A change nobody announces is not seen: the run of six is reused.
    fillBox(below[4]->GetImage(), ilTile(40, 100, 0, 20, 20, 1), kRed);
    redraw();
    EXPECT_FALSE(matchesReference());
    // Announced, every run holding the layer goes and the rest is redrawn.
    m_stack->NotifyLayerImageChanged(below[4], true);
    // The run of three survives, and the next rebuild starts from it, blends the layers above and
    // stores the run of six again.
    EXPECT_EQ(cache.GetEntryCount(), 1);
    redraw();
    EXPECT_TRUE(matchesReference());
    EXPECT_EQ(cache.GetEntryCount(), 2);
}

// A composite of many page rows is blended in bands on the workers.  It holds
// the bytes of the one blend of the whole box that a thread holding the image
// store's lock makes on its own, with layers whose pages straddle the bands
// (offsets off the page grid) and a last band shorter than a page row.
TEST_F(StackComposite, ACompositeBlendedInBandsHoldsTheBytesOfOneBlend)
{
    // With pages of 128 the height 700 makes five full rows and a rest of 60, so the last band is
    // shorter than the others.
    constexpr int kWide = 1000, kTall = 700;
    // The stack SetUp made is too small for bands, so it is dropped and a larger one put in its
    // place before any layer is added.
    PaintCore.ResetForTests();
    m_slot = PaintCore.AddLayerStack(FakeHost::viewerParms(kWide, kTall));
    ASSERT_NE(m_slot, -1);
    m_stack = PaintCore.GetLayerStack(m_slot);
    struct Step { PSDBlendMode mode; float opacity; int x, y; };
    const Step steps[] = {{kPSDBlendNormal, 1.0f, 0, 0},
                          {kPSDBlendMultiply, 1.0f, 37, 75},
                          {kPSDBlendScreen, 0.6f, -53, 131},
                          {kPSDBlendNormal, 0.9f, 90, -20}};
    // A fixed seed keeps the pixels the same from run to run, so a difference can be reproduced.
    std::mt19937 random(7);
    for (const Step& step : steps) {
        Layer* layer = add(ilTile(0, 0, 0, 0, 0, 1), 0, step.mode, step.opacity);
        std::vector<std::uint32_t> pixels(size_t(kWide) * kTall);
        for (std::uint32_t& pixel : pixels) {
            const std::uint32_t alpha = random() % 256, colour = random();
            // Each channel is taken modulo alpha + 1 and so cannot exceed alpha, which
            // premultiplied pixels need; alpha 0 gives an entirely clear pixel.
            pixel = alpha << 24;
            for (int shift = 0; shift < 24; shift += 8)
                pixel |= ((colour >> shift) % (alpha + 1)) << shift;
        }
        layer->GetImage()->setSubTile3D(0, 0, 0, kWide, kTall, 1, pixels.data(), 0, 0, 0, kWide, kTall, 1, nullptr);
        layer->SetOffset(float(step.x), float(step.y));
    }
    makeCurrent(add(ilTile(0, 0, 0, 5, 5, 1), kBlue));
    const auto below = [&]() {
        // Emptied before each build, otherwise the second one would take the runs the first had
        // cached and compare banded pixels with themselves.
        m_stack->GetBlendCache().Clear();
        m_stack->MakeBelow();
        std::vector<std::uint32_t> bytes(size_t(kWide) * kTall);
        // Without a composite the bytes stay zero, which the count further down turns into a
        // failure.
        if (ilSmartImage* image = m_stack->GetBelowCompositeImage())
            image->getSubTile3D(0, 0, 0, kWide, kTall, 1, bytes.data(), 0, 0, 0, kWide, kTall, 1, nullptr);
        return bytes;
    };
    const std::vector<std::uint32_t> banded = below();
    // Held to the end of the test. While this thread has the lock the second build is not shared
    // out to the workers and makes one blend of the whole box.
    SmartImageLock lock;
    const std::vector<std::uint32_t> whole = below();
    // Two empty results would also be equal, so at least one pixel must differ from 0.
    EXPECT_NE(std::count(whole.begin(), whole.end(), 0u), std::ptrdiff_t(whole.size()));
    EXPECT_TRUE(banded == whole);
}

TEST_F(StackComposite, AStackCopyFollowsItsOwnLayersInTheCache)
{
    for (int k = 0; k < 3; ++k)
        add(ilTile(10 * k, 0, 0, 20, 300, 1), 0x80402010u);
    Layer* current = add(ilTile(0, 0, 0, 5, 5, 1), kBlue);
    makeCurrent(current);
    ASSERT_EQ(m_stack->GetBlendCache().GetEntryCount(), 1);
    // The copy gets layers of its own with their own identifiers, so a cached run must be carried
    // over to those identifiers or it would match no layer of the copy.
    qo::Reference<LayerStack> copy(new LayerStack(m_stack));
    const LayersBlendCache& copied = copy->GetBlendCache();
    ASSERT_EQ(copied.GetEntryCount(), 1);
    int k = 0;
    // Walks the copy from the bottom, as a run lists its layers in that order.
    for (Layer* layer = copy->GetFirstLayer(); k < 3; layer = layer->GetNext(), ++k)
        EXPECT_EQ(copied.GetEntry(0).layerIds[k], static_cast<unsigned int>(layer->ResourceID()));
    // The images must be separate, or redrawing the run in one stack would change what the other
    // shows.
    EXPECT_NE(copied.GetEntry(0).image.get(), m_stack->GetBlendCache().GetEntry(0).image.get());
}

// A file is read into a stack of its own with a canvas of one pixel, and the
// document's stack then copies its layers, cache and all.  The composites the
// cache kept lie over the other canvas: served here they showed the bottom
// runs' pages without their layers and without the paper.
TEST_F(StackComposite, ACopyOfAStackOfAnotherCanvasComposesItsOwnBelow)
{
    const struct
    {
        const char* name;
        int side;
        int layers;
    } cases[] = {
        {"a canvas of one pixel, 4 layers", 1, 4},
        {"a canvas of one pixel, 9 layers", 1, 9},
        {"a smaller canvas, 7 layers", 120, 7},
        {"a larger canvas, 4 layers", 400, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        // A second stack with its own canvas stands in the place of the one a file is read into.
        const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(c.side, c.side));
        ASSERT_NE(other, -1);
        LayerStack* source = PaintCore.GetLayerStack(other);
        for (int k = 0; k < c.layers; ++k) {
            source->AddLayer(colourImage(4).get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0,
                             0, false, nullptr, true);
            // The strips start at y 40, so on a canvas of one pixel the cached runs contain no
            // part of them. That makes a wrongly reused run easy to see.
            fillBox(source->GetCurrentLayerObject()->GetImage(), ilTile(30 * k, 40, 0, 20, 100, 1), kTeal);
        }
        source->MakeBelow();
        ASSERT_GT(source->GetBlendCache().GetEntryCount(), 0);
        // Copies the source stack into the fixture's slot, whose canvas stays kSize by kSize.
        PaintCore.ReplicateLayerStack(m_slot, other);
        EXPECT_EQ(m_stack->GetBlendCache().GetEntryCount(), 0) << "each would hold a copy of its pages";
        redraw();
        EXPECT_TRUE(matchesReference());
        // A cache kept for this canvas serves it again.
        const int top = m_stack->GetLayerCount(true);
        // Makes the top two items current in turn, so composites are built for this canvas; the
        // cache must then fill up again and give the right picture.
        for (int current : {top - 1, top}) {
            m_stack->SetCurrentLayer(current, true, true, true);
            m_stack->EndUpdate();
        }
        redraw();
        EXPECT_TRUE(matchesReference());
        EXPECT_GT(m_stack->GetBlendCache().GetEntryCount(), 0);
    }
}

// A group that is not pass-through keeps its composite of its children, made
// over the canvas.  A file is read over one pixel and copied, a canvas grows:
// a composite made over another canvas lacks the children's pixels beyond
// it, and is made afresh.  Over the same canvas the composite is kept, at the
// change and at every update after: a pixel of the composite outside every
// canvas, which a recomposite clears, tells which.
TEST_F(StackComposite, AGroupComposedOverAnotherCanvasIsComposedAfresh)
{
    // A copy goes into a second stack that already has the target canvas. The two resizes change
    // the canvas of one stack and differ in the flag passed to NotifyImagePlaneResize.
    enum Change { kCopied, kResized, kResizedAndRedrawn };
    const struct
    {
        const char* name;
        Change change;
        int fromWidth, fromHeight, toWidth, toHeight;
        PSDBlendMode mode;
        float opacity;
    } cases[] = {
        {"Normal, copied from one pixel", kCopied, 1, 1, 24, 18, kPSDBlendNormal, 1.0f},
        {"Screen, copied from one pixel", kCopied, 1, 1, 24, 18, kPSDBlendScreen, 1.0f},
        {"Normal, one pixel given a larger canvas", kResized, 1, 1, 24, 18, kPSDBlendNormal, 1.0f},
        {"Screen, one pixel given a larger canvas", kResized, 1, 1, 24, 18, kPSDBlendScreen, 1.0f},
        {"Normal, one pixel given a larger canvas, redrawn", kResizedAndRedrawn, 1, 1, 24, 18, kPSDBlendNormal, 1.0f},
        {"Screen, one pixel given a larger canvas, redrawn", kResizedAndRedrawn, 1, 1, 24, 18, kPSDBlendScreen, 1.0f},
        {"Multiply at 0.08, copied from one pixel into 2 x 3", kCopied, 1, 1, 2, 3, kPSDBlendMultiply, 0.08f},
        {"Normal, copied over the same canvas", kCopied, 24, 18, 24, 18, kPSDBlendNormal, 1.0f},
        {"Multiply at 0.08, copied over the same canvas", kCopied, 2, 3, 2, 3, kPSDBlendMultiply, 0.08f},
        {"Screen, given the same canvas", kResized, 24, 18, 24, 18, kPSDBlendScreen, 1.0f},
        {"Normal, given the same canvas, redrawn", kResizedAndRedrawn, 24, 18, 24, 18, kPSDBlendNormal, 1.0f},
    };
    // The values index currentNames and the made array below, so the three orders must stay the
    // same.
    enum Current { kBottom, kInTheGroup, kTop };
    const char* const currentNames[] = {"the bottom layer current", "the group's layer current",
                                        "the top layer current"};
    // Pixel (30, 30) lies beyond the largest canvas here, 24 x 18, so it cannot change what is
    // shown. A recomposite of the group clears it, and a kept composite still holds it.
    const ilTile outside(30, 30, 0, 1, 1, 1);
    for (const auto& c : cases) {
        for (Current current : {kBottom, kInTheGroup, kTop}) {
            // Run with and without the blend cache, so that the group's own composite is what
            // decides the result in both.
            for (bool cacheEmptied : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << currentNames[current]
                                                << (cacheEmptied ? ", the cache emptied" : ""));
                PaintCore.ResetForTests();
                const bool copied = c.change == kCopied;
                // When copying, the fixture's stack has the target size from the start; when
                // resizing, it begins at the old size and is changed further down.
                m_slot = PaintCore.AddLayerStack(FakeHost::viewerParms(copied ? c.toWidth : c.fromWidth,
                                                                       copied ? c.toHeight : c.fromHeight));
                ASSERT_NE(m_slot, -1);
                m_stack = PaintCore.GetLayerStack(m_slot);
                const int other = copied ? PaintCore.AddLayerStack(FakeHost::viewerParms(c.fromWidth, c.fromHeight))
                                         : m_slot;
                ASSERT_NE(other, -1);
                LayerStack* source = PaintCore.GetLayerStack(other);

                // Every layer covers the larger canvas.
                const ilTile canvas(0, 0, 0, c.toWidth, c.toHeight, 1);
                Layer* bottom = addTo(source, canvas, 0xff204080u);
                LayerGroup* group = addGroupTo(source, c.mode, c.opacity);
                Layer* child = addTo(source, canvas, kTeal, kPSDBlendNormal, 1.0f, group->GetHandle());
                source->SetCurrentLayer(source->GetLayerCount(true), false, false, true);
                Layer* top = addTo(source, ilTile(0, 0, 0, 1, 1, 1), kBlue, kPSDBlendNormal, 0.5f);
                // In the order of the Current enum, which picks the layer to make current.
                Layer* const made[] = {bottom, child, top};
                source->SetCurrentLayer(source->GetIndexFromLayer(made[current], true), true, true, true);
                redrawOn(source, ilTile(0, 0, 0, c.fromWidth, c.fromHeight, 1));
                // Only a group that keeps a composite can have a stale one, so the case would
                // prove nothing if this one were blended straight into the stack.
                ASSERT_FALSE(group->IsFullRecomposite());
                // The marker goes into the group's composite after it was made and before the
                // canvas changes.
                fillBox(group->GetImage(), outside, kPoison);

                if (copied) {
                    PaintCore.ReplicateLayerStack(m_slot, other);
                } else {
                    // The new canvas size has to be in place before the stack is told of the
                    // resize.
                    m_stack->SetViewerParms(FakeHost::viewerParms(c.toWidth, c.toHeight));
                    m_stack->NotifyImagePlaneResize(c.change == kResizedAndRedrawn);
                    m_stack->EndUpdate();
                }
                if (cacheEmptied)
                    m_stack->GetBlendCache().Clear();
                // Looked up again in the shown stack, because after a copy the group pointer from
                // above still belongs to the source. The group is the second item from the bottom.
                LayerGroup* shown = LayerGroup::As_LayerGroup(m_stack->GetFirstLayer()->GetNext());
                ASSERT_TRUE(shown);
                redraw(canvas);
                EXPECT_TRUE(matchesReference(kWhite, c.toWidth, c.toHeight));
                const bool sameCanvas = c.fromWidth == c.toWidth && c.fromHeight == c.toHeight;
                // The marker must survive exactly when both canvases have the same size: gone
                // after 1 x 1 to 24 x 18, still there for 24 x 18 to 24 x 18.
                EXPECT_EQ(pixelAt(shown->GetImage(), outside.x, outside.y) == kPoison, sameCanvas)
                    << "a composite of the same canvas kept, one of another made afresh";

                // The marker is planted a second time because a fresh composite has cleared it.
                // The following redraw rebuilds below and above, and must still keep the group's
                // composite.
                fillBox(shown->GetImage(), outside, kPoison);
                redraw(canvas);
                EXPECT_EQ(pixelAt(shown->GetImage(), outside.x, outside.y), kPoison) << "kept at the next update";
                EXPECT_TRUE(matchesReference(kWhite, c.toWidth, c.toHeight));
            }
        }
    }
}

TEST_F(StackComposite, ANewBackgroundEmptiesTheCache)
{
    for (int k = 0; k < 3; ++k)
        add(ilTile(10 * k, 0, 0, 20, 300, 1), 0x80402010u);
    makeCurrent(add(ilTile(0, 0, 0, 5, 5, 1), kBlue));
    ASSERT_EQ(m_stack->GetBlendCache().GetEntryCount(), 1);
    // The below composite includes the background, so a run cached over white would still show
    // white through the translucent strips after the change to black.
    m_stack->SetBackgroundColor(PaintColor(0, 0, 0, 1), true, true);
    m_stack->EndUpdate();
    redraw();
    EXPECT_TRUE(matchesReference(0xff000000u));
}

TEST_F(StackComposite, PaintingTheStencilThroughASelectionHidesTheLayerAsItWill)
{
    add(ilTile(0, 0, 0, kSize, kSize, 1), kWhite);
    Layer* current = add(ilTile(0, 0, 0, kSize, kSize, 1), kRed, kPSDBlendNormal, 0.5f);
    add(ilTile(280, 280, 0, 20, 20, 1), kBlue);
    // Three points tell the cases apart: (75, 75) is painted and selected, (25, 25) is painted but
    // protected, and (120, 120) is selected but not painted.
    select(m_stack, ilTile(50, 50, 0, 100, 100, 1));
    m_stack->GetSelectionMaskLayer()->SetActive(false, kLayerActiveUser);
    makeCurrent(current);
    // Sends painting to the layer's stencil instead of its pixels, which the target check below
    // confirms.
    m_stack->TargetStencil(true);
    redraw();
    PaintOps* painter = m_stack->GetCurrentLayerPainter();
    ASSERT_TRUE(dynamic_cast<MaskingPaintOps*>(painter));
    ASSERT_EQ(painter->target_img(), current->GetStencil());

    painter->BeginOperation();
    // One and zero replaces the stencil's value with the source, so the 0 painted next hides the
    // layer outright and is not mixed with what was there.
    painter->blend_func(kBlendOne, kBlendZero);
    std::uint32_t hidden = 0;
    painter->rect_fill(0, 0, 100, 100, &hidden, nullptr);
    redraw(ilTile(0, 0, 0, 100, 100, 1), false);
    const std::uint32_t duringHidden = plane(75, 75), duringShown = plane(25, 25);
    painter->EndOperation();
    // Called after EndOperation, so the stroke is closed while the painter still works on the
    // stencil.
    m_stack->TargetStencil(false);
    redraw();
    EXPECT_EQ(duringHidden, kWhite);
    EXPECT_EQ(plane(75, 75), kWhite);
    // At (25, 25) and (120, 120) the red layer must keep its half opacity over white, both during
    // the stroke and after it.
    const std::uint32_t half = ReferenceBlender::blendPixel(npc::eBlendNormal, kRed, kWhite, 0.5f);
    EXPECT_TRUE(pixelNear(duringShown, half));
    EXPECT_TRUE(pixelNear(plane(25, 25), half));
    EXPECT_TRUE(pixelNear(plane(120, 120), half));
}

TEST_F(StackComposite, AVisibleSelectionTintsWhatItProtects)
{
    Layer* current = add(ilTile(0, 0, 0, kSize, kSize, 1), kWhite);
    select(m_stack, ilTile(100, 100, 0, 50, 50, 1));
    makeCurrent(current);
    redraw();
    ASSERT_TRUE(m_stack->IsSelectionVisible());
    // The selection's display colour at its display opacity 0.5.
    const PaintColor tint(0.7245f, 0.4274f, 0.396f, 1.0f);
    std::uint32_t shown = 0;
    const float channels[4] = {tint.r, tint.g, tint.b, tint.a};
    // Each channel is rounded to a byte, then scaled by the opacity byte 128: red 0.7245 gives
    // 185, and 185 * 128 / 255 rounds to 93. The result is a premultiplied pixel with alpha 128.
    for (int c = 0; c < 4; ++c)
        shown |= std::uint32_t(int(channels[c] * 255 + 0.5f) * 128 / 255.0 + 0.5) << (8 * c);
    EXPECT_TRUE(pixelNear(plane(20, 20), ReferenceBlender::blendPixel(npc::eBlendNormal, shown, kWhite, 1.0f)));
    EXPECT_EQ(plane(120, 120), kWhite);
}

TEST_F(StackComposite, AChangedStencilLayerStalesTheRunsOfItsOwner)
{
    for (int k = 0; k < 3; ++k)
        add(ilTile(10 * k, 0, 0, 20, 300, 1), 0x80402010u);
    m_stack->AddLayer(colourImage(1).get(), nullptr, false, true, false, false, ShapeType(0), -2, false, 0, 0, false,
                      nullptr, true);
    Layer* stencil = m_stack->GetCurrentLayerObject();
    ASSERT_TRUE(stencil->IsStencilLayer());
    // Covers the part of the third strip, x 20 to 39, that lies above y 40, so at full opacity the
    // stencil hides the strip there.
    fillBox(stencil->GetImage(), ilTile(0, 0, 0, 40, 40, 1), 0xffu);
    Layer* current = add(ilTile(0, 0, 0, 5, 5, 1), kBlue);
    makeCurrent(current);
    ASSERT_EQ(m_stack->GetBlendCache().GetEntryCount(), 1);
    // The run of three was made while the stencil hid the third layer
    // wholly; reused, it would hide it still.
    m_stack->SetLayerOpacity(m_stack->GetIndexFromLayer(stencil, true), 0.5f);
    m_stack->EndUpdate();
    // No rebuild is asked for, so the composite must already have been made anew by the opacity
    // change.
    redraw(ilTile(0, 0, 0, kSize, kSize, 1), false);
    // Half the stencil's cover leaves the third layer at 127/255 there.
    const std::uint32_t shown = ReferenceBlender::blendPixel(npc::eBlendNormal, 0x80402010u, kWhite, 1.0f);
    EXPECT_TRUE(pixelNear(plane(25, 10), ReferenceBlender::blendPixel(npc::eBlendNormal, 0x80402010u, shown,
                                                                       127.0f / 255.0f)));
}

// Random premultiplied pixels over box (a one-channel image gets random
// bytes, 0 and 255 among them often).
void paintRandom(ilImage* image, const ilTile& box, std::mt19937& rng)
{
    const size_t count = size_t(box.nx) * size_t(box.ny);
    if (image->getNumChans() == 1) {
        std::vector<std::uint8_t> bytes(count);
        for (std::uint8_t& b : bytes)
            b = std::uint8_t(rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256);
        image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                            nullptr);
        return;
    }
    std::vector<std::uint32_t> pixels(count);
    for (std::uint32_t& p : pixels) {
        // At least a quarter of the pixels are clear, and the colour channels are limited to alpha
        // to keep the pixels premultiplied.
        const std::uint32_t alpha = rng() % 4 == 0 ? 0 : rng() % 256;
        p = alpha << 24;
        for (int c = 0; c < 3; ++c)
            p |= (alpha ? std::uint32_t(rng() % (alpha + 1)) : 0u) << (8 * c);
    }
    image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
}

void blendOver(ilImage* output, PSDBlendMode mode, ilImage* input, float opacity, const ilPageTileManager& tiles)
{
    // Blends input over output with both origins at (0, 0), only inside the given tiles. Images,
    // opacity and mode are set before blend, which uses them all.
    std::shared_ptr<npc::GenericBlender> blender = CreateLayerBlender(mode);
    blender->setOutputImage(output, 0, 0);
    blender->setInputImage(input, 0, 0, false);
    blender->setOpacity(opacity);
    blender->blend(tiles);
}

// The first difference of the image plane from expected inside box.
::testing::AssertionResult sameBytes(ilImage* plane, ilImage* expected, const ilTile& box)
{
    for (int y = box.y; y < box.y + box.ny; ++y) {
        for (int x = box.x; x < box.x + box.nx; ++x) {
            // Compares for equality with no tolerance, because the tests here claim the same bytes
            // and not just the same look.
            if (pixelAt(plane, x, y) != pixelAt(expected, x, y))
                return ::testing::AssertionFailure() << "at " << x << ", " << y << ": " << hex(pixelAt(plane, x, y))
                                                     << ", expected " << hex(pixelAt(expected, x, y));
        }
    }
    return ::testing::AssertionSuccess();
}

// An update blends the layer's own image, the solid pages of the composites
// as their one colour and, through a selection, the masked tile without
// copying it again where nothing stencils it, the tiles the mask lets through
// whole in one walk: the bytes stay those of the earlier form, which blended
// the composites' pages, a copy-on-write view of the layer and a stencilled
// scratch copy of each masked tile, one tile at a time.
TEST_F(StackComposite, UpdatesGiveTheBytesOfBlendingViewsAndScratchCopies)
{
    struct Case
    {
        const char* name;
        float opacity;
        PSDBlendMode mode;
        bool stencil;
        bool solid;              // the layers below and above one colour each
        std::uint32_t above;     // the colour above; 0 for two bands of a colour
                                 // with clear pages between them
        ilTile letThrough{0, 0, 0, 0, 0, 1}; // where the painting mask is 0
    };
    // A page is 128 pixels square, so firstPage is one whole page and lets one tile of the update
    // skip the mask while the others still go through it.
    const ilTile firstPage(0, 0, 0, 128, 128, 1), everything(0, 0, 0, kSize, kSize, 1);
    const Case cases[] = {
        {"an opaque Normal layer", 1.0f, kPSDBlendNormal, false, false, 0},
        {"a layer at half opacity", 0.5f, kPSDBlendNormal, false, false, 0},
        {"a Multiply layer", 1.0f, kPSDBlendMultiply, false, false, 0},
        {"a layer with a stencil", 1.0f, kPSDBlendNormal, true, false, 0},
        {"solid layers below and above", 1.0f, kPSDBlendNormal, false, true, 0x60302418u},
        {"solid layers, clear pages between the bands above", 0.5f, kPSDBlendMultiply, false, true, 0u},
        {"a page the mask lets through whole", 1.0f, kPSDBlendNormal, false, false, 0, firstPage},
        {"a Multiply layer, a page let through", 1.0f, kPSDBlendMultiply, false, false, 0, firstPage},
        {"half opacity, a page let through", 0.5f, kPSDBlendScreen, false, false, 0, firstPage},
        {"a stencil, a page let through", 1.0f, kPSDBlendNormal, true, false, 0, firstPage},
        {"the mask lets all of the update through", 1.0f, kPSDBlendOverlay, false, false, 0, everything},
        {"an Overlay layer", 1.0f, kPSDBlendOverlay, false, false, 0},
        {"a Screen layer, a page let through", 1.0f, kPSDBlendScreen, false, false, 0, firstPage},
    };
    const ilTile whole(0, 0, 0, kSize, kSize, 1);
    // Crosses the page lines at 128 in both directions, so the update falls into four tiles, the
    // first of them from (20, 30) to (127, 127).
    const ilTile damaged(20, 30, 0, 230, 200, 1);
    // One generator runs through all the cases, so adding or reordering cases changes the pixels
    // of those that follow.
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        Layer* bottom = add(whole, 0xc0406080u);
        if (!c.solid)
            paintRandom(bottom->GetImage(), whole, rng);
        Layer* current = add(ilTile(0, 0, 0, 0, 0, 1), 0u, c.mode, c.opacity);
        paintRandom(current->GetImage(), ilTile(10, 10, 0, 260, 250, 1), rng);
        if (c.stencil)
            paintRandom(current->GetStencil(), ilTile(40, 0, 0, 150, 300, 1), rng);
        // With a solid colour above, the whole canvas is filled. Otherwise the box is empty and
        // the layer gets random pixels or the two bands below.
        Layer* top = add(c.solid && c.above ? whole : ilTile(0, 0, 0, 0, 0, 1), c.above);
        if (!c.solid)
            paintRandom(top->GetImage(), ilTile(100, 120, 0, 200, 90, 1), rng);
        if (c.solid && !c.above) {
            // The bands lie at y 0 to 19 and 280 to 299, in the first and third page rows, so the
            // pages from 128 to 255 remain clear.
            fillBox(top->GetImage(), ilTile(0, 0, 0, kSize, 20, 1), 0x80402010u);
            fillBox(top->GetImage(), ilTile(0, 280, 0, kSize, 20, 1), 0x80402010u);
        }
        // An empty box protects the whole canvas, and the random bytes then open parts of it
        // between (50, 60) and (239, 209).
        select(m_stack, ilTile(0, 0, 0, 0, 0, 1));
        paintRandom(m_stack->GetSelectionMaskLayer()->GetImage(), ilTile(50, 60, 0, 190, 150, 1), rng);
        m_stack->GetSelectionMaskLayer()->SetActive(false, kLayerActiveUser);
        makeCurrent(current);
        redraw();
        // The stencil is applied by hand further down from the stencil image alone, which would be
        // wrong if the layer had a combined stencil.
        ASSERT_FALSE(current->GetStencilComposite());
        ilPageTileManager tiles;
        tiles.appendTile(damaged);
        // Brings the page and tile lists into step after the append, before the blenders walk
        // them.
        tiles.forceSyncPagsAndTiles();
        if (c.solid) {
            // The tile of page (0, 128): solid in both composites.
            const ilTile tile(20, 128, 0, 108, 102, 1);
            // Makes sure the shortcut for solid pages is really taken; with mixed pages the case
            // would pass without testing it.
            ASSERT_TRUE(m_stack->GetBelowCompositeImage()->IsTileSolid(tile, true));
            ASSERT_TRUE(m_stack->GetAboveCompositeImage()->IsTileSolid(tile, true));
            EXPECT_EQ(pixelAt(m_stack->GetAboveCompositeImage(), 30, 150), c.above);
        }
        qo::Reference<ilVQMemoryImg> expected(new ilVQMemoryImg(ilSize(kSize, kSize, 1, 4), ilUChar, ilInterleaved));

        // Without a stroke: the view of the layer, stencilled when it has one.
        redraw(damaged, false);
        // The reference follows the stack's order: the composite below, then the layer with its
        // own mode and opacity, then the composite above as Normal.
        blendOver(expected.get(), kPSDBlendNormal, m_stack->GetBelowCompositeImage(), 1.0f, tiles);
        // Stencilling is done on a view and not on the layer's image, so the layer keeps its
        // pixels for the stroke that follows.
        qo::Reference<ilSmartImage> view(new ilSmartImage(current->GetImage(), 0, 0, 0, -1));
        if (c.stencil) {
            qo::Reference<PaintOps> stencilPainter(new PaintOps(view.get(), 1));
            // Spreads the stencil's single channel over all four, alpha included, so the blend
            // function below can use it as source alpha.
            const int channel0[4] = {0, 0, 0, 0};
            const ilConfig spread(ilUChar, ilInterleaved, 4, channel0, 0, ilSpaceOfImage, ilModelSameAsImage);
            // Zero and source alpha multiplies the view by the stencil: 255 keeps a pixel, 0
            // clears it, and colour and alpha shrink together.
            stencilPainter->blend_func(kBlendZero, kBlendSrcAlpha);
            stencilPainter->rect_copy(0, 0, kSize, kSize, current->GetStencil(), 0, 0, &spread, 1.0f, 1.0f);
        }
        blendOver(expected.get(), c.mode, view.get(), c.opacity, tiles);
        blendOver(expected.get(), kPSDBlendNormal, m_stack->GetAboveCompositeImage(), 1.0f, tiles);
        EXPECT_TRUE(sameBytes(m_stack->GetImagePlane(), expected.get(), damaged));

        // A stroke in progress through the selection: the saved pixels are
        // mixed back through the mask tile by tile.
        PaintOps* painter = m_stack->GetCurrentLayerPainter();
        MaskingPaintOps* masking = dynamic_cast<MaskingPaintOps*>(painter);
        ASSERT_TRUE(masking);
        const std::uint8_t lets = 0;
        const ilTile& g = c.letThrough;
        ASSERT_TRUE(m_stack->GetPaintingMaskImage());
        // Opens the mask over the chosen box directly in the painting mask, leaving the rest of
        // the random mask in place. For cases without such a box it is empty and nothing changes.
        m_stack->GetPaintingMaskImage()->fillTile3D(g.x, g.y, 0, g.nx, g.ny, 1, &lets, nullptr, nullptr);
        painter->BeginOperation();
        // Saves the pixels of the box, so it has to come before the random paint; later the mask
        // mixes the saved pixels back in.
        masking->PreMask(damaged);
        paintRandom(painter->target_img(), damaged, rng);
        // A tile let through whole shows the layer's own pixels.
        EXPECT_EQ(masking->GetMaskedTargetImg(damaged) == painter->target_img(), g == everything);
        // The part of the damage inside the first page, (20, 30) to (127, 127), lies wholly in
        // either opened box, so any opened box makes it skip the copy.
        EXPECT_EQ(masking->GetMaskedTargetImg(ilTile(damaged, firstPage)) == painter->target_img(),
                  !g.isEmpty());
        redraw(damaged, false);
        // The expected image still holds the first comparison's pixels; the composite below
        // contains the opaque background and so covers them.
        blendOver(expected.get(), kPSDBlendNormal, m_stack->GetBelowCompositeImage(), 1.0f, tiles);
        qo::Reference<ilSmartImage> scratch = colourImage(4);
        qo::Reference<PaintOps> scratchPainter(new PaintOps(scratch.get(), 1));
        for (const ilTile& tile : tiles.getTiles()) {
            // A copy of the tile, since ApplyStencil below takes a pointer and the blend at the
            // end needs the tile itself.
            ilTile local = tile;
            ilImage* masked = masking->GetMaskedTargetImg(local);
            // One and zero copies without mixing. It is set again for each tile because the same
            // painter is also handed to ApplyStencil.
            scratchPainter->blend_func(kBlendOne, kBlendZero);
            scratchPainter->rect_copy(local.x, local.y, local.nx, local.ny, masked, local.x, local.y, nullptr, 1.0f,
                                      1.0f);
            qo::Reference<ilSmartImage> scratchView(new ilSmartImage(scratch.get(), 0, 0, 0, -1));
            // The layer's opacity goes in here together with the stencil, which is why the blender
            // below gets no opacity of its own; setting it there too would apply it twice.
            current->ApplyStencil(&local, scratchPainter.get(), scratchView.get(), current->GetStencil(),
                                  current->GetCompositeOpacity(), false, false, current->GetMaskDisplayColor(), 1.0f);
            std::shared_ptr<npc::GenericBlender> blender = CreateLayerBlender(c.mode);
            blender->setOutputImage(expected.get(), 0, 0);
            blender->setInputImage(scratch.get(), 0, 0, false);
            blender->blend(tile);
        }
        blendOver(expected.get(), kPSDBlendNormal, m_stack->GetAboveCompositeImage(), 1.0f, tiles);
        EXPECT_TRUE(sameBytes(m_stack->GetImagePlane(), expected.get(), damaged));
        // Closes the stroke only after the comparison, because the painter's target and the saved
        // pixels are needed until then.
        painter->EndOperation();
    }
}

} // namespace
