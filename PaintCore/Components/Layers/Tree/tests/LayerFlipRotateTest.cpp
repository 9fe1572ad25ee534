/*
 * Checks what flips, quarter turns, offset normalizing and thumbnails do to a layer's pixels,
 * bounds, offset and stencil. The pixel tests mostly paint a pattern that depends on position, run
 * one edit and compare samples with the pattern at the place each pixel should have come from.
 * Pages are 128 pixels a side, and several boxes cross page edges or the origin, where mirroring
 * and turning have to carry pixels from one page to another. Edits report changed bounds on
 * standard output, so some tests capture it and expect silence or an exact text.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerPixelsSupport.h"
#include "ShapeLayer.h"
#include "ilVQMemoryImg.h"

namespace {

class FlipRotate : public ::testing::Test
{
protected:
    // A layer inside a group, so that marking reaches an ancestor.
    Layer* layerWith(const ilTile& content)
    {
        // The new group replaces the one from an earlier call, and the returned pointer is plain
        // while the group holds the layer. A pointer from an earlier call must therefore not be
        // used after the next one.
        m_group = group("parent");
        qo::Reference<Layer> layer = paintLayer();
        m_group->AddLayer(layer.get(), -2, nullptr, true);
        if (!content.isEmpty())
            paintPattern(layer->GetImage(), content);
        return layer.get();
    }

    // Runs the edit with standard output captured.
    template <class Edit>
    std::string printed(Edit edit)
    {
        testing::internal::CaptureStdout();
        edit();
        return testing::internal::GetCapturedStdout();
    }

    // Declared before the group, so the group and its layers are destroyed while the host still
    // exists.
    FakeHost host;
    qo::Reference<LayerGroup> m_group;
};

// Content that is no whole number of pages lands mirrored within its own box.
TEST_F(FlipRotate, FlipMirrorsWithinTheBoundsAndKeepsThem)
{
    struct Case { const char* name; ilTile content; bool horizontal; };
    const Case cases[] = {
        {"vertical, inside one page", ilTile(10, 20, 0, 30, 40, 1), false},
        {"horizontal, inside one page", ilTile(10, 20, 0, 30, 40, 1), true},
        {"vertical across pages", ilTile(100, 90, 0, 200, 150, 1), false},
        {"horizontal across pages, negative origin", ilTile(-50, -20, 0, 300, 60, 1), true},
        {"whole pages", ilTile(0, 0, 0, 256, 128, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* layer = layerWith(c.content);
        // Read before the flip, as the group is new for each case and adding the layer may have
        // changed its count already.
        const std::uint64_t parentCount = m_group->GetChangeCount();
        const std::string output = printed([&] { layer->Flip(c.horizontal, !c.horizontal); });
        EXPECT_EQ(output, "") << "no bounds change and no slow path";
        EXPECT_EQ(LayerImages::bounds(layer->GetImage()), c.content);
        const ilTile& b = c.content;
        for (int y = b.y; y < b.y + b.ny; y += 7) {
            for (int x = b.x; x < b.x + b.nx; x += 5) {
                // Mirroring keeps the box: with x from 10 and a width of 30, column 10 must show
                // what was in column 39, and column 39 what was in column 10.
                const int sx = c.horizontal ? b.x + b.nx - 1 - (x - b.x) : x;
                const int sy = c.horizontal ? y : b.y + b.ny - 1 - (y - b.y);
                ASSERT_EQ(pixelAt(layer->GetImage(), x, y), patternAt(sx, sy)) << x << ", " << y;
            }
        }
        EXPECT_GT(m_group->GetChangeCount(), parentCount) << "the ancestors are marked";
    }
}

// Both directions at once mirror one after the other: a half turn in the box.
TEST_F(FlipRotate, BothDirectionsTurnTheContentHalfRound)
{
    const ilTile b(10, 20, 0, 150, 40, 1);
    Layer* layer = layerWith(b);
    layer->Flip(true, true);
    EXPECT_EQ(LayerImages::bounds(layer->GetImage()), b);
    // Opposite corners change places: (10, 20) must show the pattern of (159, 59), from 2 * 10 +
    // 150 - 1 - 10 and 2 * 20 + 40 - 1 - 20.
    for (int y = b.y; y < b.y + b.ny; y += 3)
        for (int x = b.x; x < b.x + b.nx; x += 7)
            ASSERT_EQ(pixelAt(layer->GetImage(), x, y), patternAt(2 * b.x + b.nx - 1 - x, 2 * b.y + b.ny - 1 - y));
}

// A shape layer cannot move, so content off the page grid ends elsewhere in
// the page box, and the flip says so.
TEST_F(FlipRotate, AChangeOfBoundsIsReported)
{
    // The content covers columns 10 to 39 of a page box from 0 to 127. Mirrored in that box it
    // covers 127 - 39 = 88 to 127 - 10 = 117, and with SetOffset doing nothing on a shape layer
    // the shift cannot be hidden in the offset.
    qo::Reference<Layer> shapes(new ShapeLayer(colourImage().get(), nullptr, nullptr, false, false, ShapeType(0), 0, 0));
    paintPattern(shapes->GetImage(), ilTile(10, 20, 0, 30, 40, 1));
    const std::string output = printed([&] { shapes->Flip(true, false); });
    EXPECT_EQ(output,
              "\nError!\n"
              "LayerFlip -- Original bounds are 10, 20, 30, 40\n"
              "LayerFlip -- New bounds are 88, 20, 30, 40\n");
}

// One-channel pages (masks) are mirrored and turned the same way.
TEST_F(FlipRotate, MasksFlipAndTurnToo)
{
    qo::Reference<Layer> mask = maskLayer();
    // Each row gets its own value, 1 at the top to 60 at the bottom, so one sample tells which row
    // it came from. After the vertical flip 60 is on top.
    for (int y = 0; y < 60; ++y)
        fillBox(mask->GetImage(), ilTile(10, 20 + y, 0, 150, 1, 1), std::uint32_t(y + 1));
    mask->Flip(false, true);
    EXPECT_EQ(LayerImages::bounds(mask->GetImage()), ilTile(10, 20, 0, 150, 60, 1));
    EXPECT_EQ(pixelAt(mask->GetImage(), 10, 20) & 0xffu, 60u);
    EXPECT_EQ(pixelAt(mask->GetImage(), 159, 79) & 0xffu, 1u);
    mask->SimpleRotate(true);
    // The page box (0, 0, 256, 128) turned right: (x, y) goes to (y, 255 - x).
    EXPECT_EQ(pixelAt(mask->GetImage(), 20, 255 - 10) & 0xffu, 60u);
    // The bottom right pixel (159, 79) goes to (79, 96) and still has the value 1 it got from the
    // flip.
    EXPECT_EQ(pixelAt(mask->GetImage(), 79, 255 - 159) & 0xffu, 1u);
}

TEST_F(FlipRotate, NothingToFlipOrTurn)
{
    Layer* empty = layerWith(ilTile());
    EXPECT_EQ(printed([&] {
                  empty->Flip(true, false);
                  empty->SimpleRotate(true);
              }),
              "");
    EXPECT_TRUE(LayerImages::bounds(empty->GetImage()).isEmpty());

    // A flip in neither direction still counts as exactly one change, although it leaves the
    // pixels where they were.
    Layer* layer = layerWith(ilTile(3, 4, 0, 20, 10, 1));
    const std::uint64_t before = layer->GetChangeCount();
    layer->Flip(false, false);
    EXPECT_EQ(layer->GetChangeCount(), before + 1) << "marked";
    EXPECT_EQ(pixelAt(layer->GetImage(), 3, 4), patternAt(3, 4)) << "no pixel moved";
}

TEST_F(FlipRotate, FlipBakesTheStencilAndTheOffset)
{
    Layer* layer = layerWith(ilTile(0, 0, 0, 20, 10, 1));
    // The stencil hides columns 0 to 9, which leaves 10 to 19. The offset of (30, 40) puts these
    // at 40 to 49, and the flip turns them round there, so column 40 shows the old column 19.
    fillBox(layer->GetStencil(), ilTile(0, 0, 0, 10, 10, 1), 0u);
    layer->SetOffset(30, 40);
    layer->Flip(true, false);
    // The variables start away from zero, so the expected zeros must really have been written by
    // GetOffset.
    float x = 1, y = 1;
    layer->GetOffset(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(LayerImages::bounds(layer->GetImage()), ilTile(40, 40, 0, 10, 10, 1)) << "the hidden half is gone";
    EXPECT_EQ(pixelAt(layer->GetImage(), 40, 40), patternAt(19, 0));
    EXPECT_EQ(pixelAt(layer->GetStencil(), 45, 45) & 0xffu, 0xffu) << "the stencil is blank";
}

// Turned, the content's page box keeps its corner and exchanges its sides:
// right takes (x, y) of the box to (y, w - 1 - x), left to (h - 1 - y, x),
// w and h being the page box's sides.
TEST_F(FlipRotate, QuarterTurnsExchangeThePageBoxSides)
{
    struct Case { const char* name; ilTile content; ilTile pageBox; };
    // The page box is the content's box widened to whole pages. Columns -50 to 249 reach from -128
    // to 255, which is 384 wide, and rows -20 to 79 reach from -128 to 127, which is 256 high.
    const Case cases[] = {
        {"300 x 100 at the origin", ilTile(0, 0, 0, 300, 100, 1), ilTile(0, 0, 0, 384, 128, 1)},
        {"across the origin", ilTile(-50, -20, 0, 300, 100, 1), ilTile(-128, -128, 0, 384, 256, 1)},
    };
    for (const Case& c : cases) {
        for (bool right : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (right ? ", right" : ", left"));
            const ilTile& b = c.content;
            const ilTile& p = c.pageBox;
            Layer* layer = layerWith(b);
            EXPECT_EQ(printed([&] { layer->SimpleRotate(right); }), "");
            const ilTile turned = LayerImages::bounds(layer->GetImage());
            EXPECT_TRUE(ilTile(p.x, p.y, 0, p.ny, p.nx, 1).contains(turned)) << turned.nx << " x " << turned.ny;
            for (int y = b.y; y < b.y + b.ny; y += 9) {
                for (int x = b.x; x < b.x + b.nx; x += 11) {
                    // For the second case (-50, -20) lies at (78, 108) in the page box. Turned
                    // right it goes to -128 + 108 = -20 and -128 + 383 - 78 = 177; turned left to
                    // -128 + 255 - 108 = 19 and -128 + 78 = -50.
                    const int tx = p.x + (right ? y - p.y : p.ny - 1 - (y - p.y));
                    const int ty = p.y + (right ? p.nx - 1 - (x - p.x) : x - p.x);
                    ASSERT_EQ(pixelAt(layer->GetImage(), tx, ty), patternAt(x, y)) << x << ", " << y;
                }
            }
            // The page box of the turned content has the same corner with its sides exchanged, so
            // the opposite turn must restore the bounds exactly.
            layer->SimpleRotate(!right);
            EXPECT_EQ(LayerImages::bounds(layer->GetImage()), b) << "and back";
            EXPECT_EQ(pixelAt(layer->GetImage(), b.x + b.nx - 1, b.y + b.ny - 1),
                      patternAt(b.x + b.nx - 1, b.y + b.ny - 1));
        }
    }
    Layer* layer = layerWith(ilTile(0, 0, 0, 300, 100, 1));
    layer->SimpleRotate(true);
    EXPECT_TRUE(ilTile(0, 0, 0, 128, 384, 1).contains(LayerImages::bounds(layer->GetImage())))
        << "a 300 x 100 box turns into 128 x 384";
}

TEST_F(FlipRotate, NormalizeMovesByTheTruncatedSums)
{
    struct Case { const char* name; float ox, oy; int x, y; };
    // In the first case the sums are 10 + 2.7 = 12.7 and 5 - 1.2 = 3.8, which truncate to 12 and
    // 3. Truncating the offset first would give 5 - 1 = 4, so y is the value that tells the two
    // ways apart.
    const Case cases[] = {
        {"the sums are truncated, not the offsets", 2.7f, -1.2f, 12, 3},
        {"whole offsets", -10, 20, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* layer = layerWith(ilTile(10, 5, 0, 8, 6, 1));
        fillBox(layer->GetStencil(), ilTile(10, 5, 0, 2, 2, 1), 0x20u);
        layer->SetOffset(c.ox, c.oy);
        layer->NormalizeLayerOffset();
        float x = 1, y = 1;
        layer->GetOffset(x, y);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(LayerImages::bounds(layer->GetImage()), ilTile(c.x, c.y, 0, 8, 6, 1));
        EXPECT_EQ(pixelAt(layer->GetImage(), c.x, c.y), patternAt(10, 5));
        EXPECT_EQ(pixelAt(layer->GetStencil(), c.x, c.y) & 0xffu, 0x20u) << "the stencil moves along";
    }
}

TEST_F(FlipRotate, ShrinkAndNormalizeMovesOnlyTheColour)
{
    struct Case { const char* name; ilTile content; };
    // The second box moves by only (5, 3) and is 200 x 150, so source and target overlap and a
    // pixel could be overwritten before it is read. The third has to take negative coordinates to
    // the origin.
    const Case cases[] = {
        {"apart from the origin", ilTile(40, 30, 0, 10, 10, 1)},
        {"overlapping its new place", ilTile(5, 3, 0, 200, 150, 1)},
        {"from negative coordinates", ilTile(-130, -7, 0, 140, 20, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ilTile& b = c.content;
        Layer* layer = layerWith(b);
        fillBox(layer->GetStencil(), ilTile(b.x, b.y, 0, 2, 2, 1), 0x20u);
        layer->SetOffset(1, 2);
        layer->ShrinkAndNormalizeLayerImages();
        float x = 0, y = 0;
        layer->GetOffset(x, y);
        // The offset takes up the distance the pixels moved: content at (40, 30) with offset (1,
        // 2) ends at the origin with offset (41, 32).
        EXPECT_EQ(x, float(b.x + 1));
        EXPECT_EQ(y, float(b.y + 2));
        EXPECT_EQ(LayerImages::bounds(layer->GetImage()), ilTile(0, 0, 0, b.nx, b.ny, 1));
        for (int py = 0; py < b.ny; py += 3)
            for (int px = 0; px < b.nx; px += 7)
                ASSERT_EQ(pixelAt(layer->GetImage(), px, py), patternAt(b.x + px, b.y + py)) << px << ", " << py;
        EXPECT_EQ(pixelAt(layer->GetStencil(), b.x, b.y) & 0xffu, 0x20u) << "the stencil stays";
    }
}

TEST_F(FlipRotate, ThumbnailsAreCentredAndScaled)
{
    // Opaque layers are reduced from their mipmaps, others from the image.
    struct Case { const char* name; ilTile content; float opacity; int w, h; };
    // The canvas of 1000 x 800 is shown at a tenth in 100 x 80. A box of 200 x 800 therefore
    // becomes 20 x 80, centred at (40, 0), while the 50 x 40 box already fits and keeps its size.
    const Case cases[] = {
        {"smaller than the thumbnail: unscaled at (25, 20)", ilTile(7, 9, 0, 50, 40, 1), 1, 50, 40},
        {"1000 x 400 becomes 100 x 40 at (0, 20)", ilTile(0, 0, 0, 1000, 400, 1), 1, 100, 40},
        {"the same away from the origin", ilTile(-500, -130, 0, 1000, 400, 1), 1, 100, 40},
        {"the same not opaque", ilTile(300, 200, 0, 1000, 400, 1), 0.5f, 100, 40},
        {"tall", ilTile(0, 0, 0, 200, 800, 1), 1, 20, 80},
    };
    const ilTile canvas(0, 0, 0, 1000, 800, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* layer = layerWith(ilTile());
        // One opaque colour throughout means that averaging while reducing cannot change it, so
        // the corners can be compared exactly.
        fillBox(layer->GetImage(), c.content, 0xff204080u);
        layer->SetOpacity(c.opacity);
        qo::Reference<ilVQMemoryImg> thumbnail = layer->GetThumbnailImage(canvas, 0, 0, 2.0f);
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->getWidth(), 100);
        EXPECT_EQ(thumbnail->getHeight(), 80);
        const int x = (100 - c.w) / 2, y = (80 - c.h) / 2;
        EXPECT_EQ(pixelAt(thumbnail.get(), x, y), 0xff204080u) << "first corner";
        EXPECT_EQ(pixelAt(thumbnail.get(), x + c.w - 1, y + c.h - 1), 0xff204080u) << "last corner";
        // Content as wide as the thumbnail starts at column 0 and has no column to its left to
        // look at.
        if (x > 0) {
            EXPECT_EQ(pixelAt(thumbnail.get(), x - 1, y), 0u);
        }
        EXPECT_EQ(pixelAt(thumbnail.get(), x, y - 1), 0u) << "outside";
        EXPECT_EQ(pixelAt(thumbnail.get(), x, y + c.h), 0u);
        EXPECT_TRUE(layer->IsThumbnailReady(canvas, 0, 0));
        EXPECT_EQ(layer->GetThumbnailImage(canvas, 0, 0, 2.0f), thumbnail) << "the layer's own, kept";
    }
}

TEST_F(FlipRotate, ThumbnailKeysAndScales)
{
    Layer* layer = layerWith(ilTile(0, 0, 0, 10, 10, 1));
    const ilTile canvas(0, 0, 0, 200, 100, 1);
    // Kept in a reference so that its address cannot be given to a later thumbnail, which would
    // upset the comparison below.
    qo::Reference<ilVQMemoryImg> own = layer->GetThumbnailImage(canvas, 3, 4, 2.0f);
    EXPECT_TRUE(layer->IsThumbnailReady(canvas, 3, 4));
    EXPECT_FALSE(layer->IsThumbnailReady(canvas, 0, 4)) << "another stack offset";
    layer->SetThumbnailDirty();
    EXPECT_FALSE(layer->IsThumbnailReady(canvas, 3, 4)) << "dirty";

    const ilTile narrow(0, 0, 0, 10, 100, 1);
    layer->GetThumbnailImage(narrow, 0, 0, 2.0f);
    EXPECT_FALSE(layer->IsThumbnailReady(narrow, 0, 0)) << "stored 16 wide, never ready";

    struct Scale { float scale; int w, h; };
    // The size is 50 x 40 times the scale, so 3.0 gives 150 x 120. These scales must give an image
    // other than the one obtained at 2.0.
    for (const Scale& c : {Scale{1.0f, 50, 40}, Scale{3.0f, 150, 120}}) {
        SCOPED_TRACE(c.scale);
        qo::Reference<ilVQMemoryImg> scaled = layer->GetThumbnailImage(canvas, 0, 0, c.scale);
        ASSERT_NE(scaled, nullptr);
        EXPECT_NE(scaled, own);
        EXPECT_EQ(scaled->getWidth(), c.w);
        EXPECT_EQ(scaled->getHeight(), c.h);
    }

    qo::Reference<Layer> mask = maskLayer();
    // The mask has content, so the zero in the middle of its thumbnail is not due to an empty
    // image.
    fillBox(mask->GetImage(), ilTile(0, 0, 0, 10, 10, 1), 0xffu);
    qo::Reference<ilVQMemoryImg> empty = mask->GetThumbnailImage(canvas, 0, 0, 2.0f);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(pixelAt(empty.get(), 50, 40), 0u) << "a mask keeps an empty thumbnail";
}

TEST_F(FlipRotate, ATemporaryLayerAboveHoldsTheThumbnail)
{
    Layer* layer = layerWith(ilTile(0, 0, 0, 10, 10, 1));
    const ilTile canvas(0, 0, 0, 100, 80, 1);
    // The thumbnail is built once before the temporary layer is added. Marked dirty afterwards, it
    // must stay dirty through the rebuild call.
    layer->GetThumbnailImage(canvas, 0, 0, 2.0f);
    qo::Reference<Layer> temporary = paintLayer();
    temporary->SetLayerFlags(LayerFlag::kTemporary);
    m_group->AddLayer(temporary.get(), -2, nullptr, true);
    layer->SetThumbnailDirty();
    layer->RebuildThumbnailImage(canvas, 0, 0);
    EXPECT_TRUE(layer->IsThumbnailDirty()) << "waits for the temporary layer";
}

} // namespace
