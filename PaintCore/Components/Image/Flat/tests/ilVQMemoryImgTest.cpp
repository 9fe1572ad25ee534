/*
 * Tests the flat memory image through its public calls, with small probe subclasses opening
 * protected state where results alone do not show it. Most tests run a table of cases: they build
 * an image of known bytes, make one call, and compare each pixel with a value worked out
 * independently from its coordinates or read from a plain ilMemoryImg. Buffers are often prefilled
 * with kUntouched, so that a write outside the expected area shows up as a difference. The tracing
 * and thumbnail tests also install a host callback table and capture stdout, reading the lines
 * printed as images come and go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PaintManager.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "ilVQMemoryImg.h"
#include "qoMemAllocator.h"
#include "qoReference.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Exposes the resampling state for inspection.
class FlatProbe : public ilVQMemoryImg {
public:
    using ilVQMemoryImg::ilVQMemoryImg;
    using ilVQMemoryImg::m_magFilter;
    using ilVQMemoryImg::m_minFilter;
    using ilVQMemoryImg::m_noRotation;
    using ilVQMemoryImg::m_pivotX;
    using ilVQMemoryImg::m_pivotY;
    using ilVQMemoryImg::m_rgbaOffset;
    using ilVQMemoryImg::m_rgbaScale;
    using ilVQMemoryImg::m_rotation;
    using ilVQMemoryImg::m_rotationCos;
    using ilVQMemoryImg::m_rotationSin;
    using ilVQMemoryImg::m_xScaleMap;
    using ilVQMemoryImg::m_yScaleMap;
    using ilVQMemoryImg::m_destOriginX;
    using ilVQMemoryImg::m_destOriginY;
};

// A distinct byte for every channel of every pixel.
uint8_t patternByte(int x, int y, int c)
{
    // The sum wraps at 256, so values repeat across larger images, but the four channels of one
    // pixel always differ, being 61 apart. Pixel (1, 1), channel 2 gives 1 + 7 + 31 + 122 = 161.
    return uint8_t(1 + x * 7 + y * 31 + c * 61);
}

// Writes straight into the image's block, which is taken to be tightly packed: rows follow each
// other w * chans bytes apart with no padding.
template <class Image = ilVQMemoryImg>
qo::Reference<Image> makePattern(int w, int h, int chans)
{
    qo::Reference<Image> image(new Image(ilSize(w, h, 1, chans), ilUChar, ilInterleaved));
    uint8_t* p = image->getData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < chans; ++c)
                p[(y * w + x) * chans + c] = patternByte(x, y, c);
    return image;
}

// Returns a copy, so a snapshot taken before a call stays as it was when the call changes the
// image. One byte per channel is assumed.
Bytes contents(ilVQMemoryImg* image)
{
    const uint8_t* p = image->getData();
    return Bytes(p, p + size_t(image->getWidth()) * image->getHeight() * image->getNumChans());
}

// The width is read at the time of the call, so after a quarter turn x and y are coordinates in
// the turned image.
Bytes pixelAt(ilVQMemoryImg* image, int x, int y)
{
    const int n = image->getNumChans();
    const uint8_t* p = image->getData() + (size_t(y) * image->getWidth() + x) * n;
    return Bytes(p, p + n);
}

// Shared by the tests that install reportDebugCode in a callback table. The table holds a plain
// function pointer, which cannot carry a value of its own, so the code to report travels through
// this variable and has to be set before the image is made.
int hostDebugCode = 0;
int reportDebugCode()
{
    return hostDebugCode;
}

// ---------------------------------------------------------------- lifetime

TEST(FlatImageConstruction, SizedImageStartsWithConstructionState)
{
    const int chanCounts[] = {1, 4};
    for (int chans : chanCounts) {
        SCOPED_TRACE(chans);
        qo::Reference<FlatProbe> image(new FlatProbe(ilSize(5, 3, 1, chans), ilUChar, ilInterleaved));
        EXPECT_NE(image->getData(), nullptr);
        EXPECT_EQ(image->getStatus(), ilOKAY);
        // A mask stays one channel; the raster model is for 4 channels.
        EXPECT_EQ(image->getNumChans(), chans);
        EXPECT_EQ(image->getColorModel(), chans == 4 ? ilModelRaster : ilModelOneChannel);
        EXPECT_EQ(image->getCoordSpace(), ilLowerLeft);
        EXPECT_EQ(image->getFill(), ilPixel(ilUChar, chans));
        // 5 x 3 pixels, cleared to zero by the constructor.
        EXPECT_EQ(contents(image.get()), Bytes(size_t(15) * chans, 0));
        EXPECT_STREQ(image->getDefaultDescription(), "VQ Memory");
        EXPECT_STREQ(image->getClassName(), "ilVQMemoryImg");
        EXPECT_EQ(image->derivesFrom(&ilMemoryImg::classList), 2);
        // Resampling starts as the identity: unit scale with no map built, colour bytes at full
        // scale with zero offset, and no turn.
        EXPECT_EQ(image->m_xScaleMap.m_scale, 1.0f);
        EXPECT_EQ(image->m_yScaleMap.m_map, nullptr);
        EXPECT_EQ(image->m_minFilter, 1);
        EXPECT_EQ(image->m_magFilter, 1);
        EXPECT_EQ(image->m_rgbaScale, 0xFFFFFFFFu);
        EXPECT_EQ(image->m_rgbaOffset, 0u);
        EXPECT_EQ(image->m_rotation, 0.0f);
        EXPECT_TRUE(image->m_noRotation);
    }
}

TEST(FlatImageConstruction, CopyOfAnotherImageHoldsItsPixels)
{
    qo::Reference<ilVQMemoryImg> source = makePattern(4, 3, 4);
    qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(source.get()));
    EXPECT_EQ(copy->getWidth(), 4);
    EXPECT_EQ(copy->getHeight(), 3);
    EXPECT_EQ(contents(copy.get()), contents(source.get()));
}

TEST(FlatImageConstruction, CountsLiveInstances)
{
    uint8_t memory[16] = {};
    qo::Reference<ilVQMemoryImg> source = makePattern(2, 2, 4);
    // The makers capture memory and source by reference; both are declared first and so outlive
    // every image made here.
    const std::vector<std::pair<const char*, std::function<ilVQMemoryImg*()>>> makers = {
        {"default", [] { return new ilVQMemoryImg(); }},
        {"sized", [] { return new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved); }},
        {"caller memory", [&] { return new ilVQMemoryImg(memory, ilSize(2, 2, 1, 4), ilUChar, ilInterleaved); }},
        {"copy", [&] { return new ilVQMemoryImg(source.get()); }},
    };
    for (const auto& maker : makers) {
        SCOPED_TRACE(maker.first);
        // Read afresh for each maker, because source itself is already counted and other live
        // images may be too.
        const int before = ilVQMemoryImg::MemoryImgCount;
        ilVQMemoryImg* image = maker.second();
        EXPECT_EQ(ilVQMemoryImg::MemoryImgCount, before + 1);
        // Nobody else holds the new image, so taking one count and dropping it again destroys it,
        // and the counter has to fall back to its earlier value.
        image->ref();
        image->unref();
        EXPECT_EQ(ilVQMemoryImg::MemoryImgCount, before);
    }
}

TEST(FlatImageConstruction, CallerMemoryIsUsedAndNotFreed)
{
    uint8_t memory[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    {
        // The inner scope ends the image's life before the bytes are looked at again, so the last
        // check shows both that the swap was made in the caller's array and that the array
        // outlived the image.
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(memory, ilSize(2, 1, 1, 4), ilUChar, ilInterleaved));
        EXPECT_EQ(image->getData(), memory);
        image->SwapABGRToRGBA();
    }
    EXPECT_EQ(Bytes(memory, memory + 8), (Bytes{4, 3, 2, 1, 8, 7, 6, 5}));
}

// One image's life under a given host setup, with the trace lines expected at its two ends.
// Creation and destruction are separate flags because caller memory can be silent when wrapped and
// still be reported when the image goes.
struct TraceCase {
    const char* name;
    int debugCode;
    bool hostInstalled;
    int width, height; // caller memory when width > 0, else a sized image
    bool creationTraced, destructionTraced;
};

TEST(FlatImageConstruction, TracesInstancesOnDebugCode8111)
{
    // The two caller-memory rows show that size in pixels does not decide the creation line: 2000
    // x 3000 is 6,000,000 pixels and silent, while 2001 x 2001 is 4,004,001 and traced. The
    // destruction line appears for both.
    const TraceCase cases[] = {
        {"sized image, code 8111", 8111, true, 0, 0, true, true},
        {"other debug code", 7, true, 0, 0, false, false},
        {"no host function", 8111, false, 0, 0, false, false},
        {"small caller memory", 8111, true, 2000, 3000, false, true},
        {"large caller memory", 8111, true, 2001, 2001, true, true},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PntCallBackTable table;
        if (c.hostInstalled)
            table.m_cellDebug = &reportDebugCode;
        hostDebugCode = c.debugCode;
        // Has to be in place before the image is made and to stay until it is destroyed, since
        // both events consult the host.
        PntScopedCallBacks host(table);
        // Left empty for a sized image. Declared ahead of the image so that the block is still
        // there when the image is destroyed.
        Bytes memory(c.width > 0 ? size_t(c.width) * c.height : 0);

        const int before = ilVQMemoryImg::MemoryImgCount;
        testing::internal::CaptureStdout();
        ilVQMemoryImg* image = c.width > 0
                                   ? new ilVQMemoryImg(memory.data(), ilSize(c.width, c.height, 1, 1), ilUChar,
                                                       ilInterleaved)
                                   : new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved);
        image->ref();
        image->unref();
        // Pushes buffered text out before the capture ends, so that the trace lines are part of
        // the captured string.
        std::fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();

        // The creation line carries the count with the new image included, the destruction line
        // the count with it already taken off: before + 1, then before.
        std::string want;
        if (c.creationTraced)
            want += "Creating ilVQMemoryImg, Count = " + std::to_string(before + 1) + "\n";
        if (c.destructionTraced)
            want += "Destroying ilVQMemoryImg, Count = " + std::to_string(before) + "\n";
        EXPECT_EQ(out, want);
    }
}

// ---------------------------------------------------------------- rearrangements

TEST(FlatImageSwaps, ReorderBytesOfEveryPixel)
{
    struct Case {
        const char* name;
        void (ilVQMemoryImg::*swap)();
        Bytes want;
    };
    // Each row gives what the bytes 10, 20, 30, 40 become. The first exchanges bytes 0 and 2, the
    // second bytes 1 and 3, and the third reverses all four.
    const Case cases[] = {
        {"BGRA to RGBA", &ilVQMemoryImg::SwapBGRAToRGBA, {30, 20, 10, 40}},
        {"ABGR to ARGB", &ilVQMemoryImg::SwapABGRToARGB, {10, 40, 30, 20}},
        {"ABGR to RGBA", &ilVQMemoryImg::SwapABGRToRGBA, {40, 30, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several pixels, so that any grouping of pixels is exercised.
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(7, 3, 1, 4), ilUChar, ilInterleaved));
        const uint8_t original[4] = {10, 20, 30, 40};
        // 21 pixels are not a multiple of 4 or 8, so code that works on groups of pixels also has
        // to handle a remainder.
        for (int k = 0; k < 21; ++k)
            std::memcpy(image->getData() + 4 * k, original, 4);
        (image.get()->*c.swap)();
        for (int k = 0; k < 21; ++k)
            ASSERT_EQ(pixelAt(image.get(), k % 7, k / 7), c.want) << "pixel " << k;

        // The swaps are defined on four-channel pixels; a mask has to come through with its bytes
        // as they were.
        qo::Reference<ilVQMemoryImg> mask = makePattern(3, 2, 1);
        const Bytes before = contents(mask.get());
        (mask.get()->*c.swap)();
        EXPECT_EQ(contents(mask.get()), before) << "1-channel image";
    }
}

// Where each pixel of a w x h image lands, as (new x, new y), and the new width.
using Placement = std::function<std::pair<int, int>(int x, int y, int w, int h)>;

// One rearrangement and its rule. place receives the old coordinates and the old size, so apply
// may be a whole sequence of calls as long as the rule describes their combined effect.
struct MoveCase {
    const char* name;
    int w, h;
    std::function<void(ilVQMemoryImg*)> apply;
    bool turns; // width and height exchange
    Placement place;
};

TEST(FlatImageRearrangements, MovePixelsToTheirNewPlaces)
{
    // A left turn takes (x, y) to (h - 1 - y, x): in a 3 x 2 image (0, 0) goes to (1, 0) and (2,
    // 1) to (0, 2). A right turn takes (x, y) to (y, w - 1 - x), so there (0, 0) goes to (0, 2).
    // Two of the cases below capture these lambdas by reference.
    const auto left = [](ilVQMemoryImg* i) { i->SimpleRotateLeft(); };
    const auto right = [](ilVQMemoryImg* i) { i->SimpleRotateRight(); };
    const auto same = [](int x, int y, int, int) { return std::make_pair(x, y); };
    const MoveCase cases[] = {
        {"rotate left", 3, 2, left, true, [](int x, int y, int, int h) { return std::make_pair(h - 1 - y, x); }},
        {"rotate right", 3, 2, right, true, [](int x, int y, int w, int) { return std::make_pair(y, w - 1 - x); }},
        {"rotate left 128 square", 128, 128, left, true,
         [](int x, int y, int, int h) { return std::make_pair(h - 1 - y, x); }},
        {"rotate left over several blocks", 130, 67, left, true,
         [](int x, int y, int, int h) { return std::make_pair(h - 1 - y, x); }},
        {"rotate right over several blocks", 67, 130, right, true,
         [](int x, int y, int w, int) { return std::make_pair(y, w - 1 - x); }},
        {"left then right", 5, 3, [&](ilVQMemoryImg* i) { left(i); right(i); }, false, same},
        {"four left turns", 4, 3, [&](ilVQMemoryImg* i) { for (int k = 0; k < 4; ++k) left(i); }, false, same},
        {"horizontal flip", 5, 3, [](ilVQMemoryImg* i) { i->HorizontalFlip(); }, false,
         [](int x, int y, int w, int) { return std::make_pair(w - 1 - x, y); }},
        {"vertical flip odd rows", 4, 5, [](ilVQMemoryImg* i) { i->VerticalFlip(); }, false,
         [](int x, int y, int, int h) { return std::make_pair(x, h - 1 - y); }},
        {"vertical flip even rows", 4, 4, [](ilVQMemoryImg* i) { i->VerticalFlip(); }, false,
         [](int x, int y, int, int h) { return std::make_pair(x, h - 1 - y); }},
        {"vertical flip of one row", 6, 1, [](ilVQMemoryImg* i) { i->VerticalFlip(); }, false, same},
        {"horizontal flip of one column", 1, 6, [](ilVQMemoryImg* i) { i->HorizontalFlip(); }, false, same},
    };
    const int chanCounts[] = {1, 4};
    for (const MoveCase& c : cases) {
        for (int chans : chanCounts) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << chans << " channels");
            qo::Reference<ilVQMemoryImg> image = makePattern(c.w, c.h, chans);
            c.apply(image.get());
            // Checked before any pixel, and fatally, because pixelAt indexes with the image's
            // current size and a wrong one would send the reads below to the wrong place or past
            // the block.
            ASSERT_EQ(image->getWidth(), c.turns ? c.h : c.w);
            ASSERT_EQ(image->getHeight(), c.turns ? c.w : c.h);
            for (int y = 0; y < c.h; ++y) {
                for (int x = 0; x < c.w; ++x) {
                    // Walks the old pixels and looks each up at its new place. The rules are one
                    // to one, so this covers the whole of the new image as well.
                    const auto to = c.place(x, y, c.w, c.h);
                    Bytes want;
                    for (int ch = 0; ch < chans; ++ch)
                        want.push_back(patternByte(x, y, ch));
                    ASSERT_EQ(pixelAt(image.get(), to.first, to.second), want) << "old pixel " << x << ", " << y;
                }
            }
        }
    }
}

// A turn may move an image's own block, but never a caller's block nor the one
// a lent page points into: the turned pixels are found there afterwards.
TEST(FlatImageRearrangements, QuarterTurnsStayInBlocksOthersHold)
{
    struct Case {
        const char* name;
        bool callerMemory;
        bool lentPage;
    };
    // Two separate reasons for a block to stay put: the memory belongs to the caller, or a page
    // handed out by lockPageSet still points into it.
    const Case cases[] = {{"caller's block", true, false}, {"a page lent out", false, true}};
    const int w = 9, h = 6;
    for (const Case& c : cases) {
        for (int chans : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << chans << " channels");
            qo::Reference<ilVQMemoryImg> pattern = makePattern(w, h, chans);
            // Declared before the image that may wrap it, so that it is destroyed after that
            // image.
            std::vector<uint8_t> caller(pattern->getData(), pattern->getData() + w * h * chans);
            qo::Reference<ilVQMemoryImg> image =
                c.callerMemory ? qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(
                                     caller.data(), ilSize(w, h, 1, chans), ilUChar, ilInterleaved))
                               : pattern;
            ilLockRequest request;
            if (c.lentPage) {
                // From here until unlockPageSet the request's page holds a pointer into the
                // image's block.
                ASSERT_EQ(image->lockPageSet(&request, 0, 1), ilOKAY);
            }
            // Taken before the turn, to be compared afterwards; the pixel loop below reads through
            // this same pointer rather than asking the image again.
            const uint8_t* block = image->getData();
            image->SimpleRotateLeft();
            EXPECT_EQ(image->getData(), block);
            if (c.lentPage) {
                EXPECT_EQ(request.page->m_data, block);
                // The page is handed back only after its pointer has been checked, and while the
                // image still exists.
                image->unlockPageSet(&request, 1);
            }
            // The turned image is h = 6 pixels wide, so old (x, y) is at index x * 6 + (5 - y):
            // old (0, 0) at index 5 and old (8, 5) at index 48.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int ch = 0; ch < chans; ++ch)
                        ASSERT_EQ(block[((x * h) + (h - 1 - y)) * chans + ch], patternByte(x, y, ch))
                            << "old pixel " << x << ", " << y;
        }
    }
}

TEST(FlatImageRearrangements, OtherChannelCountsOnlyTurnTheirSize)
{
    // Two channels, a count for which the flips and turns move no pixels. 3 x 2 pixels of 2 bytes
    // make the 12 bytes filled below.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(3, 2, 1, 2), ilUChar, ilInterleaved));
    for (int k = 0; k < 12; ++k)
        image->getData()[k] = uint8_t(k);
    const Bytes before = contents(image.get());
    image->HorizontalFlip();
    image->VerticalFlip();
    EXPECT_EQ(contents(image.get()), before);
    // Width and height are still exchanged although the bytes stay in order, so a caller sees the
    // same size change as for other channel counts.
    image->SimpleRotateLeft();
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 3);
    EXPECT_EQ(contents(image.get()), before);
}

TEST(FlatImageRearrangements, RotateDimensionsMovesNoPixel)
{
    qo::Reference<ilVQMemoryImg> image = makePattern(3, 2, 4);
    const Bytes before = contents(image.get());
    // Only the row length changes, so the same bytes are read differently: the third pixel, at (2,
    // 0) when rows were 3 wide, is now at (0, 1).
    image->RotateDimensions();
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 3);
    EXPECT_EQ(contents(image.get()), before);
}

TEST(FlatImageRearrangements, ImageWithoutPixelsIsLeftAlone)
{
    // A default-constructed image has a null block and zero size. Each call below has to return
    // without touching memory, the marching ants included, even though they are given a mask.
    qo::Reference<ilVQMemoryImg> empty(new ilVQMemoryImg());
    empty->SwapBGRAToRGBA();
    empty->HorizontalFlip();
    empty->VerticalFlip();
    empty->SimpleRotateLeft();
    empty->ForceAlphaValid();
    const unsigned char mask[1] = {1};
    empty->MarchingAntsApply(mask, 0, nullptr);
    EXPECT_EQ(empty->getData(), nullptr);
    EXPECT_EQ(empty->getWidth(), 0);
}

TEST(FlatImageRearrangements, ForceAlphaValidRepairsColourAboveAlpha)
{
    struct Case {
        const char* name;
        Bytes pixels;
    };
    // The fourth byte is alpha. The rows cover an excess of 72, an excess of just 1, and pixels
    // where colour and alpha are both zero.
    const Case cases[] = {
        {"colour far above alpha", {200, 100, 50, 128, 10, 20, 30, 40}},
        {"colour just above alpha", {41, 20, 30, 40, 10, 20, 30, 40}},
        {"all transparent", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(2, 1, 1, 4), ilUChar, ilInterleaved));
        std::memcpy(image->getData(), c.pixels.data(), 8);
        image->ForceAlphaValid();
        for (int x = 0; x < 2; ++x) {
            // Only the rule is checked, that no colour exceeds its alpha; which of the two was
            // changed to get there is left open.
            const Bytes p = pixelAt(image.get(), x, 0);
            EXPECT_LE(p[0], p[3]);
            EXPECT_LE(p[1], p[3]);
            EXPECT_LE(p[2], p[3]);
        }
    }
    // The counterpart: pixels that already keep the rule, one of them opaque black, have to come
    // back byte for byte.
    qo::Reference<ilVQMemoryImg> valid(new ilVQMemoryImg(ilSize(2, 1, 1, 4), ilUChar, ilInterleaved));
    const uint8_t pixels[8] = {10, 20, 30, 40, 0, 0, 0, 255};
    std::memcpy(valid->getData(), pixels, 8);
    valid->ForceAlphaValid();
    EXPECT_EQ(contents(valid.get()), Bytes(pixels, pixels + 8)) << "valid image unchanged";
}

// ---------------------------------------------------------------- fast paths

constexpr uint8_t kUntouched = 0xEE;

// Boxes are given as origin x, y, z and size nx, ny, nz. exclude is passed only when hasExclude is
// set, and nullValue passes a null pointer in place of the colour.
struct FillCase {
    const char* name;
    ilTile box;
    bool hasExclude;
    ilTile exclude;
    bool nullValue;
};

TEST(FlatImageFill, FillsTheBoxLessTheExcludedPart)
{
    // On the 6 x 4 image the box partly outside covers x -2 to 2 and y 2 to 10, of which x 0 to 2
    // and y 2 to 3 remain. The exclude in the middle takes out x 2 to 3 and y 1 to 2, leaving 20
    // of 24 pixels filled. An exclude with no width, or at another depth, removes nothing.
    const FillCase cases[] = {
        {"whole image", {0, 0, 0, 6, 4, 1}, false, {}, false},
        {"inner box", {1, 1, 0, 3, 2, 1}, false, {}, false},
        {"box partly outside", {-2, 2, 0, 5, 9, 1}, false, {}, false},
        {"box wholly outside", {7, 0, 0, 3, 3, 1}, false, {}, false},
        {"null value fills zeros", {0, 0, 0, 6, 4, 1}, false, {}, true},
        {"exclude covers all", {1, 1, 0, 3, 2, 1}, true, {0, 0, 0, 6, 4, 1}, false},
        {"exclude of zero width", {1, 1, 0, 3, 2, 1}, true, {1, 1, 0, 0, 2, 1}, false},
        {"exclude in the middle", {0, 0, 0, 6, 4, 1}, true, {2, 1, 0, 2, 2, 1}, false},
        {"exclude elsewhere in depth", {0, 0, 0, 6, 4, 1}, true, {0, 0, 1, 6, 4, 1}, false},
        {"empty box", {0, 0, 0, 6, 0, 1}, false, {}, false},
    };
    // A one-channel image takes only the first of these bytes.
    const uint8_t value[4] = {0x11, 0x22, 0x33, 0x44};
    const int chanCounts[] = {1, 4};
    for (const FillCase& c : cases) {
        for (int chans : chanCounts) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << chans << " channels");
            qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(6, 4, 1, chans), ilUChar, ilInterleaved));
            std::memset(image->getData(), kUntouched, size_t(24) * chans);
            // The null layout argument means the value is already in the image's own layout; the
            // test after this one passes a different layout.
            const ilStatus status = image->fillTile3D(c.box.x, c.box.y, c.box.z, c.box.nx, c.box.ny, c.box.nz,
                                                      c.nullValue ? nullptr : value, nullptr,
                                                      c.hasExclude ? &c.exclude : nullptr);
            EXPECT_EQ(status, ilOKAY);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 6; ++x) {
                    const bool inBox = c.box.contains(x, y, 0);
                    // An empty exclude is set aside before contains is asked, so that the
                    // expectation does not depend on how an empty tile answers.
                    const bool excluded = c.hasExclude && !c.exclude.isEmpty() && c.exclude.contains(x, y, 0);
                    Bytes want(size_t(chans), kUntouched);
                    if (inBox && !excluded) {
                        for (int ch = 0; ch < chans; ++ch)
                            want[ch] = c.nullValue ? 0 : value[ch];
                    }
                    ASSERT_EQ(pixelAt(image.get(), x, y), want) << "pixel " << x << ", " << y;
                }
            }
        }
    }
}

TEST(FlatImageFill, ForeignLayoutConvertsTheValue)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
    // Conversion from float keeps the number and does not scale it: 2.0f becomes byte 2, not a
    // fraction of 255.
    const float value[4] = {1, 2, 3, 4};
    const ilConfig floats(ilFloat, ilInterleaved, 4);
    EXPECT_EQ(image->fillTile3D(0, 0, 0, 2, 2, 1, value, &floats, nullptr), ilOKAY);
    EXPECT_EQ(pixelAt(image.get(), 1, 1), (Bytes{1, 2, 3, 4}));
}

struct ReadCase {
    const char* name;
    ilTile box;
    ilTile buffer; // x, y, nx, ny used
};

// The fast read gives exactly what the memory image gives, inside and outside.
TEST(FlatImageRead, MatchesTheMemoryImageRead)
{
    // Where a box leaves the 5 x 4 image the fill colour is expected. The box beyond the top right
    // spans x 3 to 6 and y 2 to 5, so 4 of its 16 pixels come from the image and 12 are fill.
    const ReadCase cases[] = {
        {"whole image", {0, 0, 0, 5, 4, 1}, {0, 0, 0, 5, 4, 1}},
        {"inner box into larger buffer", {1, 1, 0, 3, 2, 1}, {0, 0, 0, 6, 5, 1}},
        {"buffer offset", {2, 1, 0, 3, 3, 1}, {2, 1, 0, 3, 3, 1}},
        {"box larger than buffer", {0, 0, 0, 5, 4, 1}, {1, 1, 0, 2, 2, 1}},
        {"box partly outside", {-2, -1, 0, 5, 4, 1}, {-2, -1, 0, 5, 4, 1}},
        {"box beyond top right", {3, 2, 0, 4, 4, 1}, {3, 2, 0, 4, 4, 1}},
        {"box wholly outside", {9, 9, 0, 2, 2, 1}, {9, 9, 0, 2, 2, 1}},
    };
    const int chanCounts[] = {1, 4};
    const uint8_t fill[4] = {9, 8, 7, 6};
    for (const ReadCase& c : cases) {
        for (int chans : chanCounts) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << chans << " channels");
            qo::Reference<ilVQMemoryImg> flat = makePattern(5, 4, chans);
            flat->setFill(ilPixel(ilUChar, chans, fill));
            // The reference for the comparison: a plain memory image given the same fill and the
            // same pixels, so that any difference comes from the read itself.
            qo::Reference<ilMemoryImg> plain(new ilMemoryImg(ilSize(5, 4, 1, chans), ilUChar, ilInterleaved));
            plain->setFill(ilPixel(ilUChar, chans, fill));
            plain->setSubTile3D(0, 0, 0, 5, 4, 1, flat->getData(), 0, 0, 0, 5, 4, 1, nullptr);

            const size_t bytes = size_t(c.buffer.nx) * c.buffer.ny * chans;
            // Both buffers start from the same byte, so places neither read writes compare equal,
            // and a stray write by only one of them shows up.
            Bytes got(bytes, kUntouched), want(bytes, kUntouched);
            EXPECT_EQ(flat->getSubTile3D(c.box.x, c.box.y, 0, c.box.nx, c.box.ny, 1, got.data(), c.buffer.x,
                                         c.buffer.y, 0, c.buffer.nx, c.buffer.ny, 1, nullptr),
                      ilOKAY);
            plain->getSubTile3D(c.box.x, c.box.y, 0, c.box.nx, c.box.ny, 1, want.data(), c.buffer.x, c.buffer.y,
                                0, c.buffer.nx, c.buffer.ny, 1, nullptr);
            EXPECT_EQ(got, want);
        }
    }
}

TEST(FlatImageRead, InsideIsByteIdenticalToPixelMemory)
{
    qo::Reference<ilVQMemoryImg> image = makePattern(6, 5, 4);
    Bytes got(size_t(3) * 2 * 4);
    const ilConfig own(ilUChar, ilInterleaved, 4); // the image's own layout counts as none
    // The box and the buffer share the origin (2, 1), so image pixel (2, 1) is the first one in
    // the buffer.
    ASSERT_EQ(image->getSubTile3D(2, 1, 0, 3, 2, 1, got.data(), 2, 1, 0, 3, 2, 1, &own), ilOKAY);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Bytes(got.begin() + (y * 3 + x) * 4, got.begin() + (y * 3 + x + 1) * 4),
                      pixelAt(image.get(), 2 + x, 1 + y));
}

TEST(FlatImageRead, ForeignLayoutConverts)
{
    qo::Reference<ilVQMemoryImg> image = makePattern(2, 2, 4);
    std::vector<float> got(16);
    const ilConfig floats(ilFloat, ilInterleaved, 4);
    ASSERT_EQ(image->getSubTile3D(0, 0, 0, 2, 2, 1, got.data(), 0, 0, 0, 2, 2, 1, &floats), ilOKAY);
    // Pixel 3 of a 2 x 2 image is (1, 1), and its channel 2 holds 161, which has to arrive as
    // 161.0f.
    EXPECT_EQ(got[4 * 3 + 2], float(patternByte(1, 1, 2)));
}

// x, y, nx, ny is the box in the target image, and ox, oy the source pixel that goes to the box's
// first corner.
struct CopyCase {
    const char* name;
    int x, y, nx, ny, ox, oy;
};

TEST(FlatImageCopy, CopiesFromOtherIntoThisImage)
{
    // The 5 x 5 box at (2, 1) runs past the 4 x 3 target, so only columns 2 to 3 and rows 1 to 2
    // may change. With the source origin at (-1, -1), target (0, 0) has no source pixel and gets
    // the fill, while target (1, 1) gets source (0, 0).
    const CopyCase cases[] = {
        {"same place", 0, 0, 4, 3, 0, 0},
        {"shifted", 1, 1, 2, 2, 3, 2},
        {"running past this image", 2, 1, 5, 5, 0, 0},
        {"source box partly outside source", 0, 0, 3, 3, -1, -1},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilVQMemoryImg> source = makePattern(6, 5, 4);
        qo::Reference<ilMemoryImg> plainSource(new ilMemoryImg(ilSize(6, 5, 1, 4), ilUChar, ilInterleaved));
        plainSource->setSubTile3D(0, 0, 0, 6, 5, 1, source->getData(), 0, 0, 0, 6, 5, 1, nullptr);
        // The same pixels once from a flat image and once from a plain one, so that the result
        // cannot depend on the class of the source.
        ilImage* sources[] = {source.get(), plainSource.get()};
        for (ilImage* from : sources) {
            SCOPED_TRACE(from->getClassName());
            qo::Reference<ilVQMemoryImg> target(new ilVQMemoryImg(ilSize(4, 3, 1, 4), ilUChar, ilInterleaved));
            std::memset(target->getData(), kUntouched, 48);
            // The last argument gives the direction: 1 copies from the other image into this one,
            // 0 from this one into the other.
            EXPECT_EQ(target->copyTileCfg(c.x, c.y, 0, c.nx, c.ny, 1, from, c.ox, c.oy, 0, nullptr, 1), ilOKAY);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 4; ++x) {
                    Bytes want(4, kUntouched);
                    if (x >= c.x && x < c.x + c.nx && y >= c.y && y < c.y + c.ny) {
                        // Only the lower edges need a test below, as no case reaches past the far
                        // edges of the 6 x 5 source.
                        const int sx = c.ox + x - c.x, sy = c.oy + y - c.y;
                        for (int ch = 0; ch < 4; ++ch)
                            want[ch] = (sx >= 0 && sy >= 0) ? patternByte(sx, sy, ch) : 0; // fill 0 outside
                    }
                    ASSERT_EQ(pixelAt(target.get(), x, y), want) << "pixel " << x << ", " << y;
                }
            }
        }
    }
}

// A source of wider elements converts into this image's bytes rather than
// writing its own elements over them.
TEST(FlatImageCopy, WiderSourceConvertsInsteadOfOverrunning)
{
    // Each 16-bit source element is twice as wide as the target's, so the same 16 values take 32
    // bytes here and 16 there.
    qo::Reference<ilMemoryImg> source(new ilMemoryImg(ilSize(2, 2, 1, 4), ilUShort, ilInterleaved));
    std::vector<uint16_t> values(16);
    for (int k = 0; k < 16; ++k)
        values[k] = uint16_t(k + 1);
    source->setSubTile3D(0, 0, 0, 2, 2, 1, values.data(), 0, 0, 0, 2, 2, 1, nullptr);

    // 16 bytes of image and 64 of guard. A raw copy of the source's 32 bytes would run 16 bytes
    // into the guard, where the last loop finds it without writing outside the vector.
    Bytes guarded(16 + 64, kUntouched);
    qo::Reference<ilVQMemoryImg> target(
        new ilVQMemoryImg(guarded.data(), ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
    EXPECT_EQ(target->copyTileCfg(0, 0, 0, 2, 2, 1, source.get(), 0, 0, 0, nullptr, 1), ilOKAY);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(guarded[k], k + 1) << "byte " << k;
    for (size_t k = 16; k < guarded.size(); ++k)
        ASSERT_EQ(guarded[k], kUntouched) << "byte " << k << " past the image";
}

TEST(FlatImageCopy, CopiesFromThisImageIntoOther)
{
    qo::Reference<ilVQMemoryImg> source = makePattern(3, 3, 4);
    qo::Reference<ilVQMemoryImg> target(new ilVQMemoryImg(ilSize(3, 3, 1, 4), ilUChar, ilInterleaved));
    EXPECT_EQ(source->copyTileCfg(0, 0, 0, 3, 3, 1, target.get(), 0, 0, 0, nullptr, 0), ilOKAY);
    EXPECT_EQ(contents(target.get()), contents(source.get()));
}

TEST(FlatImageCopy, ReplicateCopiesSizeFillAndPixels)
{
    qo::Reference<ilVQMemoryImg> source = makePattern(5, 2, 4);
    const uint8_t fill[4] = {1, 2, 3, 4};
    source->setFill(ilPixel(ilUChar, 4, fill));
    qo::Reference<ilVQMemoryImg> copy = source->Replicate();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    // Size and fill belong to the copy as well as the pixels, so reads beyond its edges give the
    // same colour as they do on the source.
    EXPECT_EQ(copy->getSize(), source->getSize());
    EXPECT_EQ(copy->getFill(), source->getFill());
    EXPECT_EQ(contents(copy.get()), contents(source.get()));
}

TEST(FlatImagePages, GrantedPagesStartAtTheOrigin)
{
    qo::Reference<ilVQMemoryImg> image = makePattern(4, 4, 4);
    ilLockRequest requests[2];
    requests[0].x = 3;
    requests[0].y = 2;
    requests[0].c = 1;
    requests[1].x = 10; // outside: not granted
    // The call reports success although one of the two requests is not granted, so a caller has to
    // look at each request's page pointer.
    EXPECT_EQ(image->lockPageSet(requests, 0, 2), ilOKAY);
    ASSERT_NE(requests[0].page, nullptr);
    // The request asked for (3, 2), channel 1, but the page handed out begins at the image's
    // origin. A caller must find its pixel relative to the page's own x, y and c, not to what it
    // asked for.
    EXPECT_EQ(requests[0].page->x, 0);
    EXPECT_EQ(requests[0].page->y, 0);
    EXPECT_EQ(requests[0].page->c, 0);
    EXPECT_EQ(requests[0].page->m_data, image->getData());
    EXPECT_EQ(requests[1].page, nullptr);
    image->unlockPageSet(requests, 2);
}

// ---------------------------------------------------------------- resampling state

struct AngleCase {
    const char* name;
    float angle;
    // In degrees after normalising, and compared exactly.
    float rotation;
    bool noRotation;
    double sinOfDegrees; // the angle whose sine is stored
};

TEST(FlatImageScaleState, SetScaleAndRotationNormalisesTheAngle)
{
    // Whole turns are taken off, so 720.5 becomes 0.5 and 1.0e9, which is 2777777 turns and 280
    // degrees, becomes 280. Exactly 360 is kept and counts as a rotation. -0.0005 moves up by a
    // turn and is a rotation too, while +0.0005 is stored as 0 with rotation off. Infinity and NaN
    // are treated as no turn.
    const AngleCase cases[] = {
        {"two turns and a half degree", 720.5f, 0.5f, false, 0.5},
        {"just below zero", -0.0005f, -0.0005f + 360.0f, false, -0.0005f + 360.0f},
        {"full turn stays", 360.0f, 360.0f, false, 360.0},
        {"tiny angle is none", 0.0005f, 0.0f, true, 0.0005f},
        {"quarter", 90.0f, 90.0f, false, 90.0},
        {"far beyond a turn", 1.0e9f, 280.0f, false, 280.0},
        {"infinite angle turns nothing", INFINITY, 0.0f, true, 0.0},
        {"NaN angle turns nothing", NAN, 0.0f, true, 0.0},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<FlatProbe> image(new FlatProbe(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
        image->SetScaleAndRotation(2.0f, 3.0f, c.angle, 5.0f, 6.0f);
        EXPECT_EQ(image->m_rotation, c.rotation);
        // The tolerance is tight enough to tell the tiny angle from zero: the sine of 0.0005
        // degrees is about 8.7e-6, so it has to come from the given angle and not from the 0
        // stored as the rotation.
        EXPECT_NEAR(image->m_rotationSin, std::sin(c.sinOfDegrees * 3.1415926535 / 180.0), 1e-7);
        EXPECT_NEAR(image->m_rotationCos, std::cos(c.sinOfDegrees * 3.1415926535 / 180.0), 1e-7);
        EXPECT_EQ(image->m_noRotation, c.noRotation);
        EXPECT_EQ(image->m_xScaleMap.m_scale, 2.0f);
        EXPECT_EQ(image->m_yScaleMap.m_scale, 3.0f);
        EXPECT_EQ(image->m_pivotX, 5.0f);
        EXPECT_EQ(image->m_pivotY, 6.0f);
    }
}

// Gives a map some entries, as a scaled read would.
void buildMap(ilVQMemoryImg::ScaleMap& map)
{
    map.freeMap();
    // Both ends are included, so 3 to 10 make the 8 entries allocated below. Their contents are
    // left unset, as the tests look only at the pointer and the range.
    map.m_firstDest = 3;
    map.m_lastDest = 10;
    map.m_map = static_cast<uint32_t*>(qoMemAllocator::alloc(8 * sizeof(uint32_t)));
}

TEST(FlatImageScaleState, ChangedFactorsDropOnlyTheirMaps)
{
    struct Case {
        const char* name;
        std::function<void(FlatProbe*)> set;
        bool xKept, yKept;
    };
    // A new angle alone keeps both maps, since they depend on the scale factors. Each axis is
    // judged by itself: going from 1 to 2 in x drops the x map and leaves y's, and 0.5 in y does
    // the reverse.
    const Case cases[] = {
        {"unchanged factors", [](FlatProbe* i) { i->SetScaleAndRotation(1, 1, 30, 0, 0); }, true, true},
        {"changed x", [](FlatProbe* i) { i->SetScaleAndRotation(2, 1, 0, 0, 0); }, false, true},
        {"changed y through SetScale", [](FlatProbe* i) { i->SetScale(1, 0.5f); }, true, false},
        {"NaN differs from itself", [](FlatProbe* i) { i->SetScale(NAN, 1); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<FlatProbe> image(new FlatProbe(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
        buildMap(image->m_xScaleMap);
        buildMap(image->m_yScaleMap);
        c.set(image.get());
        EXPECT_EQ(image->m_xScaleMap.m_map != nullptr, c.xKept);
        EXPECT_EQ(image->m_yScaleMap.m_map != nullptr, c.yKept);
        // Dropping a map also clears its range, so that the range does not go on describing
        // entries that are gone.
        if (!c.xKept) {
            EXPECT_EQ(image->m_xScaleMap.m_firstDest, 0u);
            EXPECT_EQ(image->m_xScaleMap.m_lastDest, 0u);
        }
    }
}

TEST(FlatImageScaleState, SetScaleKeepsTheAngleButTurnsRotationOff)
{
    qo::Reference<FlatProbe> image(new FlatProbe(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
    image->SetScaleAndRotation(1, 1, 45, 0, 0);
    ASSERT_FALSE(image->m_noRotation);
    // Afterwards the angle still reads 45, so m_noRotation, not m_rotation, tells whether the
    // image is turned.
    image->SetScale(2, 2);
    EXPECT_TRUE(image->m_noRotation);
    EXPECT_EQ(image->m_rotation, 45.0f);
    image->SetFilterModes(2, 0);
    image->SetDestOrigin(10, 20);
    EXPECT_EQ(image->m_minFilter, 2);
    EXPECT_EQ(image->m_magFilter, 0);
    EXPECT_EQ(image->m_destOriginX, 10.0f);
    EXPECT_EQ(image->m_destOriginY, 20.0f);
}

TEST(FlatImageScaleState, ColourScaleAndOffsetBecomeBytes)
{
    struct Case {
        const char* name;
        float scale[4], offset[4];
        uint32_t wantScale, wantOffset;
    };
    // Each factor is limited to 0 to 1, multiplied by 255 and cut to a whole number, with the
    // first channel in the lowest byte. 0.5 gives 127.5, so 0x7F; 0.25 gives 63.75, so 0x3F; 0.75
    // gives 191.25, so 0xBF. Together 0, 0.25, 0.75, 1 make 0xFFBF3F00.
    const Case cases[] = {
        {"identity", {1, 1, 1, 1}, {0, 0, 0, 0}, 0xFFFFFFFFu, 0},
        {"half truncates to 127", {0.5f, 1, 1, 1}, {0, 0, 0, 0.5f}, 0xFFFFFF7Fu, 0x7F000000u},
        {"above one saturates", {1.5f, 1, 1, 1}, {0, 2, 0, 0}, 0xFFFFFFFFu, 0x0000FF00u},
        {"negative is zero", {-3, 1, 1, 1}, {0, 0, -1, 0}, 0xFFFFFF00u, 0},
        {"NaN is zero", {1, NAN, 1, 1}, {0, 0, 0, 0}, 0xFFFF00FFu, 0},
        {"channels in byte order", {0, 0.25f, 0.75f, 1}, {0, 0, 0, 0}, 0xFFBF3F00u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<FlatProbe> image(new FlatProbe(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
        image->SetRGBAScaleAndOffset(c.scale[0], c.scale[1], c.scale[2], c.scale[3], c.offset[0], c.offset[1],
                                     c.offset[2], c.offset[3]);
        EXPECT_EQ(image->m_rgbaScale, c.wantScale);
        EXPECT_EQ(image->m_rgbaOffset, c.wantOffset);
    }
}

// ---------------------------------------------------------------- marching ants

uint32_t word(ilVQMemoryImg* image, int x, int y)
{
    uint32_t w;
    // Copied byte by byte because the block is a byte array; the result is in the machine's own
    // byte order.
    std::memcpy(&w, image->getData() + (size_t(y) * image->getWidth() + x) * 4, 4);
    return w;
}

TEST(FlatImageMarchingAnts, DrawsMovingStripesInsideTheMask)
{
    constexpr int W = 12, H = 6;
    Bytes mask(W * H, 1);
    // Two holes in an otherwise set mask, at (2, 3) and (7, 0).
    mask[2 + 3 * W] = 0;
    mask[7 + 0 * W] = 0;

    struct Case {
        const char* name;
        unsigned phase;
        bool hasBox;
        ilTile box;
    };
    // With phase 0xFFFFFFFE the unsigned sum wraps inside the first row: x = 0 gives 0xFFFFFFFF, a
    // white pixel, and x = 1 gives 0, a black one.
    const Case cases[] = {
        {"phase 0", 0, false, {}},
        {"phase 3", 3, false, {}},
        {"phase wraps", 0xFFFFFFFEu, false, {}},
        {"box", 1, true, {2, 1, 0, 5, 3, 1}},
        {"box partly outside", 5, true, {-3, 4, 0, 9, 9, 1}},
        {"box outside", 5, true, {20, 0, 0, 9, 9, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(W, H, 1, 4), ilUChar, ilInterleaved));
        std::memset(image->getData(), 0x5A, W * H * 4);
        // The call gets a copy, so the expectation can be worked out from c.box whatever happens
        // to the tile passed in.
        ilTile box = c.box;
        image->MarchingAntsApply(mask.data(), c.phase, c.hasBox ? &box : nullptr);

        // The part of the box that lies in the image; a null box stands for the whole image. The
        // box at (-3, 4) of 9 x 9 leaves x 0 to 5 and y 4 to 5.
        const ilTile area = c.hasBox ? ilTile(ilTile(0, 0, 0, W, H, 1), c.box) : ilTile(0, 0, 0, W, H, 1);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                uint32_t want = 0x5A5A5A5Au;
                if (area.contains(x, y, 0)) {
                    // Rows are counted from the bottom of the clipped area, columns from the
                    // image's own left edge. For the box that starts at y = 1 the pattern
                    // therefore begins afresh at row 1, but is not shifted by the box's x.
                    const unsigned k = unsigned(y - area.y);
                    // The mask is indexed by image coordinates even when a box is given. Inside
                    // the area a zero mask byte clears the pixel to 0; outside it the old 0x5A
                    // bytes stay.
                    if (mask[x + y * W] == 0)
                        want = 0;
                    else
                        want = ((unsigned(x) + c.phase + k + 1) & 4) ? 0xFFFFFFFFu : 0xFF000000u;
                }
                ASSERT_EQ(word(image.get(), x, y), want) << "pixel " << x << ", " << y;
            }
        }
    }
}

TEST(FlatImageMarchingAnts, PeriodIsEightAndStripesAreFourWide)
{
    constexpr int W = 16, H = 3;
    // 255 here and 1 in the test above: any nonzero mask byte is meant to count as inside.
    Bytes mask(W * H, 255);
    qo::Reference<ilVQMemoryImg> a(new ilVQMemoryImg(ilSize(W, H, 1, 4), ilUChar, ilInterleaved));
    qo::Reference<ilVQMemoryImg> b(new ilVQMemoryImg(ilSize(W, H, 1, 4), ilUChar, ilInterleaved));
    for (unsigned phase = 0; phase < 8; ++phase) {
        a->MarchingAntsApply(mask.data(), phase, nullptr);
        b->MarchingAntsApply(mask.data(), phase + 8, nullptr);
        ASSERT_EQ(contents(a.get()), contents(b.get())) << "phase " << phase;
    }
    // The loop ended on phase 7, so phase 0 has to be drawn again before single pixels are
    // checked.
    a->MarchingAntsApply(mask.data(), 0, nullptr);
    // Bottom row, phase 0: black, black, black, white x 4, black x 4, white ...
    const uint32_t white = 0xFFFFFFFFu, black = 0xFF000000u;
    // The colour follows bit 4 of x + phase + row + 1. In row 0 the sums 1 to 3 are black, 4 to 7
    // are white for x = 3 to 6, and 8 is black again. At (2, 1) the sum is 4, hence white, where
    // (2, 0) below it is black.
    const uint32_t row0[8] = {black, black, black, white, white, white, white, black};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(word(a.get(), x, 0), row0[x]) << "x " << x;
    // One row up the stripes shift by one pixel: a diagonal.
    EXPECT_EQ(word(a.get(), 2, 1), white);
}

// ---------------------------------------------------------------- thumbnail

// Records the reads made of the image the thumbnail starts from.
class ReadRecorder : public ilVQMemoryImg {
public:
    using ilVQMemoryImg::ilVQMemoryImg;
    using ilVQMemoryImg::m_magFilter;
    using ilVQMemoryImg::m_minFilter;
    using ilVQMemoryImg::m_xScaleMap;

    ilStatus getScaleTile(float x, float y, float w, float h, void* dst, int dstW, int dstH) override
    {
        // Scale and filter are noted at the moment of the read, since the thumbnail code sets them
        // on the image beforehand and they could change again later.
        reads.push_back({int(x), int(y), int(w), int(h), dstW, dstH, m_xScaleMap.m_scale, m_minFilter});
        // Passes the read on unchanged, so that the recorded thumbnail has the same pixels as an
        // unrecorded one.
        return ilVQMemoryImg::getScaleTile(x, y, w, h, dst, dstW, dstH);
    }
    using ilVQMemoryImg::getScaleTile;

    // Source box, destination size and resampling state of one read. The box is cut to whole
    // numbers, which loses nothing for the full-image read expected here.
    struct Read {
        int x, y, w, h, dstW, dstH;
        float scale;
        int filter;
    };
    std::vector<Read> reads;
};

TEST(FlatImageThumbnail, HalvesThenFitsKeepingTheAspectRatio)
{
    PntCallBackTable table;
    table.m_cellDebug = &reportDebugCode;
    // Turns on the trace line that each new image prints, which is how the test counts
    // intermediates it has no other access to.
    hostDebugCode = 8111;
    PntScopedCallBacks host(table);

    qo::Reference<ReadRecorder> source(new ReadRecorder(ilSize(1000, 1000, 1, 4), ilUChar, ilInterleaved));
    // The same value in each byte, so that averaging and interpolation leave it alone and the
    // result can be compared exactly.
    const uint32_t grey = 0x80808080u;
    for (int k = 0; k < 1000 * 1000; ++k)
        std::memcpy(source->getData() + 4 * k, &grey, 4);
    qo::Reference<ilVQMemoryImg> target(new ilVQMemoryImg(ilSize(100, 50, 1, 4), ilUChar, ilInterleaved));
    std::memset(target->getData(), kUntouched, 100 * 50 * 4);

    // Starts after the source and target are made, so their own creation lines are not counted.
    testing::internal::CaptureStdout();
    const bool made = source->CalculateThumbnail(target.get());
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(made);

    // Three intermediates (500, 250, 125), each created and dropped again.
    size_t created = 0;
    for (size_t at = trace.find("Creating"); at != std::string::npos; at = trace.find("Creating", at + 1))
        ++created;
    EXPECT_EQ(created, 3u);
    // Only the first halving reads the original, bilinearly, into 500 x 500.
    ASSERT_EQ(source->reads.size(), 1u);
    EXPECT_EQ(source->reads[0].w, 1000);
    EXPECT_EQ(source->reads[0].dstW, 500);
    EXPECT_EQ(source->reads[0].dstH, 500);
    EXPECT_EQ(source->reads[0].scale, 0.5f);
    EXPECT_EQ(source->reads[0].filter, 1);
    EXPECT_EQ(source->m_xScaleMap.m_scale, 0.5f) << "keeps the scale last set on it";

    // The fit scales 125 x 125 by 0.4: the first 50 x 50 pixels, the rest
    // untouched.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            // 100 / 125 is 0.8 and 50 / 125 is 0.4; the smaller factor fits both sides, and 125 *
            // 0.4 gives 50 columns. The right half of the target therefore has to keep its old
            // bytes.
            const Bytes want = x < 50 ? Bytes(4, 0x80) : Bytes(4, kUntouched);
            ASSERT_EQ(pixelAt(target.get(), x, y), want) << "pixel " << x << ", " << y;
        }
    }
}

TEST(FlatImageThumbnail, RefusesTargetsItCannotFill)
{
    qo::Reference<ilVQMemoryImg> source = makePattern(8, 8, 4);
    qo::Reference<ilVQMemoryImg> mask(new ilVQMemoryImg(ilSize(4, 4, 1, 1), ilUChar, ilInterleaved));
    std::memset(mask->getData(), kUntouched, 16);
    // One channel against the source's four. The refusal has to come before anything is written,
    // as the check of all 16 mask bytes shows.
    EXPECT_FALSE(source->CalculateThumbnail(mask.get())) << "channel counts differ";
    EXPECT_EQ(contents(mask.get()), Bytes(16, kUntouched));
    EXPECT_FALSE(source->CalculateThumbnail(nullptr));
    qo::Reference<ilVQMemoryImg> empty(new ilVQMemoryImg());
    EXPECT_FALSE(source->CalculateThumbnail(empty.get())) << "target without pixels";
}

// A caller may hold the source without a count; the thumbnail must not drop it.
TEST(FlatImageThumbnail, UncountedSourceSurvives)
{
    // Lives on the stack with no count held, so a reference taken and dropped inside the call
    // would bring its count to zero and delete an object that was not allocated with new.
    ilVQMemoryImg source(ilSize(8, 8, 1, 1), ilUChar, ilInterleaved);
    qo::Reference<ilVQMemoryImg> target(new ilVQMemoryImg(ilSize(2, 2, 1, 1), ilUChar, ilInterleaved));
    EXPECT_TRUE(source.CalculateThumbnail(target.get()));
    EXPECT_EQ(source.getWidth(), 8);
}

} // namespace
