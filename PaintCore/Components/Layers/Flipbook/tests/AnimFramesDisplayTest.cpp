// The flipbook's canvas image: background, onion skins and the current key
// frame composed in view coordinates, compared with the reference blender;
// the frame images for writers, thumbnails, and the settings that emit only
// on a change.

#include "FlipbookTestSupport.h"

#include <cmath>

#include "CompositeTestSupport.h"
#include "ReferenceBlender.h"
#include "ilVQMemoryImg.h"

namespace {

// Pixels are packed with alpha in the top byte, then blue, green and red. Colour is premultiplied,
// so half-transparent green has 0x80 in both alpha and green.
const std::uint32_t kBlue = 0xffff0000u;
const std::uint32_t kHalfGreen = 0x80008000u;
const std::uint32_t kWhite = 0xffffffffu;

// Every channel scaled by alpha / 255, as an onion skin fades its frame.
std::uint32_t faded(std::uint32_t pixel, int alpha)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Alpha is scaled along with the colours, which keeps the pixel premultiplied: kBlue at
        // alpha 51 becomes 0x33330000.
        const int channel = int((pixel >> shift) & 0xffu);
        out |= std::uint32_t(std::lround(channel * alpha / 255.0)) << shift;
    }
    return out;
}

// Normal blending at full opacity; an onion skin's opacity has to be applied to the top pixel with
// faded beforehand.
std::uint32_t over(std::uint32_t top, std::uint32_t bottom)
{
    return ReferenceBlender::blendPixel(npc::eBlendNormal, top, bottom, 1.0f);
}

// Gives the display tests one known picture, in which a pixel's place tells which key frame it
// came from and whether the background's band lies under it.
class FlipbookDisplay : public FlipbookTest
{
protected:
    // Key frames 1, 5, 9 and 13, each with a blue box of its own on its
    // upper layer, a half-green band on the background, and the view's frame
    // buffer the canvas's size.
    void fourKeyFrames()
    {
        // Frame 1 is not in the list because a new flipbook already has its key frame there.
        keys({5, 9, 13});
        // The band covers rows 20 to 25 over the full width, on the background's layer 1.
        paint(background(), 1, ilTile(0, 20, 0, kWidth, 6, 1), kHalfGreen);
        // The boxes start at x = 5, 17, 29 and 41 and are 6 wide, so they leave gaps of 6 and do
        // not overlap. They span rows 16 to 29, which puts parts of each box on both sides of the
        // band.
        for (unsigned int n : {1u, 5u, 9u, 13u})
            paint(stackOf(n), 2, box(n), kBlue);
        m_buffer.assign(size_t(kWidth * kHeight), 0u);
        model->setVirtualFrameBuffer(m_buffer.data(), kWidth, kHeight);
        // Each frame's composite is cached as its stack stops being current.
        for (unsigned int n : {1u, 5u, 9u, 13u})
            model->gotoFrame(n, false, false, false, -1, -2, true, true);
        // The loop ends with frame 13's stack current, so its composite would still be missing.
        // Stepping to the background and back gets it cached and leaves the upper layer of frame
        // 13 selected.
        model->setCurrentLayer(background(), 1);
        model->setCurrentLayer(stackOf(13), 2);
    }

    // Key frame n's box: side by side, across the background's band.
    static ilTile box(unsigned int n) { return ilTile(2 + int(n) * 3, 16, 0, 6, 14, 1); }

    // The model is given a raw pointer to this storage, so the vector must not be resized while
    // the view uses it.
    std::vector<std::uint32_t> m_buffer;
};

TEST_F(FlipbookDisplay, OnionSkinsShowWholeKeyFramesAtTheirOpacities)
{
    fourKeyFrames();
    // Frame 10 holds key frame 9, so frames 1 and 5 count as earlier key frames and 13 as a later
    // one.
    model->gotoFrame(10, false, false, false, -1, -2, true, true);
    // Both lists run in time order: the last of the earlier opacities belongs to the nearest key
    // frame, and so does the first of the later ones.
    model->setGhostOpacities(qo::vector<float>{0.2f, 0.4f}, qo::vector<float>{0.5f});
    model->setGhostStatus(true, true);
    const qo::Reference<ilVQMemoryImg> canvas = model->getUpdateImage(true);
    ASSERT_NE(canvas.get(), nullptr);
    ASSERT_EQ(canvas->getWidth(), kWidth);

    // The alphas are the opacities times 255, rounded: 0.2 gives 51, 0.4 gives 102, and 0.5 gives
    // 127.5 and so 128.
    struct Case { const char* name; unsigned int key; int alpha; };
    const Case cases[] = {
        {"two key frames back at 0.2", 1, 51},
        {"the one before at 0.4", 5, 102},
        {"the current key frame in full", 9, 255},
        {"the one after at 0.5", 13, 128},
    };
    for (const Case& c : cases) {
        const ilTile b = box(c.key);
        // Above the band: over white; in the band: over the band.
        const std::uint32_t plain = over(faded(kBlue, c.alpha), kWhite);
        const std::uint32_t banded = over(faded(kBlue, c.alpha), over(kHalfGreen, kWhite));
        // Row 28 lies in the box but clear of the band; the next check uses row 21, inside both.
        EXPECT_TRUE(pixelNear(pixelAt(canvas.get(), b.x + 1, b.y + 12), plain)) << c.name;
        EXPECT_TRUE(pixelNear(pixelAt(canvas.get(), b.x + 1, b.y + 5), banded)) << c.name;
    }
}

TEST_F(FlipbookDisplay, BeforeTheFirstKeyFrameOnlyLaterOnesAreOnionSkins)
{
    fourKeyFrames();
    // Moving the first key frame to 3 leaves frame 2 with no key frame to hold, so the
    // background's stack becomes current and the opacity for earlier frames has nothing to apply
    // to.
    ASSERT_TRUE(model->reorderKeyFrame(1, 3, true, false));
    model->gotoFrame(2, false, false, false, -1, -2, true, true);
    ASSERT_EQ(PaintCore.GetCurrentLayerStack(), background());
    model->setGhostOpacities(qo::vector<float>{0.4f}, qo::vector<float>{0.5f, 0.2f});
    model->setGhostStatus(true, true);
    const qo::Reference<ilVQMemoryImg> canvas = model->getUpdateImage(true);
    // Samples the box by the key frame's original number, since the painted box does not shift
    // when its frame moves in time.
    const auto at = [&](unsigned int key) { return pixelAt(canvas.get(), box(key).x + 1, box(key).y + 12); };
    EXPECT_TRUE(pixelNear(at(1), over(faded(kBlue, 128), kWhite))) << "the first key frame, now at 3";
    EXPECT_TRUE(pixelNear(at(5), over(faded(kBlue, 51), kWhite)));
    // Two later opacities reach the key frames at 3 and 5; the third one ahead gets none and stays
    // invisible.
    EXPECT_TRUE(pixelNear(at(9), kWhite));
}

// The canvas against the reference blender's composition of the frames' own
// composites: background, onion skin, current key frame, every pixel.
TEST_F(FlipbookDisplay, CanvasImageIsBackgroundThenOnionSkinsThenForeground)
{
    fourKeyFrames();
    // Frame 6 holds key frame 5, which leaves key frame 1 as the single onion skin at 0.4, or
    // alpha 102.
    model->gotoFrame(6, false, false, false, -1, -2, true, true);
    model->setGhostOpacities(qo::vector<float>{0.4f}, qo::vector<float>{});
    model->setGhostStatus(true, false);
    const qo::Reference<ilVQMemoryImg> canvas = model->getUpdateImage(true);
    ilImage* bg = model->getBackground()->getImage().get();
    ilImage* ghost = key(1)->getImage().get();
    ilImage* fg = key(5)->getImage().get();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Built from the inside out: the faded onion skin goes over the background, then the
            // current frame goes over both.
            const std::uint32_t expected =
                over(pixelAt(fg, x, y), over(faded(pixelAt(ghost, x, y), 102), pixelAt(bg, x, y)));
            // Mismatches are counted, so a wrong composition fails once with a number instead of
            // once for each pixel.
            if (!pixelNear(pixelAt(canvas.get(), x, y), expected))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(FlipbookDisplay, CanvasIsRecomposedOnlyInTheUpdateRegion)
{
    fourKeyFrames();
    model->gotoFrame(13, false, false, false, -1, -2, true, true);
    qo::Reference<ilVQMemoryImg> canvas = model->getUpdateImage(true);
    // Ends the first update, so that the paint below is the damage the next image has to deal
    // with.
    PaintCore.EndScreenUpdate(-2);
    // Marks the composed image in two places; new damage covers one.
    const std::uint32_t marker = 0xff123456u;
    fillBox(canvas.get(), ilTile(1, 1, 0, 1, 1, 1), marker);
    fillBox(canvas.get(), ilTile(50, 40, 0, 1, 1, 1), marker);
    // The damage covers x 48 to 52 and y 38 to 42, which takes in the marker at (50, 40) and
    // leaves the one at (1, 1) out.
    paint(stackOf(13), 2, ilTile(48, 38, 0, 5, 5, 1), kBlue);
    canvas = model->getUpdateImage(true);
    // A surviving marker proves that this pixel was not composed again; a full recomposition would
    // have made it white.
    EXPECT_EQ(pixelAt(canvas.get(), 1, 1), marker) << "outside the damage";
    EXPECT_TRUE(pixelNear(pixelAt(canvas.get(), 50, 40), kBlue)) << "inside it";
    // Another frame: the whole canvas again.
    model->gotoFrame(5, false, false, false, -1, -2, true, true);
    canvas = model->getUpdateImage(true);
    EXPECT_TRUE(pixelNear(pixelAt(canvas.get(), 1, 1), kWhite));
}

TEST_F(FlipbookDisplay, PlaybackShowsCachedFramesWithoutSwitching)
{
    fourKeyFrames();
    model->gotoFrame(1, false, false, false, -1, -2, true, true);
    model->startPlayback();
    // Remembered to show that playback changes the picture alone: the current stack must stay this
    // one at every step.
    const int stack = PaintCore.GetCurrentLayerStack();
    for (unsigned int n : {5u, 9u, 13u}) {
        model->gotoFrame(n, false, true, true, -1, -2, true, true);
        const qo::Reference<ilVQMemoryImg> canvas = model->getUpdateImage(true);
        for (unsigned int k : {1u, 5u, 9u, 13u}) {
            const std::uint32_t shown = pixelAt(canvas.get(), box(k).x + 1, box(k).y + 12);
            // The box of the frame shown is blue and the other three places are white, so nothing
            // of the previous frame remains.
            EXPECT_TRUE(pixelNear(shown, k == n ? kBlue : kWhite)) << "frame " << n << ", box of " << k;
        }
        EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
    }
    model->endPlayback();
    // Ending playback makes the real switch, to the last frame shown.
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stackOf(13));
}

TEST_F(FlipbookDisplay, FrameImagesForWriters)
{
    fourKeyFrames();
    const qo::Reference<ilSmartImage> opaque = model->getFrameImage(key(5), false);
    // The flag asks for a transparent image: the background's band is still included, but its
    // colour fill is not.
    const qo::Reference<ilSmartImage> clear = model->getFrameImage(key(5), true);
    ASSERT_NE(opaque.get(), nullptr);
    ASSERT_NE(clear.get(), nullptr);
    const ilTile b = box(5);
    EXPECT_EQ(pixelAt(opaque.get(), 0, 0), kWhite);
    EXPECT_EQ(pixelAt(clear.get(), 0, 0), 0u) << "without the colour fill";
    // Column 0 is left of all the boxes and row 22 is in the band, so this pixel is the band
    // alone.
    EXPECT_TRUE(pixelNear(pixelAt(clear.get(), 0, 22), kHalfGreen));
    EXPECT_TRUE(pixelNear(pixelAt(opaque.get(), 0, 22), over(kHalfGreen, kWhite)));
    EXPECT_EQ(pixelAt(opaque.get(), b.x + 1, b.y + 1), kBlue);
    // Row 21 is inside the band, so pure blue here shows the frame lying above the background.
    EXPECT_EQ(pixelAt(clear.get(), b.x + 1, b.y + 5), kBlue);
    // The frame's own composite and the background's stay untouched.
    EXPECT_EQ(pixelAt(key(5)->getImage().get(), 0, 0), 0u);
    EXPECT_EQ(pixelAt(model->getBackground()->getImage().get(), b.x + 1, b.y + 1), kWhite);
    EXPECT_EQ(model->getFrameImage(nullptr, false).get(), nullptr);
    // Asked for the background itself, the call returns it without any key frame's box.
    const qo::Reference<ilSmartImage> background = model->getFrameImage(model->getBackground(), false);
    EXPECT_EQ(pixelAt(background.get(), b.x + 1, b.y + 1), kWhite);
}

TEST_F(FlipbookDisplay, SettingsEmitOnlyOnAChange)
{
    FlipbookSignalLog log(*model);
    model->setGhostStatus(false, false);
    // With onion skins off on both sides, new opacities change nothing visible and no signal is
    // expected.
    model->setGhostOpacities(qo::vector<float>{0.3f}, qo::vector<float>{});
    EXPECT_TRUE(log.entries.empty());
    model->setGhostStatus(true, false);
    model->setGhostOpacities(qo::vector<float>{0.3f}, qo::vector<float>{});
    EXPECT_EQ(log.entries, (std::vector<std::string>{"update", "update"}));
    // Each starts as the opposite of the expected answer, so a getter that failed to write one of
    // them would be caught.
    bool before = false, after = true;
    model->getGhostStatus(before, after);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);

    log.clear();
    // 0.9995 times 255 is 254.87, which rounds to 255, the same white as before.
    model->setBackgroundColor(PaintColor(1, 1, 0.9995f, 1), true, true);
    EXPECT_TRUE(log.entries.empty()) << "below 8-bit precision";
    model->setBackgroundColorOn(true, true);
    EXPECT_TRUE(log.entries.empty());
    model->setBackgroundColor(PaintColor(0, 0, 1, 1), true, true);
    EXPECT_EQ(log.entries, std::vector<std::string>{"update"});
    EXPECT_EQ(model->getBackgroundColor().GetABGR(), 0xffff0000u);
    EXPECT_EQ(pixelAt(model->getBackground()->getImage().get(), 1, 1), 0xffff0000u) << "the new composite";
    // The background has to be composed anew for its colour, yet that must not leave its stack
    // current.
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stackOf(1)) << "the frame edited stays current";
    model->setBackgroundColorOn(false, false);
    EXPECT_FALSE(model->isBackgroundColorOn());
}

TEST_F(FlipbookDisplay, ViewTransformReachesEveryFrame)
{
    keys({5});
    LayerStackTransform view;
    view.m_scaleX = view.m_scaleY = 2;
    view.m_offsetX = 1.4f;
    model->setLayerStackTransform(view);
    // The background is checked along with both key frames; an offset of 1.4 arrives as 1 in each
    // stack, while the scale of 2 is unchanged.
    for (int stack : {background(), stackOf(1), stackOf(5)}) {
        EXPECT_EQ(PaintCore.GetLayerStackTransform(stack)->m_scaleX, 2) << stack;
        EXPECT_EQ(PaintCore.GetLayerStackTransform(stack)->m_offsetX, 1) << "rounded, " << stack;
    }
}

// Thumbnails fit the frame into the box asked for, centred, never enlarged.
TEST(FlipbookThumbnails, FitCentredWithoutEnlarging)
{
    // Sets up the paint manager by hand instead of using the fixture, because each case needs a
    // flipbook with its own canvas size.
    FakeHost host;
    FakeUndoCallback undo;
    PaintCore.InitPaintManager();
    // The four points sit on the edges of the picture: its first pixel, the one left of that, its
    // last pixel and the one right of that. In a 100 x 80 box, 1000 x 1000 shrinks by 0.08 to 80 x
    // 80 with a left margin of 10, so it covers x 10 to 89. 50 x 40 keeps its size with margins of
    // 25 and 20, covering x 25 to 74 and y 20 to 59.
    struct Case { const char* name; int width, height; int inside[2], outside[2], last[2], beyond[2]; };
    const Case cases[] = {
        {"1000 x 1000 reduced to 80 x 80", 1000, 1000, {10, 0}, {9, 0}, {89, 79}, {90, 79}},
        {"50 x 40 copied as it is", 50, 40, {25, 20}, {24, 20}, {74, 59}, {75, 59}},
    };
    for (const Case& c : cases) {
        AnimFrames frames;
        ASSERT_TRUE(frames.initialize(FakeHost::viewerParms(c.width, c.height), -1, text("B"), text("F"), nullptr,
                                      true));
        const int stack = frames.getKeyFrameAt(0)->getLayerStackHandle();
        LayerStack* layers = PaintCore.GetLayerStack(stack);
        Layer* upper = layers->GetLayerFromIndex(2, true);
        fillBox(upper->GetImage(), ilTile(0, 0, 0, c.width, c.height, 1), kBlue);
        // The pixels were written straight into the layer's image, so the stack has to be told of
        // the change and the area damaged by hand.
        layers->NotifyLayerImageChanged(upper, true);
        layers->DamageRegion(ilTile(0, 0, 0, c.width, c.height, 1));
        frames.preSave();
        const qo::Reference<ilImage> thumbnail = frames.getFrameThumbnail(1, 100, 80);
        ASSERT_NE(thumbnail.get(), nullptr) << c.name;
        // Alpha alone is compared, since coverage is what matters here and not the exact colour
        // after scaling.
        EXPECT_EQ(pixelAt(thumbnail.get(), c.inside[0], c.inside[1]) >> 24, 0xffu) << c.name;
        EXPECT_EQ(pixelAt(thumbnail.get(), c.outside[0], c.outside[1]), 0u) << c.name;
        EXPECT_EQ(pixelAt(thumbnail.get(), c.last[0], c.last[1]) >> 24, 0xffu) << c.name;
        EXPECT_EQ(pixelAt(thumbnail.get(), c.beyond[0], c.beyond[1]), 0u) << c.name;
        // Compares the references, not the pixels: a second request of the same size must return
        // the same image object.
        EXPECT_EQ(frames.getFrameThumbnail(1, 100, 80), thumbnail) << "cached, " << c.name;
        // A box without width gives no image, and neither does frame 0, as frame numbers start at
        // 1.
        EXPECT_EQ(frames.getFrameThumbnail(1, 0, 80).get(), nullptr) << c.name;
        EXPECT_EQ(frames.getFrameThumbnail(0, 100, 80).get(), nullptr) << "no key frame, " << c.name;
        // Clears this case's flipbook before the next one is set up in the same paint manager.
        frames.deleteAll();
    }
    PaintCore.ResetForTests();
}

} // namespace
