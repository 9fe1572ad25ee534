// Final transforms, transform previews and their undo: what a layer holds
// after each, what the display is handed, and what undo gives back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BlenderFactory.h"
#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "FakeUndoCallback.h"
#include "GenericBlender.h"
#include "LayerDisplayContext.h"
#include "LayerPixelsSupport.h"
#include "PaintUndoList.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"
#include "StrokeParameters.h"
#include "ilSmartImage.h"

namespace {

// Transforms layers that hold plain coloured boxes and checks offsets, image bounds and single
// pixels against values worked out by hand. A final transform changes the layer's image and offset
// for good, while a preview runs from BeginProxy through ProxyXForm calls to EndProxy, which puts
// the saved images back. The undo tests build on the same fixture with three layers and compare
// fingerprints of the whole stack before a step, after it, after undo and after redo. The last
// tests cover the display images, their comparison and blending by cells. Undo records are flushed
// before the stack they belong to is reset or torn down.
const std::uint32_t kRed = 0xff2040c0u;
const std::uint32_t kTeal = 0xc0806000u;

// The fields are set first and the matrix is regenerated last, so that it agrees with them. The
// angle is in the unit the transform itself uses.
LayerStackTransform moveBy(float x, float y, float scaleX = 1, float scaleY = 1, float angle = 0)
{
    LayerStackTransform t;
    t.m_offsetX = x, t.m_offsetY = y, t.m_scaleX = scaleX, t.m_scaleY = scaleY, t.m_angle = angle;
    t.RegenMatrix();
    return t;
}

// The cast is unchecked, so the image passed in must really be an ilSmartImage.
ilTile boundsOf(ilImage* image)
{
    return static_cast<ilSmartImage*>(image)->getBounds();
}

// Every test starts with layer A, index 1, holding a 20 by 10 box at (40, 30) while the layer
// offset is still 0. The expected offsets in the tests are derived from these numbers.
class LayerTransforms : public StackTest
{
protected:
    void SetUp() override
    {
        StackTest::SetUp();
        a = add("A");
        fillBox(layer(a)->GetImage(), ilTile(40, 30, 0, 20, 10, 1), kRed);
    }

    void TearDown() override
    {
        // The records go first, while the stack they were made on still exists; the base class
        // then takes the stack down.
        undo.list().FlushUndoDatabase();
        StackTest::TearDown();
    }

    FakeUndoCallback undo;
    // Receives the redraw request of Undo and Redo, which the tests don't look at.
    bool redrawLater = false;
};

TEST_F(LayerTransforms, IdentityMovesTheContentToTheOriginAndKeepsItInPlace)
{
    Layer* l = layer(a);
    // Even a transform that moves nothing rebuilds the image: the box now starts at (0, 0) of the
    // image and its old position becomes the offset, 0 + 40 and 0 + 30, so it appears in the same
    // place.
    l->XForm(moveBy(0, 0), 1, 1);
    float ox = 0, oy = 0;
    l->GetOffset(ox, oy);
    EXPECT_EQ(ox, 40);
    EXPECT_EQ(oy, 30);
    EXPECT_EQ(boundsOf(l->GetImage()).x, 0);
    EXPECT_EQ(boundsOf(l->GetImage()).y, 0);
    EXPECT_EQ(pixelAt(l->GetImage(), 0, 0), kRed);
    EXPECT_EQ(pixelAt(l->GetImage(), 19, 9), kRed);
    // The box is 20 wide, so column 19 is its last and column 20 is already empty.
    EXPECT_EQ(pixelAt(l->GetImage(), 20, 9), 0u);
}

TEST_F(LayerTransforms, TranslationMovesTheOffsetByWholePixels)
{
    Layer* l = layer(a);
    l->XForm(moveBy(7, -3), 0, 0);
    float ox = 0, oy = 0;
    l->GetOffset(ox, oy);
    // The box began at (40, 30), so the offset becomes 40 + 7 = 47 and 30 - 3 = 27. Inside the
    // image the content still starts at the origin.
    EXPECT_EQ(ox, 47);
    EXPECT_EQ(oy, 27);
    EXPECT_EQ(pixelAt(l->GetImage(), 5, 5), kRed);
}

TEST_F(LayerTransforms, DeformOntoAQuadPlacesTheLayerAtTheQuadsBox)
{
    Layer* l = layer(a);
    Rect8f quad;
    // The corners run around the quad, down the left edge from 0 to 1 and back up the right edge
    // from 2 to 3. The fractional x values make the box round outwards.
    quad.x0 = 10.5f, quad.y0 = 5;
    quad.x1 = 10.5f, quad.y1 = 25;
    quad.x2 = 20.2f, quad.y2 = 25;
    quad.x3 = 20.2f, quad.y3 = 5;
    const qo::Reference<ilSmartImage> copy = l->getSmartImage(0);
    // The deformed image is first requested from a copy, so its size can be checked before Deform
    // changes the layer itself.
    const qo::Reference<ilSmartImage> deformed = l->getDeformedImage(copy.get(), quad, 0, 0, 1, 1);
    ASSERT_TRUE(deformed.get() != nullptr);
    // The box reaches from 10, the floor of 10.5, to 21, the ceiling of 20.2, which is 11 pixels.
    // Its height is 25 - 5 = 20.
    EXPECT_EQ(deformed->getBounds().nx, 11);
    EXPECT_EQ(deformed->getBounds().ny, 20);
    l->Deform(quad, 0, 0, 1, 1);
    float ox = 0, oy = 0;
    l->GetOffset(ox, oy);
    EXPECT_EQ(ox, 10);
    EXPECT_EQ(oy, 5);
    EXPECT_EQ(pixelAt(l->GetImage(), 5, 10), kRed);
}

// Bad numbers are refused (the layer unchanged) or clamped to a usable
// transform; none divides by zero or asks for a huge image.
TEST_F(LayerTransforms, BadTransformsAreRefusedOrClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // changes is true where the transform is clamped and still applied, and false where the layer
    // must stay exactly as it was.
    struct Case { const char* name; LayerStackTransform transform; bool changes; };
    const Case cases[] = {
        {"scale 0 is clamped", moveBy(0, 0, 0, 1), true},
        {"squish 0 is clamped", moveBy(0, 0, 1, 0), true},
        {"NaN scale is refused", moveBy(0, 0, nan, 1), false},
        {"NaN translation is refused", moveBy(nan, 0), false},
        {"infinite angle is refused", moveBy(0, 0, 1, 1, std::numeric_limits<float>::infinity()), false},
        {"1000x is beyond the canvas limits", moveBy(0, 0, 1000, 1000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a layer of its own, so an earlier transform cannot influence a later one.
        Layer* l = layer(add(c.name));
        fillBox(l->GetImage(), ilTile(40, 30, 0, 20, 10, 1), kRed);
        const std::string before = imageHash(l->GetImage());
        // At 1000 times the size the box would need 20000 by 10000 pixels; no image may come back.
        EXPECT_TRUE(l->GetXformImage(moveBy(0, 0, 1000, 1000), 1, 1).get() == nullptr);
        l->XForm(c.transform, 1, 1);
        float ox = 0, oy = 0;
        l->GetOffset(ox, oy);
        if (c.changes) {
            // Only one axis is scaled in these cases, and it shrinks, so neither side may exceed
            // the original 20 by 10.
            EXPECT_LE(boundsOf(l->GetImage()).nx, 20);
            EXPECT_LE(boundsOf(l->GetImage()).ny, 10);
        } else {
            EXPECT_EQ(imageHash(l->GetImage()), before);
            // A transform that was carried out would have moved the box position into the offset,
            // so 0 shows that the refusal came before any change.
            EXPECT_EQ(ox, 0);
            EXPECT_EQ(oy, 0);
        }
        // The same numbers then go through the preview path, which must stay within one block of
        // 256 pixels in width.
        l->BeginProxy(ProxyParameters::kScopeWorking, ProxyParameters::kImagesColour, false);
        l->ProxyXForm(c.transform, 1, 1, false);
        EXPECT_LE(boundsOf(l->GetImage()).nx, 256);
        // Placing a layer during a preview has to work back through the transform to the saved
        // offset. With a scale of 0 or NaN that must still give finite numbers.
        l->SetOffset(c.transform, 5, 5);
        float sx = 0, sy = 0;
        l->GetProxySavedOffset(sx, sy);
        EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
        l->EndProxy(false);
    }
}

TEST_F(LayerTransforms, XFormCopyUsesTheMipmapsOnlyForAnOpaqueSource)
{
    struct Case { const char* name; float opacity; bool fromMipmap; };
    // The two opacities lie on either side of the limit at which a source counts as opaque.
    const Case cases[] = {{"opacity 0.997", 0.997f, false}, {"opacity 0.998", 0.998f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* source = layer(add(c.name));
        fillBox(source->GetImage(), ilTile(0, 0, 0, 512, 512, 1), kRed);
        source->SetOpacity(c.opacity);
        source->BuildMipmapImages(true);
        // Without a mipmap level both cases would read the full-size pixels, and the second could
        // not show what it is meant to show.
        ASSERT_GT(source->GetMipmapImages().GetLevelCount(), 0);
        qo::Reference<Layer> copy = source->Replicate();
        // The replica alone changes: a result from the source's mipmap still
        // shows red, one from the replica's own pixels teal.
        fillBox(copy->GetImage(), ilTile(0, 0, 0, 512, 512, 1), kTeal);
        // Half size turns 512 pixels into 256, so the pixel tested at (100, 100) lies well inside
        // the result. The position {3, 4} becomes the offset, as pivot and content both start at
        // 0.
        ASSERT_TRUE(copy->XFormCopy(source, LayerPivot{0, 0, true}, moveBy(0, 0, 0.5f, 0.5f), {3, 4}, true));
        EXPECT_EQ(pixelAt(copy->GetImage(), 100, 100), c.fromMipmap ? kRed : kTeal);
        float ox = 0, oy = 0;
        copy->GetOffset(ox, oy);
        EXPECT_EQ(ox, 3);
        EXPECT_EQ(oy, 4);
    }
}

TEST_F(LayerTransforms, TheListFormReplicatesAndPlacesEachLayer)
{
    qo::Reference<Layer> first, last;
    // A null source yields false; the call below shows the normal outcome.
    EXPECT_FALSE(LayerGroup::XFormCopy(nullptr, LayerPivot(), moveBy(0, 0), {0, 0}, first, last, false, nullptr));
    ASSERT_TRUE(LayerGroup::XFormCopy(layer(a), LayerPivot(), moveBy(0, 0), {1, 2}, first, last, false, nullptr));
    ASSERT_TRUE(first.get() != nullptr);
    // The list has a single layer, so its replica is both the first and the last. It is a new
    // layer with its own handle.
    EXPECT_EQ(first.get(), last.get());
    EXPECT_NE(first->GetHandle(), layer(a)->GetHandle());
    float ox = 0, oy = 0;
    first->GetOffset(ox, oy);
    // The box position plus the requested position: 40 + 1 and 30 + 2.
    EXPECT_EQ(ox, 41);
    EXPECT_EQ(oy, 32);
}

TEST_F(LayerTransforms, APreviewRunsOnBlocksOf256AndEndingItPutsTheSavedImagesBack)
{
    Layer* l = layer(a);
    ilImage* saved = l->GetImage();
    const std::string savedHash = imageHash(saved);
    // The preview takes the current layer by its special index; A is the only layer, so that is A.
    int indices[] = {-2};
    ProxyParameters parameters;
    parameters.scope = ProxyParameters::kScopeWorking;
    m_stack->BeginProxy(parameters, 1, indices);
    EXPECT_TRUE(m_stack->InProxy());
    // The centre of the box, 40 + 20 / 2 and 30 + 10 / 2, so scaling and turning happen around the
    // middle.
    m_stack->SetCurrentLayerPivot(LayerPivot{50, 35, true}, -2);
    for (float scale : {1.0f, 1.7f, 0.3f}) {
        m_stack->ProxyXFormLayers(moveBy(3, 4, scale, scale, 30), 1, 1);
        const ilTile b = boundsOf(l->GetImage());
        // Position and size must be multiples of 256 at any scale. The remainder is 0 for negative
        // multiples as well, so bounds that begin left of or above the origin pass too.
        EXPECT_EQ(b.x % 256, 0) << scale;
        EXPECT_EQ(b.y % 256, 0) << scale;
        EXPECT_EQ(b.nx % 256, 0) << scale;
        EXPECT_EQ(b.ny % 256, 0) << scale;
        EXPECT_NE(l->GetImage(), saved);
    }
    // Reverting brings back the saved content but keeps the preview open, so it can be transformed
    // again.
    m_stack->RevertProxy();
    EXPECT_TRUE(m_stack->InProxy());
    EXPECT_EQ(imageHash(l->GetImage()), savedHash);
    // Moves the layer once more, so that EndProxy has a change to discard.
    m_stack->ProxyXFormLayers(moveBy(3, 4, 2, 2), 1, 1);
    m_stack->EndProxy();
    EXPECT_FALSE(m_stack->InProxy());
    // Compares pointers: the layer gets back the very image it had before, not an equal copy.
    EXPECT_EQ(l->GetImage(), saved);
    EXPECT_EQ(imageHash(saved), savedHash);
    float ox = 0, oy = 0;
    l->GetOffset(ox, oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
}

TEST_F(LayerTransforms, ATransformPreviewOnlyStoresTheDisplayTransform)
{
    void* second = add("second");
    Layer* l = layer(second);
    ilImage* saved = l->GetImage();
    int indices[] = {1, 2};
    // The scope is left at its default here. In that mode the preview stores its transform on each
    // listed layer for the display, and EndProxy sets it back to identity.
    ProxyParameters parameters;
    m_stack->BeginProxy(parameters, 2, indices);
    m_stack->ProxyXFormLayers(moveBy(5, 6, 2, 2), 1, 1);
    EXPECT_EQ(l->GetLayerProxyXform().m_scaleX, 2);
    EXPECT_EQ(layer(a)->GetLayerProxyXform().m_offsetX, 5);
    m_stack->EndProxy();
    EXPECT_EQ(l->GetLayerProxyXform().m_scaleX, 1);
    EXPECT_EQ(l->GetImage(), saved);
}

TEST_F(LayerTransforms, UnderAProxyTheSavedOffsetFollowsAMove)
{
    Layer* l = layer(a);
    l->SetPivot(LayerPivot{10, 10, true});
    l->BeginProxy(ProxyParameters::kScopeTransform, ProxyParameters::kImagesColour, false);
    // The offset given is where the transformed layer should appear, and the saved one is found by
    // undoing the scale around the pivot: 10 + (30 - 10) / 2 = 20 and 10 + (10 - 10) / 2 = 10.
    l->SetOffset(moveBy(0, 0, 2, 2), 30, 10);
    float sx = 0, sy = 0;
    l->GetProxySavedOffset(sx, sy);
    EXPECT_EQ(sx, 20);
    EXPECT_EQ(sy, 10);
    l->EndProxy(false);

    // A final transform of a layer in a preview transforms the saved images.
    l->BeginProxy(ProxyParameters::kScopeWorking, ProxyParameters::kImagesColour, false);
    // The preview enlarges the layer to three times its size. The final transform must start from
    // the saved box, so the result is 20 by 10 and not 60 by 30, and it closes the preview as
    // well.
    l->ProxyXForm(moveBy(0, 0, 3, 3), 1, 1, false);
    l->XForm(moveBy(0, 0), 1, 1);
    EXPECT_FALSE(l->InProxy());
    EXPECT_EQ(boundsOf(l->GetImage()).nx, 20);
    EXPECT_EQ(boundsOf(l->GetImage()).ny, 10);
}

TEST_F(LayerTransforms, AGroupMovesWholeWhenAllOrNoneOfItsChildrenAreListed)
{
    void* group = addGroup("G");
    layer(group)->SetLayerBlendMode(kPSDBlendNormal);
    void* first = add("first", -2, group);
    void* second = add("second", -2, group);
    LayerGroup* g = LayerGroup::As_LayerGroup(layer(group));
    // listed holds the children passed to the preview. An empty list counts as the whole group, a
    // partial one doesn't, and a pass-through group is not moved as one even when all its children
    // are listed.
    struct Case { const char* name; std::vector<void*> listed; bool passThrough; bool whole; };
    const Case cases[] = {
        {"all children", {first, second}, false, true},
        {"one child", {first}, false, false},
        {"none", {}, false, true},
        {"all children of a pass-through group", {first, second}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->SetLayerBlendMode(c.passThrough ? kPSDBlendPassThrough : kPSDBlendNormal);
        qo::vector<void*> handles;
        for (void* h : c.listed)
            handles.append(h);
        g->BeginProxyXForm(handles);
        EXPECT_EQ(g->IsWholeGroupProxy(), c.whole);
        g->EndProxyXForm();
        // Ending the preview clears the flag, so the next case begins without it.
        EXPECT_FALSE(g->IsWholeGroupProxy());
    }
}

// The proxy-ended signal goes out without a query signal, and with one only
// when a slot sets the flag.
struct SignalCounts
{
    int ended = 0;
    int endedCount = 0;
    int queries = 0;
};

// Counts the calls and keeps the layer count it was handed. It holds a reference, so the counts
// must outlive the signal it is attached to.
class EndedSlot : public qoRTB::Function2Args<int, int*>
{
public:
    explicit EndedSlot(SignalCounts& counts) : m_counts(counts) {}
    void call(int count, int*) override
    {
        ++m_counts.ended;
        m_counts.endedCount = count;
    }

private:
    SignalCounts& m_counts;
};

// Sets the flag or leaves it alone, but never writes false. The case without an answer therefore
// shows the value the flag had before the slots ran.
class QuerySlot : public qoRTB::Function3Args<bool&, int, int*>
{
public:
    QuerySlot(SignalCounts& counts, bool answer) : m_counts(counts), m_answer(answer) {}
    void call(bool& letThrough, int, int*) override
    {
        ++m_counts.queries;
        if (m_answer)
            letThrough = true;
    }

private:
    SignalCounts& m_counts;
    bool m_answer;
};

TEST_F(LayerTransforms, TheProxyEndedSignalRules)
{
    add("second");
    enum class Query { none, noSlots, leavesFalse, setsTrue };
    struct Case { const char* name; Query query; int ended; };
    const Case cases[] = {
        {"no query signal", Query::none, 1},
        {"a query signal without slots", Query::noSlots, 0},
        {"a slot that leaves the flag false", Query::leavesFalse, 0},
        {"a slot that sets the flag", Query::setsTrue, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the counts start at 0 for each case and last until EndProxy
        // has sent the signals.
        SignalCounts counts;
        ProxyParameters parameters;
        auto* ended = new ProxyParameters::EndedSignal;
        ended->addCallback(new EndedSlot(counts));
        parameters.proxyEnded = ended;
        if (c.query != Query::none) {
            auto* query = new ProxyParameters::EndQuerySignal;
            if (c.query != Query::noSlots)
                query->addCallback(new QuerySlot(counts, c.query == Query::setsTrue));
            parameters.proxyEndQuery = query;
        }
        int indices[] = {1, 2};
        PaintCore.BeginProxy(parameters, 2, indices, m_slot);
        // BeginProxy takes over both signals and clears the pointers, so the caller must neither
        // delete them nor use them again.
        EXPECT_EQ(parameters.proxyEnded, nullptr);
        EXPECT_EQ(parameters.proxyEndQuery, nullptr);
        PaintCore.EndProxy(m_slot);
        EXPECT_EQ(counts.ended, c.ended);
        if (c.ended) {
            // The slot receives the number of layers in the preview, here the two indices passed
            // in.
            EXPECT_EQ(counts.endedCount, 2);
        }
        EXPECT_FALSE(PaintCore.InProxy(m_slot));
    }
}

TEST_F(LayerTransforms, BeginProxyWithoutAStackDeletesTheSignals)
{
    ProxyParameters parameters;
    parameters.proxyEnded = new ProxyParameters::EndedSignal;
    parameters.proxyEndQuery = new ProxyParameters::EndQuerySignal;
    int indices[] = {1};
    // No stack has index 400, so no preview starts. The signals are taken over all the same, which
    // gives callers one ownership rule for both outcomes.
    PaintCore.BeginProxy(parameters, 1, indices, 400);
    EXPECT_EQ(parameters.proxyEnded, nullptr);
    EXPECT_EQ(parameters.proxyEndQuery, nullptr);
}

TEST_F(LayerTransforms, PivotAndBounds)
{
    void* second = add("second");
    fillBox(layer(second)->GetImage(), ilTile(20, 5, 0, 10, 10, 1), kTeal);
    // Clears the box of the fixture, so that the new one at the origin is all that A contributes
    // to the bounds.
    layer(a)->GetImage()->fillTile3D(0, 0, 0, 100, 80, 1, ilPixel(ilUChar, 4).getData(), nullptr, nullptr);
    fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, 10, 10, 1), kRed);
    m_stack->SetLayerStackOffset(10, 20);
    m_stack->SetCurrentLayerPivot(LayerPivot{100, 50, true}, 1);
    // The pivot is reported relative to the stack offset: 100 - 10 = 90 and 50 - 20 = 30.
    EXPECT_EQ(m_stack->GetProxyPivot().x, 90);
    EXPECT_EQ(m_stack->GetProxyPivot().y, 30);
    m_stack->SetLayerStackOffset(0, 0);
    int x = -1, y = -1, w = -1, h = -1;
    qo::vector<int> both;
    both.append(1);
    both.append(2);
    PaintCore.GetLayersBounds(x, y, w, h, both, true, m_slot, true);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // A covers 0 to 10 on both axes, the second layer 20 to 30 across and 5 to 15 down. Together
    // they reach 30 by 15; the empty part of the 100 by 80 area isn't counted.
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 15);
    PaintCore.GetLayerBounds(x, y, w, h, true, 1, 400, true);
    // With a stack index that names nothing the width comes back as 0, not as the 30 left from the
    // call before.
    EXPECT_EQ(w, 0);
}

// The frame buffer during a preview of a plain translation shows what the
// plain display shows once the same layers are moved for real.
TEST_F(LayerTransforms, APreviewedTranslationShowsAsTheMovedLayers)
{
    enum class Tree { flat, group, passThrough };
    // proxied lists the layers to move, and current may lie outside it. The pan and zoom describe
    // the view; with panLate the view changes after the preview has been drawn once.
    struct Case { const char* name; Tree tree; std::vector<int> proxied; int current; float panX, panY; float zoom = 1; bool panLate = false; };
    // Flat: A 1, mover 2, top 3.  With a group: A 1, mover 2, sibling 3, G 4,
    // top 5.
    const Case cases[] = {
        {"the current layer", Tree::flat, {3}, 3, 0, 0},
        {"a layer below the current one", Tree::flat, {2}, 3, 0, 0},
        {"two layers around the current one", Tree::flat, {1, 3}, 2, 0, 0},
        {"a panned view", Tree::flat, {2}, 2, -12, 9},
        {"a view zoomed in", Tree::flat, {2}, 3, 20, 16, 2},
        {"a view panned during the preview", Tree::flat, {3}, 3, -12, 9, 1, true},
        {"a whole group", Tree::group, {2, 3}, 3, 0, 0},
        {"one child of a group", Tree::group, {2}, 2, 0, 0},
        {"one child of a pass-through group", Tree::passThrough, {2}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records of the previous case are dropped before the reset removes the stack they
        // refer to.
        undo.list().FlushUndoDatabase();
        PaintCore.ResetForTests();
        StackTest::SetUp();
        a = add("A");
        fillBox(layer(a)->GetImage(), ilTile(40, 30, 0, 20, 10, 1), kRed);
        void* group = c.tree == Tree::flat ? nullptr : addGroup("G");
        if (group && c.tree == Tree::group)
            layer(group)->SetLayerBlendMode(kPSDBlendNormal);
        void* mover = add("mover", -2, group);
        fillBox(layer(mover)->GetImage(), ilTile(10, 10, 0, 30, 20, 1), kTeal);
        if (group) {
            void* sibling = add("sibling", -2, group);
            fillBox(layer(sibling)->GetImage(), ilTile(20, 40, 0, 10, 10, 1), 0xff00ff00u);
        }
        // With a group, index 4 is G itself, so the layer goes above the group and not into it.
        void* top = add("top", group ? 4 : -2);
        fillBox(layer(top)->GetImage(), ilTile(50, 20, 0, 30, 30, 1), 0x80004080u);
        // Half opacity lets the layers below show through, so a wrong stacking order or a layer
        // blended twice would change the pixels.
        layer(top)->SetOpacity(0.5f);
        m_stack->SetCurrentLayer(c.current, false, true, true);
        LayerStackTransform view;
        view.m_offsetX = c.panX;
        view.m_offsetY = c.panY;
        view.m_scaleX = view.m_scaleY = c.zoom;
        view.RegenMatrix();
        if (!c.panLate)
            m_stack->SetTransform(view);

        std::vector<unsigned int> pixels(100 * 80, 0u);
        // The stack draws straight into the vector's memory, so the vector must not be reallocated
        // until the buffer is detached at the end of the loop.
        m_stack->SetVirtualFrameBuffer(pixels.data(), 100, 80);
        m_stack->RedrawEntireCanvas(true, true);
        m_stack->GetUpdateImage(true);
        m_stack->EndUpdate();
        // A copy of the picture before any move, used below to prove that the preview draws
        // something different.
        const std::vector<unsigned int> unmoved = pixels;

        ProxyParameters parameters;
        std::vector<int> indices = c.proxied;
        PaintCore.BeginProxy(parameters, int(indices.size()), indices.data(), m_slot);
        PaintCore.ProxyXFormLayers(moveBy(7, 5), 0, 0, m_slot);
        if (c.panLate) {
            // The preview is drawn once with the old view. Then the view changes and the whole
            // canvas is marked damaged, so the next update has to redraw the preview in its new
            // place.
            ASSERT_TRUE(m_stack->GetUpdateImage(true) != nullptr);
            m_stack->SetTransform(view);
            m_stack->DamageRegion(*m_stack->GetSize());
        }
        ASSERT_TRUE(m_stack->GetUpdateImage(true) != nullptr);
        const std::vector<unsigned int> preview = pixels;
        // When the view changes as well, the pixels differ for that reason alone, and the
        // comparison would prove nothing.
        if (!c.panLate) {
            EXPECT_NE(preview, unmoved) << "the preview shows the layers moved";
        }
        m_stack->EndUpdate();

        // The preview must be ended first: it puts the layers back, and the real move by the same
        // (7, 5) then starts from the original positions.
        PaintCore.EndProxy(m_slot);
        PaintCore.XFormImageLayers(moveBy(7, 5), int(indices.size()), indices.data(), 0, 0, m_slot, true);
        m_stack->RedrawEntireCanvas(true, true);
        // Wiped so that pixels left by the preview cannot pass for ones drawn by the plain
        // display. The fill keeps the vector's memory, which the stack still points to.
        std::fill(pixels.begin(), pixels.end(), 0u);
        m_stack->GetUpdateImage(true);
        // Only the canvas is compared: the plain display leaves the rest of
        // the frame buffer alone.
        int differing = 0, firstX = -1, firstY = -1;
        for (int fy = 0; fy < 80; ++fy) {
            for (int fx = 0; fx < 100; ++fx) {
                // Maps a frame buffer pixel back to the canvas. With pan 20 and zoom 2, column 0
                // is canvas x 10; with pan -12, columns 0 to 11 fall left of the canvas and are
                // skipped.
                const float cx = (float(fx) + c.panX) / c.zoom, cy = (float(fy) + c.panY) / c.zoom;
                const size_t i = size_t(fy * 100 + fx);
                if (cx < 0 || cy < 0 || cx >= 100 || cy >= 80 || pixels[i] == preview[i])
                    continue;
                if (differing++ == 0)
                    firstX = fx, firstY = fy;
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
        m_stack->EndUpdate();
        // Detached before the vector goes out of scope at the end of the case.
        m_stack->SetVirtualFrameBuffer(nullptr, 0, 0);
    }
}

// ---- undo -----------------------------------------------------------------------

class TransformUndo : public LayerTransforms
{
protected:
    // Adds a 30 by 20 box at (10, 10) as layer 2 and a 10 by 40 box at (50, 5) as layer 3, then
    // empties the undo list so that a test counts only its own records. Brush and stroke are set
    // up for the tests that paint; equal minimum and maximum values keep radius and opacity from
    // varying.
    void SetUp() override
    {
        LayerTransforms::SetUp();
        PaintCore.InitPaintManager();
        second = add("second");
        fillBox(layer(second)->GetImage(), ilTile(10, 10, 0, 30, 20, 1), kTeal);
        third = add("third");
        fillBox(layer(third)->GetImage(), ilTile(50, 5, 0, 10, 40, 1), kRed);
        undo.list().FlushUndoDatabase();
        BrushParameters brush;
        brush.color = PaintColor(0, 0, 1, 1);
        brush.hardness = 1;
        brush.minRadius = brush.maxRadius = 3;
        brush.minOpacity = brush.maxOpacity = 1;
        PaintCore.SetBrushParameters(brush, true);
        StrokeParameters stroke;
        stroke.interpolationType = StrokeParameters::eInterpolateStraight;
        PaintCore.SetStrokeParameters(stroke);
    }

    // Fetches the stack anew on each call, so it stays correct after a test has reset PaintCore.
    StackFingerprint fingerprint() { return fingerprintOf(*PaintCore.GetLayerStack(m_slot)); }

    void* second = nullptr;
    void* third = nullptr;
};

TEST_F(TransformUndo, XFormImageLayersOfThreeLayersIsOneStepThatRestoresAll)
{
    const StackFingerprint before = fingerprint();
    int indices[] = {1, 2, 3};
    PaintCore.SetCurrentLayerPivot(LayerPivot{50, 40, true}, -2, m_slot);
    PaintCore.XFormImageLayers(moveBy(4, 2, 0.5f, 0.5f, 0), 3, indices, 1, 1, m_slot, true);
    const StackFingerprint after = fingerprint();
    EXPECT_NE(after, before);
    // Three layers are transformed but one record is left, so a single undo must bring all of them
    // back.
    ASSERT_EQ(undo.list().GetRecordCount(), 1);
    const PntUndoOper* record = undo.list().GetRecord(0);
    // A record carries several IDs, and the last one names its own kind.
    EXPECT_STREQ(record->ID(record->IDCount() - 1), "ZuzLayerTrans");
    for (void* h : {a, second, third}) {
        float ox = 0, oy = 0;
        layer(h)->GetOffset(ox, oy);
        EXPECT_NE(ox, 0) << "every listed layer moved";
    }
    const unsigned int id = undo.lastID();
    // Undo must give exactly the state before the transform and redo exactly the one after it; the
    // fingerprints cover the whole stack, not just the listed layers.
    EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
    EXPECT_EQ(fingerprint(), before) << "undo";
    EXPECT_TRUE(undo.list().Redo(id, &redrawLater));
    EXPECT_EQ(fingerprint(), after) << "redo";
}

// A stroke begun during a transform preview first commits the previewed
// transform as a step of its own, then the stroke is a second one.
TEST_F(TransformUndo, AStrokeDuringAPreviewKeepsTheTransform)
{
    const StackFingerprint before = fingerprint();
    int indices[] = {2, 3};
    ProxyParameters parameters;
    PaintCore.BeginProxy(parameters, 2, indices, m_slot);
    PaintCore.SetCurrentLayerPivot(LayerPivot{40, 30, true}, -2, m_slot);
    PaintCore.ProxyXFormLayers(moveBy(15, 7), 1, 1, m_slot);

    PaintCore.BeginOperation();
    // Beginning the stroke is what commits the preview, so the check below comes before any point
    // has been added.
    PaintCore.BeginBrushStroke();
    EXPECT_FALSE(PaintCore.InProxy(m_slot));
    float sx = 80.5f, sy = 60.5f;
    // Stroke points are given in screen coordinates, so the layer position is converted first. It
    // is done after the commit, when the layers have their final offsets.
    PaintCore.CurrentLayerToScreenCoords(sx, sy, -2, -2);
    PaintCore.AddStrokePoint(npc::DrawStampParams{sx, sy, 3, 1, 1, 0, 1, 1}, false, false);
    PaintCore.EndBrushStroke();
    PaintCore.EndOperation(true);
    const StackFingerprint after = fingerprint();

    ASSERT_EQ(undo.ids().size(), 2u);
    ASSERT_EQ(undo.list().GetRecordCount(), 2);
    const PntUndoOper* first = undo.list().GetRecord(0);
    const PntUndoOper* last = undo.list().GetRecord(1);
    EXPECT_STREQ(first->ID(first->IDCount() - 1), "ZuzLayerTrans");
    EXPECT_STREQ(last->ID(last->IDCount() - 1), "ZuzStroke");
    // The stroke is the newer step and is undone first; the transform below it must survive.
    EXPECT_TRUE(undo.list().Undo(undo.ids()[1], &redrawLater));
    EXPECT_NE(fingerprint(), before);
    for (void* h : {second, third}) {
        float ox = 0, oy = 0;
        layer(h)->GetOffset(ox, oy);
        // The boxes began at (10, 10) and (50, 5) and moved by (15, 7), which gives (25, 17) and
        // (65, 12). A pure translation doesn't depend on the pivot.
        EXPECT_EQ(ox, h == second ? 25 : 65) << "undoing the stroke keeps the transform";
        EXPECT_EQ(oy, h == second ? 17 : 12);
    }
    EXPECT_TRUE(undo.list().Undo(undo.ids()[0], &redrawLater));
    EXPECT_EQ(fingerprint(), before) << "undoing the transform";
    // Redo runs in the order in which the steps were made, transform before stroke.
    EXPECT_TRUE(undo.list().Redo(undo.ids()[0], &redrawLater));
    EXPECT_TRUE(undo.list().Redo(undo.ids()[1], &redrawLater));
    EXPECT_EQ(fingerprint(), after) << "redo";
}

// The transform entries of the paint manager and the records they leave; the
// records, undone from the last, give back the stack as it was.
TEST_F(TransformUndo, TheEntriesLeaveTheirRecords)
{
    using Names = std::vector<std::string>;
    // records lists the last ID of each expected record, oldest first, and changes tells whether
    // the stack differs once run has finished.
    struct Row { const char* name; std::function<void()> run; Names records; bool changes; };
    int two[] = {2, 3};
    // Opens a preview of layers 2 and 3 and leaves it open; the row that calls it has to bring
    // about its end.
    const auto preview = [&] {
        ProxyParameters parameters;
        PaintCore.BeginProxy(parameters, 2, two, m_slot);
        PaintCore.ProxyXFormLayers(moveBy(9, -4, 1.5f, 0.5f, 20), 1, 1, m_slot);
    };
    // Discarding a preview leaves no record, while an entry that edits the stack during one
    // commits the transform as a record of its own ahead of the entry's record. A clear is
    // recorded as a stroke.
    const Row rows[] = {
        {"a preview ended", [&] { preview(); PaintCore.EndProxy(m_slot); }, {}, false},
        {"a preview reverted, then ended", [&] { preview(); PaintCore.RevertProxy(m_slot); PaintCore.EndProxy(m_slot); },
         {}, false},
        {"the final transform", [&] { PaintCore.XFormImageLayers(moveBy(3, 3, 2, 2, 45), 2, two, 1, 1, m_slot, true); },
         {"ZuzLayerTrans"}, true},
        {"the final transform during a preview",
         [&] { preview(); PaintCore.XFormImageLayers(moveBy(9, -4), 2, two, 1, 1, m_slot, true); PaintCore.EndProxy(m_slot); },
         {"ZuzLayerTrans"}, true},
        {"a clear during a preview", [&] { preview(); PaintCore.ClearCurrentLayer(m_slot); },
         {"ZuzLayerTrans", "ZuzStroke"}, true},
        {"a stack record during a preview", [&] { preview(); PaintCore.AddUndoLayerStack(m_slot, true); },
         {"ZuzLayerTrans", "ZuzLayerStack"}, true},
        {"moving the current layer", [&] {
             // Changes the stack without leaving a record, so this row ends before the undo part.
             PaintCore.SetCurrentLayerOffset(moveBy(0, 0), 5, 6, -2, m_slot, true, false);
         }, {}, true},
        {"the pivot", [&] { PaintCore.SetCurrentLayerPivot(LayerPivot{3, 4, true}, 2, m_slot); }, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        undo.list().FlushUndoDatabase();
        PaintCore.ResetForTests();
        // The overridden SetUp runs in full, so each row gets three new layers and an empty undo
        // list.
        SetUp();
        const StackFingerprint before = fingerprint();
        row.run();
        // Holds for all rows: whatever the entry did, no preview may remain open.
        EXPECT_FALSE(PaintCore.InProxy(m_slot));
        const StackFingerprint after = fingerprint();
        EXPECT_EQ(after != before, row.changes);
        ASSERT_EQ(undo.list().GetRecordCount(), int(row.records.size()));
        for (int i = 0; i < undo.list().GetRecordCount(); ++i) {
            const PntUndoOper* record = undo.list().GetRecord(i);
            EXPECT_EQ(std::string(record->ID(record->IDCount() - 1)), row.records[size_t(i)]);
        }
        if (row.records.empty())
            continue;
        // Takes the ids from the end of the list, as many as there are records, so that ids noted
        // earlier are left out.
        const std::vector<unsigned int> ids(undo.ids().end() - long(row.records.size()), undo.ids().end());
        // Newest first. The test comes before the decrement, so the unsigned index stops at 0
        // without wrapping around.
        for (size_t i = ids.size(); i-- > 0;)
            EXPECT_TRUE(undo.list().Undo(ids[i], &redrawLater));
        EXPECT_EQ(fingerprint(), before) << "undo";
        for (unsigned int id : ids)
            EXPECT_TRUE(undo.list().Redo(id, &redrawLater));
        EXPECT_EQ(fingerprint(), after) << "redo";
    }
}

TEST_F(TransformUndo, EndingAPreviewDiscardsItWithoutARecord)
{
    const StackFingerprint before = fingerprint();
    int indices[] = {2};
    ProxyParameters parameters;
    PaintCore.BeginProxy(parameters, 1, indices, m_slot);
    PaintCore.ProxyXFormLayers(moveBy(15, 7), 1, 1, m_slot);
    // Only the preview is ended here and nothing commits it, so the stack must match its earlier
    // fingerprint and the undo list stay empty.
    PaintCore.EndProxy(m_slot);
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(undo.list().GetRecordCount(), 0);
}

// ---- display images -----------------------------------------------------------

TEST_F(LayerTransforms, EqualContextsGiveTheSameDisplayImage)
{
    Layer* l = layer(a);
    LayerDisplayContext context;
    m_stack->GetLayerStackOffset(context.stackOffset.x, context.stackOffset.y);
    context.frameBufferTile = ilTile(0, 0, 0, 100, 80, 1);
    context.visibleTile = ilTile(0, 0, 0, 100, 80, 1);
    Layer::FloatPoint p1, p2, p3;
    const qo::Reference<ilZUZImage> first = l->GetProxyUpdateImage(context, p1, nullptr);
    ASSERT_TRUE(first.get() != nullptr);
    const qo::Reference<ilZUZImage> again = l->GetProxyUpdateImage(context, p2, nullptr);
    // The same object must come back, not one with equal pixels: while the context is unchanged
    // the layer reuses its display image and reports the same position.
    EXPECT_EQ(again.get(), first.get());
    EXPECT_EQ(p2, p1);
    // A shift of the visible offset by one pixel is enough to make the stored image unusable.
    context.visibleOffset.x += 1;
    const qo::Reference<ilZUZImage> moved = l->GetProxyUpdateImage(context, p3, nullptr);
    EXPECT_NE(moved.get(), first.get());
}

TEST(LayerDisplayImageInfo, BoundariesOfOtherLengthOrNoNumbersAreUnequal)
{
    LayerDisplayImageInfo a, b;
    EXPECT_TRUE(a == b);
    b.clippingBoundary.append(Layer::FloatPoint(1, 2));
    EXPECT_FALSE(a == b);
    a.clippingBoundary.append(Layer::FloatPoint(1, 2));
    EXPECT_TRUE(a == b);
    // NaN is unequal to itself, so two infos with it in the same field never match, and an image
    // stored under such values would not be reused.
    a.visibleOffset.x = b.visibleOffset.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(a == b);
}

TEST(BlendProxyImage, TheTileFlagsChooseTheCells)
{
    // flags has one entry per cell, and the two numbers tell whether the pixels at (0, 0) and
    // (200, 200) are expected to be blended. The second point lies outside the first cell.
    struct Case { const char* name; std::vector<bool> flags; Layer::IntPoint at; int blendedAt00; int blendedAt200; };
    const Case cases[] = {
        {"all flags false", {false, false, false, false}, {0, 0}, 0, 0},
        {"no flags: all", {}, {0, 0}, 1, 1},
        {"first cell only", {true, false, false, false}, {0, 0}, 1, 0},
        {"a negative position is clipped", {true, true, true, true}, {-10, -10}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilSmartImage> output = colourImage(4);
        // The output starts out empty, so a pixel that equals kRed afterwards can only have come
        // from the blend.
        output->fillTile3D(0, 0, 0, 256, 256, 1, ilPixel(ilUChar, 4).getData(), nullptr, nullptr);
        qo::Reference<ilSmartImage> image = colourImage(4);
        fillBox(image.get(), ilTile(0, 0, 0, 256, 256, 1), kRed);
        std::shared_ptr<npc::GenericBlender> blender = npc::createGenericBlender(npc::eBlendNormal);
        blender->setOutputImage(output.get(), 0, 0);
        qo::vector<bool> flags;
        for (bool f : c.flags)
            flags.append(f);
        // The flags are passed by pointer even when the list is empty, and an empty list selects
        // all cells. At (-10, -10) the output origin takes image pixel (10, 10), and the part that
        // falls outside is cut off.
        LayerGroup::BlendProxyImage(blender, {256, 256}, c.at, image.get(), &flags);
        EXPECT_EQ(pixelAt(output.get(), 0, 0) == kRed, bool(c.blendedAt00));
        EXPECT_EQ(pixelAt(output.get(), 200, 200) == kRed, bool(c.blendedAt200));
        EXPECT_LE(boundsOf(output.get()).x, 0);
    }
}

} // namespace
