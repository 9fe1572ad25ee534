/*
 * Runs warps on the layers of a headless paint engine and compares pixel hashes, layer indices and
 * undo steps before, during and after them. A test typically adds patterned layers, calls start,
 * draws with drag or doWarp, and ends with commitTxn or rollbackTxn; undo recording is off from
 * start to that end. Layers are kept as handles and turned into indices at the moment of use,
 * because a temporary layer shifts the indices above it. For a warp of a selection, select first
 * prepares the lifted pixels and the mask that start hands to the engine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "FakeUndoCallback.h"
#include "HeadlessEngine.h"
#include "LayerStack.h"
#include "PSDBlendMode.h"
#include "PaintManager.h"
#include "StackFingerprint.h"
#include "WarpEngine.h"
#include "ilSmartImage.h"

namespace {

using qoLinear::PointFlt;

// The canvas size. The tiles below lie within it, and a full-canvas layer serves as a neighbour on
// which a stray write would show.
constexpr int kWidth = 96, kHeight = 64;

// Opaque pixels that differ from their neighbours, so that a moved or lost
// pixel changes the hash.
qo::Reference<ilSmartImage> patterned(const ilTile& box, uint32_t seed)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullPixel));
    std::vector<uint32_t> pixels(size_t(box.nx) * box.ny);
    for (size_t k = 0; k < pixels.size(); ++k) {
        // The multiplier is odd and the product is cut to 32 bits, so consecutive k give different
        // values. The shift keeps the upper 24 bits for the colour bytes. With seed 1, k = 0 gives
        // 0x9e3779b1 and so the pixel 0xff9e3779.
        const uint32_t hash = uint32_t((k + seed) * 2654435761u);
        pixels[k] = 0xff000000u | (hash >> 8);
    }
    // The buffer is described with the same origin and size as the target, so its first pixel
    // lands on (box.x, box.y).
    image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
    return image;
}

ilSmartImage* imageOf(void* handle)
{
    // The offsets are required outputs that no test needs. The image is looked up on each call
    // instead of being kept, so a hash taken after a commit or an undo reads what the layer holds
    // then.
    int x = 0, y = 0;
    return PaintCore.GetRawLayerImage(x, y, handle, -2);
}

std::string hashOf(void* handle)
{
    return imageHash(imageOf(handle));
}

uint32_t pixelOf(void* handle, int x, int y)
{
    uint32_t pixel = 0;
    imageOf(handle)->getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

int indexOf(void* handle)
{
    // Starts at -1 so that a handle that finds no layer can be told from index 0; the cancel test
    // relies on this to see that its layers still exist.
    int index = -1, stack = -1;
    PaintCore.GetLayerFromHandle(handle, index, stack);
    return index;
}

// Moves the tile's rectangle by dx and its y1 edge by a further skew. For the tile (20, 10) of 40
// x 30 with dx 7 and skew 5, the y0 edge runs from (27, 10) to (67, 10) and the y1 edge from (32,
// 40) to (72, 40). The points go in as left top, left bottom, right bottom, right top, where "top"
// is the larger y.
void setQuad(WarpEngine& warp, const ilTile& t, float dx, float skew)
{
    const float x0 = float(t.x) + dx, y0 = float(t.y), x1 = float(t.x + t.nx) + dx, y1 = float(t.y + t.ny);
    warp.setBoundaryPoints(PointFlt(x0 + skew, y1, 0.0f), PointFlt(x0, y0, 0.0f), PointFlt(x1, y0, 0.0f),
                           PointFlt(x1 + skew, y1, 0.0f));
}

// A warp as the manipulator drives it: started on the layers (or the
// selection), the sample tile set, one drag drawn.
class WarpLayers : public ::testing::Test
{
protected:
    // Declared first, so it is built before the undo callback and the warp engine and destroyed
    // after them.
    HeadlessEngine m_engine{kWidth, kHeight};
    FakeUndoCallback m_undo;
    WarpEngine m_warp;
    // Filled by start and read by drag, so a drag needs a successful start before it.
    ilTile m_bounds;

    bool start(const qo::vector<int>& layers, qo::Reference<ilSmartImage> image = nullptr,
               qo::Reference<ilSmartImage> mask = nullptr, float opacity = 1.0f)
    {
        // The engine gets a copy, which leaves the caller's const list as it was.
        qo::vector<int> list = layers;
        // A refusal returns before interaction is switched on or a warp begun, so there is nothing
        // to roll back.
        if (!m_warp.getInitWarpImageBounds(image, mask, list, opacity, m_bounds))
            return false;
        m_warp.setSampleTile(m_bounds);
        // The identity quad: until the first drag, the mesh covers the sample tile exactly.
        setQuad(m_warp, m_bounds, 0, 0);
        // Nearest sampling copies whole pixel values, which is what lets the tests compare pixels
        // and hashes for equality instead of within a tolerance.
        m_warp.setResampleFilter(kResampleNearest, 4, 4);
        m_warp.setInInteraction(true);
        return m_warp.beginWarp();
    }

    bool drag(float dx, float skew)
    {
        // The offset counts from the start bounds, not from the previous drag: drag(7, 5) followed
        // by drag(-3, 0) leaves the quad 3 to the left of its start, without skew.
        setQuad(m_warp, m_bounds, dx, skew);
        ilTile drawn;
        return m_warp.doWarp(drawn);
    }

    // The indices hold for the stack as it is now, so call this after the last layer has been
    // added.
    static qo::vector<int> list(std::initializer_list<void*> handles)
    {
        qo::vector<int> indices;
        for (void* handle : handles)
            indices.append(indexOf(handle));
        return indices;
    }

    // A rectangular selection of the canvas: the selection mask protects
    // everything else.  Its mask, a view of the selection as the selection
    // tools hand it on, and the layer's pixels it selects.
    void select(void* layer, const ilTile& box, qo::Reference<ilSmartImage>& image,
                qo::Reference<ilSmartImage>& mask)
    {
        LayerStack* stack = m_engine.layerStack();
        // Protects the whole canvas first; zeroing the box below then opens just that part for
        // selection.
        stack->FillSelectionMask();
        ilImage* selection = stack->GetSelectionMaskLayer()->GetImage();
        const uint8_t clear = 0;
        selection->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &clear, nullptr, nullptr);
        stack->SetSelectionMaskActive(true);
        // A failed ASSERT leaves this helper but not the test that called it, which would go on
        // with a null image and mask.
        ASSERT_TRUE(stack->ExistsSelection());
        mask = new ilSmartImage(selection, 0, 0, 0, -1);
        image = new ilSmartImage(NullPixel);
        // Copied to the same coordinates in an otherwise empty image, so the bounds the engine
        // finds are the box itself.
        image->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, imageOf(layer), box.x, box.y, 0, nullptr, 1);
    }
};

TEST_F(WarpLayers, WithoutASelectionTheLayerWarpsInPlaceAndCancelRestoresIt)
{
    const ilTile content(20, 10, 0, 40, 30, 1);
    void* a = m_engine.addLayer("A", patterned(content, 1).get());
    const std::string before = hashOf(a);
    const int layers = PaintCore.GetLayerCount(-2, true);

    ASSERT_TRUE(start(list({a})));
    EXPECT_EQ(m_bounds, content) << "the sample tile is the content bounds";
    EXPECT_EQ(PaintCore.GetTempLayerIndex(-2), -1) << "no temporary layer";
    EXPECT_EQ(PaintCore.GetLayerCount(-2, true), layers);
    EXPECT_FALSE(PaintCore.UndoEnable()) << "the engine records nothing of its own during the warp";

    ASSERT_TRUE(drag(7, 5));
    EXPECT_NE(hashOf(a), before) << "the layer shows the warp";
    ilTile drawn;
    EXPECT_FALSE(m_warp.doWarp(drawn)) << "nothing changed since the last draw";
    // A second drag makes the cancel go back past two draws, not just the last one.
    ASSERT_TRUE(drag(-3, 0));

    m_warp.rollbackTxn();
    EXPECT_EQ(hashOf(a), before) << "cancel puts the layer back pixel for pixel";
    EXPECT_TRUE(PaintCore.UndoEnable());
    EXPECT_TRUE(m_undo.ids().empty()) << "a cancelled warp leaves no undo step";
}

// The manipulator's handles follow while the layers are drawn: the work
// given to a drawing runs once, on the calling thread, whether it draws two
// layers, finds nothing changed or has nothing to draw, and the layers come
// out as a drawing without it leaves them.
TEST_F(WarpLayers, WorkGivenToADrawingRunsOnceOnTheCallingThread)
{
    // The two layers overlap: A covers x 20 to 60 and B covers x 30 to 66. The first warp, drawn
    // without extra work, gives the reference hashes; rolling it back restores the sources, so
    // that the second starts from the same pixels.
    void* a = m_engine.addLayer("A", patterned(ilTile(20, 10, 0, 40, 30, 1), 5).get());
    void* b = m_engine.addLayer("B", patterned(ilTile(30, 14, 0, 36, 28, 1), 6).get());
    ASSERT_TRUE(start(list({a, b})));
    ASSERT_TRUE(drag(7, 5));
    const std::string plainA = hashOf(a), plainB = hashOf(b);
    m_warp.rollbackTxn();

    ASSERT_TRUE(start(list({a, b})));
    // Plain variables without a lock, which fits only work that runs on the calling thread, as
    // checked below.
    int runs = 0;
    std::thread::id where;
    const auto work = [&] {
        ++runs;
        where = std::this_thread::get_id();
    };
    // Sets the quad directly, since drag would already draw it through doWarp and leave nothing
    // for doWarpWhile.
    setQuad(m_warp, m_bounds, 7, 5);
    ilTile drawn;
    EXPECT_TRUE(m_warp.doWarpWhile(drawn, work));
    EXPECT_EQ(runs, 1) << "two layers drawn";
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_EQ(hashOf(a), plainA);
    EXPECT_EQ(hashOf(b), plainB);
    // The quad is unchanged, so nothing is drawn, yet the work has run. The return value therefore
    // tells about the drawing, never whether the work was done.
    EXPECT_FALSE(m_warp.doWarpWhile(drawn, work));
    EXPECT_EQ(runs, 2) << "nothing changed";
    m_warp.rollbackTxn();

    WarpEngine idle;
    EXPECT_FALSE(idle.doWarpWhile(drawn, work));
    EXPECT_EQ(runs, 3) << "nothing to draw";
    WarpEngineBase none;
    EXPECT_FALSE(none.doWarpWhile(drawn, work));
    EXPECT_EQ(runs, 4) << "an engine that draws nothing";
}

// Draws the quad that start leaves in place. The hash is checked after the draw and again after
// the commit, as either step could shift or resample pixels.
TEST_F(WarpLayers, TheIdentityWarpOfALayerChangesNoPixel)
{
    void* a = m_engine.addLayer("A", patterned(ilTile(5, 7, 0, 50, 33, 1), 2).get());
    const std::string before = hashOf(a);
    ASSERT_TRUE(start(list({a})));
    ilTile drawn;
    ASSERT_TRUE(m_warp.doWarp(drawn));
    EXPECT_EQ(hashOf(a), before);
    m_warp.commitTxn();
    EXPECT_EQ(hashOf(a), before);
}

TEST_F(WarpLayers, ASelectionIsLiftedOntoATemporaryLayerAndApplyMergesItBack)
{
    void* base = m_engine.addLayer("Base", patterned(ilTile(0, 0, 0, kWidth, kHeight, 1), 3).get());
    void* a = m_engine.addLayer("A", patterned(ilTile(10, 10, 0, 60, 40, 1), 4).get());
    // A mode set on purpose, so that the check on the temporary layer shows that it takes over the
    // mode of its source.
    PaintCore.SetLayerBlendMode(kPSDBlendMultiply, a, -2);
    const std::string before = hashOf(a), baseBefore = hashOf(base);
    const int layers = PaintCore.GetLayerCount(-2, true);
    const ilTile box(20, 16, 0, 24, 18, 1);
    // The box spans x 20 to 44 and y 16 to 34, so (25, 20) is selected, while (12, 12) lies on the
    // layer but outside the selection.
    const uint32_t inside = pixelOf(a, 25, 20), outside = pixelOf(a, 12, 12);
    qo::Reference<ilSmartImage> image, mask;
    select(a, box, image, mask);

    ASSERT_TRUE(start(list({a}), image, mask, 0.75f));
    EXPECT_EQ(m_bounds, box) << "the sample tile is the selected pixels' box";
    const int temp = PaintCore.GetTempLayerIndex(-2);
    // Asserted, not just expected, because the index is used below to fetch the handle and to set
    // the opacity.
    ASSERT_EQ(temp, indexOf(a) + 1) << "the temporary layer lies directly above";
    void* tempHandle = PaintCore.GetLayerHandle(temp, -2, true);
    EXPECT_TRUE(PaintCore.GetLayerFlags(tempHandle, -2) & WarpEngine::kTempLayerFlag);
    EXPECT_EQ(PaintCore.GetLayerBlendMode(tempHandle, -2), kPSDBlendMultiply);
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(temp, -2), 0.75f);
    EXPECT_EQ(pixelOf(a, 25, 20), 0u) << "the selected pixels left the layer";
    EXPECT_EQ(pixelOf(a, 12, 12), outside) << "the others stayed";
    EXPECT_EQ(pixelOf(tempHandle, 25, 20), inside) << "and appear on the temporary layer";
    EXPECT_TRUE(m_engine.layerStack()->ExistsSelection()) << "the selection is as it was";

    // Back to full opacity before the merge; at 0.75 the lifted pixels would come back weakened
    // and miss the comparison with their old value.
    PaintCore.SetLayerOpacity(1.0f, temp, -2);
    ilTile drawn;
    ASSERT_TRUE(m_warp.doWarp(drawn));
    // Ends the interaction as a final draw would. The change of filter type asks for a redraw, so
    // doWarp draws again although the quad has not moved.
    m_warp.setInInteraction(false);
    m_warp.setResampleFilter(kResampleLanczos, 4, 4);
    ASSERT_TRUE(m_warp.doWarp(drawn));
    m_warp.commitTxn();
    EXPECT_EQ(PaintCore.GetTempLayerIndex(-2), -1) << "merged down";
    EXPECT_EQ(PaintCore.GetLayerCount(-2, true), layers);
    EXPECT_EQ(pixelOf(a, 12, 12), outside);
    EXPECT_EQ(hashOf(base), baseBefore) << "the layer below is not touched";
    // The stretched cubic at the identity keeps each pixel within rounding.
    const uint32_t merged = pixelOf(a, 25, 20);
    // Compares the four 8-bit channels one at a time; a difference of 1 in a high byte would be
    // huge if the pixels were compared as whole numbers.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((merged >> shift) & 0xff), int((inside >> shift) & 0xff), 1);
    EXPECT_TRUE(PaintCore.UndoEnable());
    ASSERT_EQ(m_undo.ids().size(), 1u) << "the warp is one undo step";
    // One undo has to reverse the lift, the warp and the merge together, which the hash from
    // before the selection proves.
    EXPECT_TRUE(m_undo.list().Undo(m_undo.lastID(), nullptr));
    EXPECT_EQ(hashOf(a), before);
}

TEST_F(WarpLayers, CancelDeletesOnlyTheTemporaryLayerAlsoWhenAnotherLayerIsCurrent)
{
    void* base = m_engine.addLayer("Base", patterned(ilTile(0, 0, 0, kWidth, kHeight, 1), 5).get());
    void* a = m_engine.addLayer("A", patterned(ilTile(10, 10, 0, 60, 40, 1), 6).get());
    void* top = m_engine.addLayer("Top", patterned(ilTile(0, 30, 0, 30, 30, 1), 7).get());
    PaintCore.SetCurrentLayer(indexOf(a), -2, false, false, true);
    const StackFingerprint before = fingerprintOf(*m_engine.layerStack());
    qo::Reference<ilSmartImage> image, mask;
    select(a, ilTile(30, 20, 0, 20, 20, 1), image, mask);
    // The selection is part of the fingerprint, so the state after the cancel is compared with
    // this one and not with the one taken before select.
    const StackFingerprint selected = fingerprintOf(*m_engine.layerStack());

    ASSERT_TRUE(start(list({a}), image, mask, 0.5f));
    ASSERT_TRUE(drag(9, -4));
    // Top's index is looked up again, because the temporary layer above A has shifted it. A cancel
    // that deleted the current layer would now remove Top.
    PaintCore.SetCurrentLayer(indexOf(top), -2, false, false, true);
    m_warp.rollbackTxn();

    EXPECT_EQ(PaintCore.GetTempLayerIndex(-2), -1);
    EXPECT_NE(indexOf(top), -1) << "the current layer is not the one deleted";
    EXPECT_NE(indexOf(base), -1);
    EXPECT_EQ(fingerprintOf(*m_engine.layerStack()), selected) << "every layer as before the warp";
    EXPECT_NE(selected, before) << "only the selection was made";
    EXPECT_TRUE(PaintCore.UndoEnable());
}

TEST_F(WarpLayers, AGroupWarpsLeafByLeafAndOneUndoRestoresEveryLayer)
{
    void* below = m_engine.addLayer("Below", patterned(ilTile(0, 0, 0, 30, 30, 1), 8).get());
    void* group = m_engine.addGroup("G");
    void* one = m_engine.addLayer("One", patterned(ilTile(10, 10, 0, 40, 20, 1), 9).get(), group);
    void* two = m_engine.addLayer("Two", patterned(ilTile(30, 20, 0, 40, 30, 1), 10).get(), group);
    const std::string oneBefore = hashOf(one), twoBefore = hashOf(two), belowBefore = hashOf(below);

    ASSERT_TRUE(start(list({group})));
    // One spans x 10 to 50 and y 10 to 30, Two spans x 30 to 70 and y 20 to 50; together that is
    // 60 x 40 at (10, 10).
    EXPECT_EQ(m_bounds, ilTile(10, 10, 0, 60, 40, 1)) << "the union of the leaves' bounds";
    WarpEngine::LayerInfoMap info;
    m_warp.getLayersInfo(info);
    // Two entries: the group itself has none, and neither has the layer below it.
    ASSERT_EQ(info.size(), 2);
    EXPECT_TRUE(info.contains(indexOf(one)) && info.contains(indexOf(two)));
    for (auto it = info.begin(); it != info.end(); ++it)
        EXPECT_TRUE(it.value() && it.value()->m_source) << "layer " << it.key() << " has its own source";

    ASSERT_TRUE(drag(6, 3));
    EXPECT_NE(hashOf(one), oneBefore);
    EXPECT_NE(hashOf(two), twoBefore);
    m_warp.commitTxn();
    // Taken after the commit, since redo has to bring back the committed pixels.
    const std::string oneAfter = hashOf(one), twoAfter = hashOf(two);
    EXPECT_NE(oneAfter, oneBefore);
    EXPECT_EQ(hashOf(below), belowBefore);

    ASSERT_EQ(m_undo.ids().size(), 1u);
    EXPECT_TRUE(m_undo.list().Undo(m_undo.lastID(), nullptr));
    EXPECT_EQ(hashOf(one), oneBefore);
    EXPECT_EQ(hashOf(two), twoBefore);
    EXPECT_TRUE(m_undo.list().Redo(m_undo.lastID(), nullptr));
    EXPECT_EQ(hashOf(one), oneAfter);
    EXPECT_EQ(hashOf(two), twoAfter);
}

// The temporary layer of a layer inside a group is keyed by its index in
// the whole stack, so that it, and not a neighbour, is warped.
TEST_F(WarpLayers, ASelectionInsideAGroupWarpsThatLayer)
{
    void* below = m_engine.addLayer("Below", patterned(ilTile(0, 0, 0, kWidth, kHeight, 1), 11).get());
    void* group = m_engine.addGroup("G");
    void* one = m_engine.addLayer("One", patterned(ilTile(0, 0, 0, 80, 50, 1), 12).get(), group);
    void* two = m_engine.addLayer("Two", patterned(ilTile(40, 0, 0, 50, 60, 1), 13).get(), group);
    PaintCore.SetCurrentLayer(indexOf(one), -2, false, false, true);
    const std::string belowBefore = hashOf(below), twoBefore = hashOf(two), oneBefore = hashOf(one);
    qo::Reference<ilSmartImage> image, mask;
    select(one, ilTile(10, 10, 0, 20, 20, 1), image, mask);

    ASSERT_TRUE(start(list({one}), image, mask));
    WarpEngine::LayerInfoMap info;
    m_warp.getLayersInfo(info);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.begin().key(), PaintCore.GetTempLayerIndex(-2));
    // The lifted box moves from x 10..30 to 25..45, into the area of Two, which starts at x 40.
    // Both neighbours are hashed before and after the commit, so damage by the drawing can be told
    // from damage by the merge.
    ASSERT_TRUE(drag(15, 0));
    EXPECT_EQ(hashOf(below), belowBefore);
    EXPECT_EQ(hashOf(two), twoBefore);
    m_warp.commitTxn();
    EXPECT_EQ(PaintCore.GetTempLayerIndex(-2), -1);
    EXPECT_EQ(hashOf(below), belowBefore);
    EXPECT_EQ(hashOf(two), twoBefore);
    EXPECT_NE(hashOf(one), oneBefore) << "the lifted pixels came back moved";
}

TEST_F(WarpLayers, ACommitWithoutARecordedStepStillMergesBakesAndResumesUndo)
{
    void* a = m_engine.addLayer("A", patterned(ilTile(0, 0, 0, 70, 50, 1), 14).get());
    qo::Reference<ilSmartImage> image, mask;
    select(a, ilTile(5, 5, 0, 30, 30, 1), image, mask);
    const uint32_t lifted = pixelOf(a, 10, 10);
    ASSERT_TRUE(start(list({a}), image, mask));
    ASSERT_TRUE(drag(20, 0));
    m_warp.commitTxn();
    EXPECT_EQ(PaintCore.GetTempLayerIndex(-2), -1) << "merged";
    // Column 30 lay inside the lifted box, x 5 to 35, and was emptied by the lift, so the value
    // found there must have come from column 10 through the temporary layer.
    EXPECT_EQ(pixelOf(a, 30, 10), lifted) << "baked: the pixel moved by 20";
    EXPECT_TRUE(PaintCore.UndoEnable()) << "undo recording resumed";
    EXPECT_EQ(m_undo.ids().size(), 1u);
}

TEST_F(WarpLayers, AStartWithNothingToWarpLeavesUndoAsItWas)
{
    void* empty = m_engine.addLayer("Empty");
    ilTile bounds;
    qo::vector<int> none;
    EXPECT_FALSE(m_warp.getInitWarpImageBounds(nullptr, nullptr, none, 1.0f, bounds)) << "no layers";
    // The same engine is refused twice and then started below, so a refusal must not block a later
    // warp.
    qo::vector<int> layers = list({empty});
    EXPECT_FALSE(m_warp.getInitWarpImageBounds(nullptr, nullptr, layers, 1.0f, bounds)) << "an empty layer";
    EXPECT_TRUE(PaintCore.UndoEnable());
    // Suspended before the start, so the commit has to return to the state it found instead of
    // simply switching undo on.
    PaintCore.SuspendUndo(true);
    void* a = m_engine.addLayer("A", patterned(ilTile(0, 0, 0, 20, 20, 1), 15).get());
    ASSERT_TRUE(start(list({a})));
    m_warp.commitTxn();
    EXPECT_FALSE(PaintCore.UndoEnable()) << "a suspension the warp found stays";
    // Balances the suspension above, as PaintCore is not a member of the fixture.
    PaintCore.SuspendUndo(false);
}

} // namespace
