// A group composites its children into its own image (or, pass-through, into
// the image below it) over the tiles that changed; the results are held
// against the reference blender.

#include <gtest/gtest.h>

#include "CompositeTestSupport.h"
#include "LayerTestSupport.h"

namespace {

// Tile arguments are x, y, z and then the sizes nx, ny, nz, so this spans x 0 to 199 and y 0 to
// 149 in one plane.
const ilTile kCanvas(0, 0, 0, 200, 150, 1);
// Pixels hold alpha in the top byte, then blue, green and, lowest, red, as kRed and kBlue show.
const std::uint32_t kWhite = 0xffffffffu;
const std::uint32_t kRed = 0xff0000ffu;
// That is blue 128, green 96 and red 0. Being translucent, it shows whether a pixel was blended
// once or twice, which an opaque colour would hide.
const std::uint32_t kTeal = 0xc0806000u;   // premultiplied, alpha 192
const std::uint32_t kBlue = 0xffff0000u;

// A layer holding value over box, appended at the top of group.
Layer* addFilled(LayerGroup* group, const ilTile& box, std::uint32_t value, PSDBlendMode mode = kPSDBlendNormal,
                 float opacity = 1.0f)
{
    // The caller gets a borrowed pointer. Once this local reference goes, the layer lives on
    // through the group, so the pointer must not outlast the group.
    qo::Reference<Layer> layer = paintLayer();
    fillBox(layer->GetImage(), box, value);
    layer->SetLayerBlendMode(mode);
    layer->SetOpacity(opacity);
    // Index -2 means "directly above the given layer". With the last child given, that is the top,
    // and in an empty group the last child is null and the layer becomes the only one.
    group->AddLayer(layer.get(), -2, group->GetLastChild(), true);
    return layer.get();
}

// The tests take a bare group() as pass-through. Setting Normal here gives a group that composites
// into an image of its own, which a root needs when the context names no target.
qo::Reference<LayerGroup> normalGroup(const char* name)
{
    qo::Reference<LayerGroup> made = group(name);
    made->SetLayerBlendMode(kPSDBlendNormal);
    return made;
}

// Only the tile is set. Tests that need update tiles or a layer flag mask set them on the returned
// context, and the other fields keep their defaults.
LayerGroupCompositeContext over(const ilTile& tile)
{
    LayerGroupCompositeContext context;
    context.tile = tile;
    return context;
}

TEST(LayerGroupComposite, NormalGroupWithAMultiplyChildOverWhite)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    addFilled(root.get(), kCanvas, kWhite);
    // The box spans x 50 to 109 and y 40 to 89, so (60, 50) below shows the multiply and (10, 10)
    // the bare white.
    addFilled(root.get(), ilTile(50, 40, 0, 60, 50, 1), kTeal, kPSDBlendMultiply);
    qo::Reference<ilImage> composite = root->CompositeAll(over(kCanvas));
    // The result is the group's own image and not a copy, which lets other tests write marker
    // pixels straight into the cached composite.
    ASSERT_EQ(composite.get(), root->GetImage());
    const std::uint32_t multiplied = ReferenceBlender::blendPixel(npc::eBlendMultiply, kTeal, kWhite, 1.0f);
    EXPECT_TRUE(pixelNear(pixelAt(composite.get(), 60, 50), multiplied));
    EXPECT_TRUE(pixelNear(pixelAt(composite.get(), 10, 10), kWhite));
    // Compositing uses up both marks, the full-recomposite flag and the dirty tiles. If either
    // stayed, the next call would blend again.
    EXPECT_FALSE(root->IsFullRecomposite());
    EXPECT_TRUE(root->DirtyTiles().isEmpty());
}

TEST(LayerGroupComposite, AnUnchangedGroupReturnsItsCompositeWithoutBlending)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    addFilled(root.get(), kCanvas, kRed);
    // This first call does the blending and clears the marks, so the second one finds nothing to
    // do.
    qo::Reference<ilImage> first = root->CompositeAll(over(kCanvas));
    // A pixel no blend would leave: any recomposite would overwrite it.
    fillBox(first.get(), ilTile(3, 3, 0, 1, 1, 1), 0x01020304u);
    qo::Reference<ilImage> second = root->CompositeAll(over(kCanvas));
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(pixelAt(second.get(), 3, 3), 0x01020304u);
}

TEST(LayerGroupComposite, DirtyTilesAloneAreRecomposited)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    Layer* base = addFilled(root.get(), kCanvas, kRed);
    qo::Reference<ilImage> composite = root->CompositeAll(over(kCanvas));
    // The marker lies far from the box that changes below. It survives only if the recomposite
    // keeps to the dirty tiles.
    fillBox(composite.get(), ilTile(150, 100, 0, 1, 1, 1), 0x01020304u);
    fillBox(base->GetImage(), ilTile(0, 0, 0, 10, 10, 1), kBlue);
    ilPageTileManager changed;
    changed.appendTile(ilTile(0, 0, 0, 10, 10, 1));
    // The tiles reported match the box just painted. The report is what leads the group to blend
    // there again.
    base->OnChanged(changed, true);
    // The return value can be dropped, because composite already refers to the group's own image,
    // which is updated in place.
    root->CompositeAll(over(kCanvas));
    EXPECT_EQ(pixelAt(composite.get(), 5, 5), kBlue);
    EXPECT_EQ(pixelAt(composite.get(), 150, 100), 0x01020304u);
}

TEST(LayerGroupComposite, PassThroughChildrenLandInTheOuterCompositeAtTheirCompositeOpacity)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    addFilled(root.get(), kCanvas, kRed);
    qo::Reference<LayerGroup> inner = group("inner");
    // The group's opacity multiplies into that of each child, since the group has no composite of
    // its own to fade. The blue child lands at 0.5 * 0.5 = 0.25 and the teal one at 1.0 * 0.5 =
    // 0.5.
    inner->SetOpacity(0.5f);
    root->AddLayer(inner.get(), -2, root->GetLastChild(), true);
    addFilled(inner.get(), ilTile(20, 20, 0, 40, 40, 1), kBlue, kPSDBlendNormal, 0.5f);
    addFilled(inner.get(), ilTile(100, 20, 0, 40, 40, 1), kTeal, kPSDBlendMultiply);
    // Only the root is asked. It hands its composite down to the inner group, so the inner
    // children blend straight onto the red, each with its own mode.
    qo::Reference<ilImage> composite = root->CompositeAll(over(kCanvas));
    EXPECT_TRUE(pixelNear(pixelAt(composite.get(), 30, 30),
                          ReferenceBlender::blendPixel(npc::eBlendNormal, kBlue, kRed, 0.25f)));
    EXPECT_TRUE(pixelNear(pixelAt(composite.get(), 110, 30),
                          ReferenceBlender::blendPixel(npc::eBlendMultiply, kTeal, kRed, 0.5f)));
    // This point is outside both inner boxes, so the red must come through unchanged.
    EXPECT_TRUE(pixelNear(pixelAt(composite.get(), 180, 140), kRed));
}

TEST(LayerGroupComposite, AChangeMarksThePassThroughGroupsBesideItBelowAndAbove)
{
    // Their children land in the same composite as the changed layer; a
    // Normal group shows its own composite, which the change leaves alone.
    qo::Reference<LayerGroup> root = normalGroup("root");
    // Adds the group on top of root and fills it with one child. The parameter's reference ends
    // with the call, so the pointer returned relies on root holding the group.
    const auto addGroup = [&](qo::Reference<LayerGroup> made) {
        root->AddLayer(made.get(), -2, root->GetLastChild(), true);
        addFilled(made.get(), kCanvas, kRed);
        return made.get();
    };
    // The stack from the bottom is lowest, below, the changed layer, normal, above. So there are
    // two pass-through groups under the change, and one over it with a Normal group between.
    LayerGroup* lowest = addGroup(group("lowest"));
    LayerGroup* below = addGroup(group("below"));
    Layer* changedLayer = addFilled(root.get(), kCanvas, kTeal);
    LayerGroup* normal = addGroup(normalGroup("normal"));
    LayerGroup* above = addGroup(group("above"));
    // Building the stack leaves marks of its own. This composite clears them, and the assertions
    // after it make sure that marks found later come from OnChanged alone.
    root->CompositeAll(over(kCanvas));
    ASSERT_TRUE(normal->DirtyTiles().isEmpty());
    for (LayerGroup* g : {lowest, below, above})
        ASSERT_TRUE(g->DirtyTiles().isEmpty()) << nameOf(g);
    ilPageTileManager changed;
    changed.appendTile(ilTile(0, 0, 0, 10, 10, 1));
    changedLayer->OnChanged(changed, false);
    for (LayerGroup* g : {lowest, below, above})
        EXPECT_FALSE(g->DirtyTiles().isEmpty()) << nameOf(g);
    EXPECT_TRUE(normal->DirtyTiles().isEmpty());
}

// With no outer composite to draw into, the call returns a null reference.
TEST(LayerGroupComposite, APassThroughGroupWithoutTargetCompositesNothing)
{
    qo::Reference<LayerGroup> pass = group("pass");
    addFilled(pass.get(), kCanvas, kRed);
    ilPageTileManager update;
    update.appendTile(ilTile(0, 0, 0, 10, 10, 1));
    LayerGroupCompositeContext context = over(kCanvas);
    // The context only points at the tiles, so update has to outlive the call. Giving a
    // pass-through group tiles to update does not give it a place to draw them.
    context.updateTiles = &update;
    EXPECT_FALSE(pass->CompositeAll(context));
    // Even with nothing drawn, no dirty tiles are left behind.
    EXPECT_TRUE(pass->DirtyTiles().isEmpty());
}

TEST(LayerGroupComposite, ChildrenThatCannotShowAreSkipped)
{
    // A child group that is composited has its own composite brought up to
    // date; one that is skipped keeps its full-recomposite mark.
    struct Case { const char* name; float opacity; bool active; std::uint32_t flags; bool composited; };
    // As a double, 0.002f is about 0.00200000009, just over the limit of 0.002, so the first row
    // still shows. Holding the limit as a float would make the two equal and could flip that row.
    // The last row is fully opaque and active, and fails only because kText does not meet the
    // kRaster mask set below.
    const Case cases[] = {
        {"the float 0.002 is above the double 0.002", 0.002f, true, LayerFlag::kNewLayer, true},
        {"0.0019 is hidden", 0.0019f, true, LayerFlag::kNewLayer, false},
        {"opacity 0", 0.0f, true, LayerFlag::kNewLayer, false},
        {"hidden", 1.0f, false, LayerFlag::kNewLayer, false},
        {"flags outside the mask", 1.0f, true, LayerFlag::kText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<LayerGroup> root = normalGroup("root");
        qo::Reference<LayerGroup> child = normalGroup("child");
        child->SetOpacity(c.opacity);
        child->SetActive(c.active, kLayerActiveUser);
        child->SetLayerFlags(c.flags);
        root->AddLayer(child.get(), 0, nullptr, true);
        addFilled(child.get(), kCanvas, kRed);
        LayerGroupCompositeContext context = over(kCanvas);
        context.layerFlagMask = LayerFlag::kRaster;
        root->CompositeAll(context);
        // A new group starts out marked for full recomposite and loses the mark when composited.
        // So the mark tells whether the parent visited the child, without looking at pixels.
        EXPECT_EQ(!child->IsFullRecomposite(), c.composited);
    }
}

TEST(LayerGroupComposite, MasksDoNotShowAndStencilLayersHideTheirOwner)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    addFilled(root.get(), kCanvas, kRed);
    // The first round adds a mask filled over the whole canvas, the second a stencil layer filled
    // over the lower 20 by 20 corner. Both are one-channel layers and sit above the red one.
    for (bool stencil : {false, true}) {
        qo::Reference<Layer> extra(new Layer(colourImage(1).get(), nullptr, !stencil, stencil, LayerFlag::kNewLayer,
                                             0, 0));
        fillBox(extra->GetImage(), stencil ? ilTile(0, 0, 0, 20, 20, 1) : kCanvas, 0xffu);
        root->AddLayer(extra.get(), -2, root->GetLastChild(), true);
    }
    qo::Reference<ilImage> composite = root->CompositeAll(over(kCanvas));
    // The stencil at 0xff takes the red away entirely, alpha included, instead of painting over
    // it.
    EXPECT_EQ(pixelAt(composite.get(), 10, 10), 0u);
    // The mask covers this point too, at full value, and yet leaves no trace in the composite.
    EXPECT_EQ(pixelAt(composite.get(), 50, 50), kRed);
}

TEST(LayerGroupComposite, ALayersOwnStencilHidesItInTheComposite)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    Layer* layer = addFilled(root.get(), kCanvas, kRed);
    // Here the value is the share that is kept, unlike the stencil layer in the test above, where
    // 0xff hides. Red 0xff0000ff kept at 0x40 has alpha 64 and red 64, which is 0x40000040, give
    // or take one for rounding.
    fillBox(layer->GetStencil(), ilTile(0, 0, 0, 20, 20, 1), 0x40u);
    qo::Reference<ilImage> composite = root->CompositeAll(over(kCanvas));
    EXPECT_TRUE(pixelNear(pixelAt(composite.get(), 10, 10), 0x40000040u, 1));
    // The stencil was not painted here, and the layer shows in full.
    EXPECT_EQ(pixelAt(composite.get(), 50, 50), kRed);
}

TEST(LayerGroupComposite, ABlendModeWithoutBlenderCompositesAsNormal)
{
    // Numbers a document may carry: one no layer has, a brush-only mode and
    // one beyond every table.
    for (int mode : {31, 27, 0x7777}) {
        SCOPED_TRACE(mode);
        qo::Reference<LayerGroup> root = normalGroup("root");
        addFilled(root.get(), kCanvas, kRed);
        // The half opacity shows that the fallback to Normal replaces the mode alone: the layer is
        // neither dropped nor drawn at full strength.
        addFilled(root.get(), ilTile(0, 0, 0, 50, 50, 1), kTeal, static_cast<PSDBlendMode>(mode), 0.5f);
        qo::Reference<ilImage> composite = root->CompositeAll(over(kCanvas));
        EXPECT_TRUE(pixelNear(pixelAt(composite.get(), 10, 10),
                              ReferenceBlender::blendPixel(npc::eBlendNormal, kTeal, kRed, 0.5f)));
    }
}

TEST(LayerGroupComposite, AnotherLayerFlagMaskRecompositesEverything)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    addFilled(root.get(), kCanvas, kRed);
    Layer* text = addFilled(root.get(), ilTile(0, 0, 0, 20, 20, 1), kBlue);
    // The flag is set before the first composite, so it is no change between the two calls below.
    text->SetLayerFlags(LayerFlag::kText);
    LayerGroupCompositeContext context = over(kCanvas);
    context.layerFlagMask = LayerFlag::kRaster;
    EXPECT_EQ(pixelAt(root->CompositeAll(context).get(), 5, 5), kRed);
    // No layer is touched between the calls. The blue can appear only if the group notices that
    // its composite was made with a different mask and drops it.
    context.layerFlagMask = LayerFlag::kRaster | LayerFlag::kText;
    EXPECT_EQ(pixelAt(root->CompositeAll(context).get(), 5, 5), kBlue);
}

TEST(LayerGroupComposite, OffsetsPlaceChildrenInStackCoordinates)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    Layer* moved = addFilled(root.get(), ilTile(0, 0, 0, 10, 10, 1), kBlue);
    // Offsets are cut towards zero, to 30 and -4. The box then covers x 30 to 39 and y -4 to 5, of
    // which rows 0 to 5 are on the canvas. Rounding would move the left edge to 31, and rounding
    // down would take the offset to -5 and lose row 5, so the four points below catch either.
    moved->SetOffset(30.7f, -4.2f);
    qo::Reference<ilImage> composite = root->CompositeAll(over(kCanvas));
    EXPECT_EQ(pixelAt(composite.get(), 30, 0), kBlue);
    EXPECT_EQ(pixelAt(composite.get(), 39, 5), kBlue);
    EXPECT_EQ(pixelAt(composite.get(), 29, 0), 0u);
    EXPECT_EQ(pixelAt(composite.get(), 35, 6), 0u);
}

TEST(LayerGroupComposite, UpdateTilesAreClearedBeforeTheChildrenLandAgain)
{
    qo::Reference<LayerGroup> root = normalGroup("root");
    // The base is translucent on purpose. Blended onto its own earlier result, its alpha would
    // rise from 192 to about 239, so a missing clear shows up.
    Layer* base = addFilled(root.get(), kCanvas, kTeal);
    addFilled(root.get(), ilTile(0, 0, 0, 100, 100, 1), kTeal, kPSDBlendMultiply, 0.5f);
    root->CompositeAll(over(kCanvas));
    ilPageTileManager changed;
    changed.appendTile(ilTile(0, 0, 0, 10, 10, 1));
    base->OnChanged(changed, true);
    ilPageTileManager update;
    // The update tiles cover the whole canvas, while only a 10 by 10 corner is dirty. The rest is
    // therefore blended again over pixels that already hold a finished composite.
    update.appendTile(kCanvas);
    LayerGroupCompositeContext context = over(kCanvas);
    context.updateTiles = &update;
    qo::Reference<ilImage> composite = root->CompositeAll(context);
    const std::uint32_t expected = ReferenceBlender::blendPixel(npc::eBlendMultiply, kTeal, kTeal, 0.5f);
    // 5 lies in the dirty box, 50 and 99 only in the update tiles, with 99 the last pixel of the
    // multiply box.
    for (int at : {5, 50, 99})
        EXPECT_TRUE(pixelNear(pixelAt(composite.get(), at, at), expected)) << at;
    EXPECT_TRUE(pixelNear(pixelAt(composite.get(), 150, 120), kTeal));
}

TEST(LayerGroupComposite, ACompositeAskedForOverAnotherCanvasTileIsMadeAfresh)
{
    // The canvas of a stack read from a file, one it grows to, one moved by
    // the stack offset, and none (the mipmaps compose over the content).
    const ilTile onePixel(0, 0, 0, 1, 1, 1), moved(2, 0, 0, 1, 1, 1), none(0, 0, 0, 0, 0, 1);
    enum Copy { kNone, kClone, kReplicate };
    // kept says whether the pixels of the earlier composite are still there after the call over
    // next.
    struct Case { const char* name; bool noTileBetween; Copy copy; ilTile next; bool kept; };
    // The two rows with an empty tile between show that such a call neither discards the composite
    // nor replaces the tile it is remembered by: onePixel still matches afterwards and kCanvas
    // still does not. The copy rows show that Clone and Replicate carry over both the pixels and
    // that tile.
    const Case cases[] = {
        {"the same tile", false, kNone, onePixel, true},
        {"a larger tile", false, kNone, kCanvas, false},
        {"a moved tile", false, kNone, moved, false},
        {"no tile, then the same", true, kNone, onePixel, true},
        {"no tile, then a larger", true, kNone, kCanvas, false},
        {"a clone over the same tile", false, kClone, onePixel, true},
        {"a replica over the same tile", false, kReplicate, onePixel, true},
        {"a replica over a larger tile", false, kReplicate, kCanvas, false},
    };
    const std::uint32_t marker = 0x01020304u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<LayerGroup> root = normalGroup("root");
        addFilled(root.get(), kCanvas, kRed);
        // A pixel outside every tile, which only a composite made afresh clears.
        fillBox(root->CompositeAll(over(onePixel)).get(), ilTile(3, 3, 0, 1, 1, 1), marker);
        if (c.noTileBetween)
            root->CompositeAll(over(none));
        // The copy is taken after the marker is written, so the marker can reach it only through
        // the copied composite. For kNone the reference stays null and root itself is used.
        qo::Reference<Layer> copy = c.copy == kClone ? root->Clone() : c.copy == kReplicate ? root->Replicate()
                                                                                           : qo::Reference<Layer>();
        LayerGroup* shown = copy ? LayerGroup::As_LayerGroup(copy.get()) : root.get();
        qo::Reference<ilImage> composite = shown->CompositeAll(over(c.next));
        EXPECT_EQ(pixelAt(composite.get(), 3, 3) == marker, c.kept);
        // The far corner of the tile, (199, 149) for kCanvas and (2, 0) for the moved tile, must
        // hold red, so the whole of the new tile was drawn.
        EXPECT_EQ(pixelAt(composite.get(), c.next.x + c.next.nx - 1, c.next.y + c.next.ny - 1), kRed);
        // Made over this tile, it is kept at the next composite.
        fillBox(composite.get(), ilTile(3, 3, 0, 1, 1, 1), marker);
        EXPECT_EQ(pixelAt(shown->CompositeAll(over(c.next)).get(), 3, 3), marker);
    }
}

} // namespace
