// Clearing, duplicating, moving, flipping and replacing one layer, and the
// crops that merges and duplicates use.

#include <string>

#include "CompositeTestSupport.h"
#include "LayerImages.h"
#include "ShapeLayer.h"
#include "StackTestSupport.h"

namespace {

// Two opaque colours that differ in each colour channel, and neither is 0, the value of an emptied
// pixel.
const std::uint32_t kInk = 0xff2040c0u;
const std::uint32_t kPaper = 0xffe0e0e0u;

// Tests edits of a single layer on the base fixture's 100 x 80 canvas. Most draw boxes straight
// into a layer's image, run one stack operation and then read single pixels, the offset or the
// dirty count to see what it touched.
class LayerEditsTest : public StackTest
{
protected:
    // The selection lets work through the box and protects everything else.
    void selectBox(const ilTile& box)
    {
        // The order matters: filling sets the mask to protect everything, and only then is the box
        // set to 0, the value that lets work through. The other way round the box would be
        // protected again.
        m_stack->FillSelectionMask();
        fillBox(m_stack->GetSelectionMaskLayer()->GetImage(), box, 0);
    }

    // Asks the stack each time, because duplicating makes the copy current: the same call names
    // the source before it and the copy after it.
    Layer* current() const { return m_stack->GetCurrentLayerObject(); }
};

TEST_F(LayerEditsTest, ACopyTakesTheFirstFreeSuffixAmongTopLevelNames)
{
    const std::string longName(300, 'n');
    struct Case { const char* name; std::string source; std::vector<std::string> others; bool othersInGroup;
                  std::string expected; };
    // The suffix starts at 1 and goes up until no top-level layer has the name. A source name is
    // cut to 245 characters first, so 300 letters give 245 plus the two of "-1", 247 in total.
    const Case cases[] = {
        {"a first copy", "Ink", {}, false, "Ink-1"},
        {"a copy beside an earlier one", "Ink", {"Ink-1"}, false, "Ink-2"},
        {"the next number after two", "Ink", {"Ink-1", "Ink-2"}, false, "Ink-3"},
        {"names inside groups do not count", "Ink", {"Ink-1"}, true, "Ink-1"},
        {"a long name is cut to 245", longName, {}, false, std::string(245, 'n') + "-1"},
        {"a 245-character name is kept", std::string(245, 'm'), {}, false, std::string(245, 'm') + "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an empty stack, since names left by an earlier row would change the next
        // free number.
        PaintCore.ResetForTests();
        SetUp();
        void* group = c.othersInGroup ? addGroup("G") : nullptr;
        for (const std::string& other : c.others)
            add(other.c_str(), -2, group);
        m_stack->SetCurrentLayer(m_stack->GetLayerCount(true), false, false, true);
        add(c.source.c_str());
        m_stack->DuplicateCurrentLayer(false);
        // The copy is the current layer after duplicating, so this is its name and not the
        // source's.
        EXPECT_EQ(currentName(), c.expected);
    }
}

TEST_F(LayerEditsTest, ACopySitsAboveItsSourceAtTheWholePixelOffset)
{
    add("below");
    void* source = add("Ink");
    add("above");
    // Indices count from 1 at the bottom, so 2 is Ink, between its neighbours. The tree below then
    // shows that the copy goes directly above its source and not to the top.
    m_stack->SetCurrentLayer(2, false, false, true);
    fillBox(layer(source)->GetImage(), ilTile(0, 0, 0, 10, 10, 1), kInk);
    // The fractions are cut towards zero for the copy: 3.7 becomes 3 and -2.4 becomes -2, where
    // rounding down would give -3.
    layer(source)->SetOffset(3.7f, -2.4f);
    layer(source)->SetOpacity(0.5f);
    layer(source)->SetLayerBlendMode(kPSDBlendScreen);
    m_stack->DuplicateCurrentLayer(false);
    EXPECT_EQ(tree(), "below Ink Ink-1 above");
    float x = 0, y = 0;
    current()->GetOffset(x, y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(current()->GetOpacity(), 0.5f);
    EXPECT_EQ(current()->GetLayerBlendMode(), kPSDBlendScreen);
    // Read in the layer's own coordinates, so the offset has no part in it.
    EXPECT_EQ(pixelAt(current()->GetImage(), 5, 5), kInk);
    EXPECT_NE(current()->GetHandle(), source);
}

// The source keeps what lies far off the canvas; only the copy is cut to the
// brush clipping rectangle.
TEST_F(LayerEditsTest, DuplicatingCutsOnlyTheCopy)
{
    void* source = add("Ink");
    // This box covers x -400 to -391, beyond the clipping margin that ends at canvas x -256. The
    // second box lies on the canvas and shows that the copy was cut and not simply left empty.
    fillBox(layer(source)->GetImage(), ilTile(-400, 0, 0, 10, 10, 1), kInk);
    fillBox(layer(source)->GetImage(), ilTile(10, 10, 0, 10, 10, 1), kInk);
    m_stack->DuplicateCurrentLayer(false);
    EXPECT_EQ(pixelAt(layer(source)->GetImage(), -395, 5), kInk);
    EXPECT_EQ(pixelAt(current()->GetImage(), -395, 5), 0u);
    EXPECT_EQ(pixelAt(current()->GetImage(), 15, 15), kInk);
}

TEST_F(LayerEditsTest, ACopyOfATextLayerHasItsOwnTextObject)
{
    add("caption");
    const char* words[] = {"hello"};
    current()->SetTextObject(new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point(1, 2)));
    current()->SetLayerFlag(LayerFlag::kText, true);
    // Remembered before duplicating, because afterwards current() is the copy. The copy must have
    // a text object at a different address, not share this one.
    LayerTextObj* original = current()->GetTextObject();
    m_stack->DuplicateCurrentLayer(false);
    ASSERT_TRUE(current()->GetTextObject());
    EXPECT_NE(current()->GetTextObject(), original);
    EXPECT_TRUE(current()->GetLayerFlags() & LayerFlag::kText);
}

TEST_F(LayerEditsTest, NothingIsCopiedWithoutACurrentLayerOrFromTheSelectionMask)
{
    m_stack->DuplicateCurrentLayer(false);
    EXPECT_EQ(m_stack->GetLayerCount(true), 0);
    add("A");
    // One past the last layer's index, here 2 with A alone in the stack, so A is no longer current
    // and duplicating must leave the tree as it is.
    m_stack->SetCurrentLayer(m_stack->GetLayerCount(true) + 1, false, false, true);
    m_stack->DuplicateCurrentLayer(false);
    EXPECT_EQ(tree(), "A");
}

// Canvas 100 x 80; the layer's content is the box (0, 0) to (10, 10).
TEST_F(LayerEditsTest, AnOffsetIsClampedSoThatTheLayerStillTouchesTheCanvas)
{
    struct Case { const char* name; float x, y; bool unclamped; float ex, ey; };
    // The content is 10 x 10, so x may run from -10 to 100 and y from -10 to 80; at those limits
    // the box just touches the canvas edge. An offset inside the range keeps its fraction.
    const Case cases[] = {
        {"far right: the left edge on the right edge", 5000, 0, false, 100, 0},
        {"far left: the right edge on the left edge", -5000, 0, false, -10, 0},
        {"far down", 0, 900, false, 0, 80},
        {"far up", 0, -900, false, 0, -10},
        {"within the canvas", 30.5f, 20, false, 30.5f, 20},
        {"unclamped", 5000, -900, true, 5000, -900},
    };
    void* ink = add("Ink");
    // The limits come from the layer's content, so the box has to be drawn before any offset is
    // tried.
    fillBox(layer(ink)->GetImage(), ilTile(0, 0, 0, 10, 10, 1), kInk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from zero, so its result does not depend on where the row before left
        // the layer.
        layer(ink)->SetOffset(0, 0);
        m_stack->SetCurrentLayerOffset(LayerStackTransform(), c.x, c.y, -2, true, c.unclamped);
        float x = 0, y = 0;
        m_stack->GetCurrentLayerOffset(x, y, -2);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
}

TEST_F(LayerEditsTest, TheSameOffsetChangesNothingButStillStartsTheMarchingAnts)
{
    void* ink = add("Ink");
    fillBox(layer(ink)->GetImage(), ilTile(0, 0, 0, 10, 10, 1), kInk);
    layer(ink)->SetOffset(4, 4);
    // With a draw style set but the timer still at 0, the call below is what starts the marching
    // ants.
    m_stack->SetSelectionMaskDrawStyle(1);
    const int dirty = m_stack->GetDirtyCount();
    ASSERT_EQ(m_stack->GetMarchingAntsTimer(), 0);
    m_stack->SetCurrentLayerOffset(LayerStackTransform(), 4, 4, -2, true, false);
    // An offset equal to the present one causes no redraw, yet the timer must still be started.
    EXPECT_EQ(m_stack->GetDirtyCount(), dirty);
    EXPECT_NE(m_stack->GetMarchingAntsTimer(), 0);
    int x = 0, y = 0;
    // Index 99 names no layer, and x must come out as 0.
    m_stack->GetCurrentLayerOffset(x, y, 99);
    EXPECT_EQ(x, 0);
}

TEST_F(LayerEditsTest, AFlipMirrorsTheLayerAboutTheCanvasCentre)
{
    struct Case { const char* name; ilTile content; bool horizontal, vertical; int ex, ey; };
    // A mirrored box starts at canvas size - start - length: 100 - 0 - 10 = 90 across and 80 - 0 -
    // 10 = 70 down. Content as wide as the canvas gives 100 - 0 - 100 = 0 and stays in place.
    const Case cases[] = {
        {"a layer filling the canvas keeps its place", ilTile(0, 0, 0, 100, 80, 1), true, false, 0, 0},
        {"a box at the left goes to the right", ilTile(0, 0, 0, 10, 10, 1), true, false, 90, 0},
        {"a box at the top goes to the bottom", ilTile(0, 0, 0, 10, 10, 1), false, true, 0, 70},
        {"both ways", ilTile(0, 0, 0, 10, 10, 1), true, true, 90, 70},
        {"neither way does nothing", ilTile(0, 0, 0, 10, 10, 1), false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        void* ink = add("Ink");
        fillBox(layer(ink)->GetImage(), c.content, kInk);
        const int dirty = m_stack->GetDirtyCount();
        m_stack->FlipImageLayer(c.horizontal, c.vertical, kCurrentLayerHandle);
        int x = 0, y = 0;
        layer(ink)->GetOffset(x, y);
        // The place on the canvas is the content's box plus the offset. Checking the sum leaves
        // open whether a flip moves the pixels, the offset or both.
        const ilTile box = layer(ink)->getLayerBounds(true);
        EXPECT_EQ(box.x + x, c.ex);
        EXPECT_EQ(box.y + y, c.ey);
        // Compares two truths: the dirty count is unchanged exactly when neither direction was
        // asked for.
        EXPECT_EQ(m_stack->GetDirtyCount() == dirty, !c.horizontal && !c.vertical);
    }
}

TEST_F(LayerEditsTest, ReplacingThroughTheSelectionTouchesOnlyWhatItLetsThrough)
{
    void* ink = add("Ink");
    fillBox(layer(ink)->GetImage(), ilTile(0, 0, 0, 40, 40, 1), kInk);
    qo::Reference<ilSmartImage> paper = colourImage(4);
    fillBox(paper.get(), ilTile(0, 0, 0, 40, 40, 1), kPaper);
    // Three sample points: inside the selected box, outside it but still under the paper, and
    // beyond the paper.
    struct Case { const char* name; bool throughSelection; std::uint32_t inside, outside, beyond; };
    const Case cases[] = {
        {"through the selection", true, kPaper, kInk, 0u},
        {"plainly", false, kPaper, kPaper, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paints the ink again, since the row before replaced it. The small box at (60, 60) lies
        // outside the 40 x 40 paper and shows what happens to pixels the new image does not cover.
        fillBox(layer(ink)->GetImage(), ilTile(0, 0, 0, 40, 40, 1), kInk);
        fillBox(layer(ink)->GetImage(), ilTile(60, 60, 0, 5, 5, 1), kInk);
        selectBox(ilTile(10, 10, 0, 10, 10, 1));
        m_stack->ReplaceLayerImage(paper.get(), ink, true, c.throughSelection);
        // The blender's integer arithmetic may miss the exact byte.
        EXPECT_TRUE(pixelNear(pixelAt(layer(ink)->GetImage(), 15, 15), c.inside));
        EXPECT_TRUE(pixelNear(pixelAt(layer(ink)->GetImage(), 30, 30), c.outside));
        // Through the selection this spot is protected and keeps its ink; a plain replacement
        // takes the whole image, so it becomes empty. No blending is involved, hence the exact
        // comparison.
        EXPECT_EQ(pixelAt(layer(ink)->GetImage(), 62, 62), c.throughSelection ? kInk : c.beyond);
    }
}

TEST_F(LayerEditsTest, ReplacingAnotherLayerLeavesTheCurrentOneCurrent)
{
    void* other = add("other");
    add("current");
    qo::Reference<ilSmartImage> paper = colourImage(4);
    fillBox(paper.get(), ilTile(0, 0, 0, 5, 5, 1), kPaper);
    // The target is named by its handle and is not the current layer. The replacement must reach
    // it without leaving it current.
    m_stack->ReplaceLayerImage(paper.get(), other, true, false);
    EXPECT_EQ(currentName(), "current");
    EXPECT_EQ(pixelAt(layer(other)->GetImage(), 2, 2), kPaper);
}

TEST_F(LayerEditsTest, ClearingEmptiesTheLayerOrWhatTheSelectionLetsThrough)
{
    // select opens a 10 x 10 box at (10, 10), so the sample at (15, 15) lies inside it and the one
    // at (30, 30) outside. Without a selection both must be emptied.
    struct Case { const char* name; bool select; bool imageOnly; std::uint32_t inside, outside; };
    const Case cases[] = {
        {"clear", false, false, 0u, 0u},
        {"clear through a selection", true, false, 0u, kInk},
        {"clear the image", false, true, 0u, 0u},
        {"clear the image through a selection", true, true, 0u, kInk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        void* ink = add("Ink");
        fillBox(layer(ink)->GetImage(), ilTile(0, 0, 0, 40, 40, 1), kInk);
        if (c.select)
            selectBox(ilTile(10, 10, 0, 10, 10, 1));
        // Done before the dirty count is read, so that a redraw caused by the change of layer is
        // not counted as the clear's.
        m_stack->SetCurrentLayer(1, true, true, true);
        const int dirty = m_stack->GetDirtyCount();
        if (c.imageOnly)
            m_stack->ClearCurrentLayerImage();
        else
            m_stack->ClearCurrentLayer(true);
        EXPECT_EQ(pixelAt(layer(ink)->GetImage(), 15, 15), c.inside);
        EXPECT_EQ(pixelAt(layer(ink)->GetImage(), 30, 30), c.outside);
        // ClearCurrentLayer must mark the canvas for redrawing, while clearing the image alone
        // without a selection must not. For the image cleared through a selection the count is
        // left unchecked.
        if (!c.imageOnly) {
            EXPECT_GT(m_stack->GetDirtyCount(), dirty);
        } else if (!c.select) {
            EXPECT_EQ(m_stack->GetDirtyCount(), dirty);
        }
    }
}

// A mask riding on a layer protects where it holds 255; clearing empties what
// a stroke could reach and keeps what the mask protects.
TEST_F(LayerEditsTest, ClearingThroughTheLayersMaskKeepsWhatItProtects)
{
    void* ink = add("Ink");
    fillBox(layer(ink)->GetImage(), ilTile(0, 0, 0, 40, 40, 1), kInk);
    void* mask = add("mask", -2, nullptr, 1);
    // The mask protects columns 0 to 19, the left half of the ink. The sample at x = 5 must
    // therefore stay and the one at x = 30 must go.
    fillBox(layer(mask)->GetImage(), ilTile(0, 0, 0, 20, 40, 1), 0xffu);
    // Empties the selection, so that the layer's own mask is the only thing that can protect
    // pixels. The two assertions below confirm this before anything is cleared.
    m_stack->ClearSelectionMask();
    m_stack->SetCurrentLayer(1, true, true, true);
    ASSERT_FALSE(m_stack->IsSelectionVisible());
    ASSERT_TRUE(m_stack->GetPaintingMaskImage());
    m_stack->ClearCurrentLayer(true);
    EXPECT_EQ(pixelAt(layer(ink)->GetImage(), 5, 5), kInk);
    EXPECT_EQ(pixelAt(layer(ink)->GetImage(), 30, 5), 0u);
}

TEST_F(LayerEditsTest, AShapeLayerIsNeitherClearedNorMoved)
{
    qo::Reference<ilSmartImage> source = colourImage(4);
    fillBox(source.get(), ilTile(0, 0, 0, 10, 10, 1), kInk);
    m_stack->AddLayer(source.get(), nullptr, false, false, false, true, ShapeType(0), -2, false, 0, 0, false, nullptr,
                      true);
    // Makes sure the layer really is a shape layer; with an ordinary one the checks below would be
    // about something else.
    ASSERT_TRUE(ShapeLayer::As_ShapeLayer(current()));
    const int dirty = m_stack->GetDirtyCount();
    m_stack->ClearCurrentLayerImage();
    m_stack->ClearCurrentLayer(true);
    m_stack->SetCurrentLayerOffset(LayerStackTransform(), 20, 20, -2, true, false);
    // One comparison covers the three calls above: neither of the clears nor the move may mark
    // anything for redrawing.
    EXPECT_EQ(m_stack->GetDirtyCount(), dirty);
    EXPECT_EQ(pixelAt(current()->GetImage(), 5, 5), kInk);
}

TEST_F(LayerEditsTest, AShapeLayerGivesItsShapesItsPainterAndTheStacksBounds)
{
    add("plain");
    m_stack->AddLayer(colourImage(4).get(), nullptr, false, false, false, true, ShapeType(0), -2, false, 0, 0, false,
                      nullptr, true);
    ShapeLayer* shapes = ShapeLayer::As_ShapeLayer(current());
    ASSERT_TRUE(shapes);
    // The calls go through the base type, the way code that knows only a shape owner would make
    // them.
    ShapeOwner* owner = shapes;
    EXPECT_EQ(owner->GetShapeStackBounds(), m_stack->GetLayerStackBndInLayerCoord(shapes->GetHandle()));
    // The layer has no offset, so the stack's bounds in its coordinates are simply the canvas.
    EXPECT_EQ(owner->GetShapeStackBounds(), ilTile(0, 0, 0, 100, 80, 1));
    EXPECT_EQ(owner->GetShapePainter(), shapes->GetPainter());

    // Built directly and not added to a stack, so there are no bounds to give; the result must be
    // an empty tile.
    qo::Reference<ShapeLayer> loose(
        new ShapeLayer(colourImage(4).get(), nullptr, nullptr, false, false, ShapeType(0), 0, 0));
    EXPECT_EQ(loose->GetShapeStackBounds(), ilTile(0, 0, 0, 0, 0, 0)) << "a layer in no stack";
}

TEST_F(LayerEditsTest, CropsKeepTheCanvasWithOrWithoutTheClippingMargin)
{
    struct Case { const char* name; bool toCanvas; int keptLeft; int keptRight; };
    // Canvas 100 wide; the layer lies 10 to the right, so layer x = -266 is
    // canvas x = -256.
    const Case cases[] = {
        {"to the brush clipping rectangle", false, -266, 345},
        {"to the canvas bounds", true, -10, 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        SetUp();
        void* ink = add("Ink");
        // The ink runs from -600 to 599, past both limits on either side, so each crop has
        // something to cut.
        fillBox(layer(ink)->GetImage(), ilTile(-600, 0, 0, 1200, 10, 1), kInk);
        layer(ink)->SetOffset(10.7f, 0);
        if (c.toCanvas)
            m_stack->CropLayerToCanvasBounds(ink);
        else
            m_stack->CropLayerToBrushClippingRect(ink);
        int ox = 0, oy = 0;
        layer(ink)->GetOffset(ox, oy);
        // In layer coordinates after the crop (the canvas crop moved the
        // whole-pixel offset into the pixels).
        const int shift = c.toCanvas ? 10 : 0;
        ilImage* image = layer(ink)->GetImage();
        // Each limit is checked with a pair of neighbours, the last pixel kept and the first one
        // cut, so a crop that is off by one fails. For the canvas crop the pairs are at 0 and -1,
        // and at 99 and 100.
        EXPECT_EQ(pixelAt(image, c.keptLeft + shift, 5), kInk);
        EXPECT_EQ(pixelAt(image, c.keptLeft + shift - 1, 5), 0u);
        EXPECT_EQ(pixelAt(image, c.keptRight + shift, 5), kInk);
        EXPECT_EQ(pixelAt(image, c.keptRight + shift + 1, 5), 0u);
        // The canvas crop leaves the offset at 0 because it went into the pixels; the other crop
        // keeps the layer where it was.
        EXPECT_EQ(ox, c.toCanvas ? 0 : 10);
    }
    // A handle naming nothing does nothing.
    m_stack->CropLayerToBrushClippingRect(reinterpret_cast<void*>(0x7fffffff));
}

} // namespace
