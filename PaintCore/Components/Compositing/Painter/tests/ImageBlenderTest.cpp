/*
 * Checks ImageBlender on small images whose results can be worked out by hand. Each test wraps a
 * target image in a blender, writes a box through copyTile or fillTile and reads single pixels
 * back from the target. The blend rule is state held by the blender and governs the writes that
 * follow it, so the order of SetBlendFunc and the writes matters.
 */
#include <gtest/gtest.h>

#include "BlendTestSupport.h"
#include "ImageBlender.h"
#include "PainterTestSupport.h"
#include "ilMemoryImg.h"

using namespace BlendTestSupport;
using namespace PainterTestSupport;

namespace {

// Each rule's result on one pair of pixels, the source half transparent.
TEST(ImageBlender, Rules)
{
    // Products are cut down, not rounded: behind adds 60 * 55 / 256 = 12 to red 100 and 128 * 55 /
    // 256 = 27 to alpha 200. With a source alpha of 128, mask-in and erase both scale by 128 /
    // 256, so their rows expect the same pixel.
    const uint32_t target = pack(100, 50, 200, 200), source = pack(60, 0, 100, 128);
    const struct
    {
        const char* name;
        int rule;
        uint32_t expected;
    } cases[] = {
        {"0 copy", ImageBlender::kCopy, source},
        {"1 over: s + d (256 - 128) / 256", ImageBlender::kOver, pack(110, 25, 200, 228)},
        {"2 behind: d + s (255 - 200) / 256", ImageBlender::kBehind, pack(112, 50, 221, 227)},
        {"3 mask-in: d * 128 / 256", ImageBlender::kMaskIn, pack(50, 25, 100, 100)},
        {"4 erase: d * (256 - 128) / 256", ImageBlender::kErase, pack(50, 25, 100, 100)},
        {"7 is not a rule: copy", 7, source},
        {"-1 is not a rule: copy", -1, source},
    };
    for (const auto& c : cases) {
        qo::Reference<ilVQMemoryImg> image = flatImage(6, 6, 4, target), picture = flatImage(6, 6, 4, source);
        qo::Reference<ImageBlender> blender(new ImageBlender(image.get()));
        // A new blender already copies, so over is set first: the rows for 7 and -1 then show that
        // an unknown number replaces the earlier rule with copy instead of leaving it in force.
        blender->SetBlendFunc(ImageBlender::kOver);
        blender->SetBlendFunc(ImageBlender::BlendFunc(c.rule));
        // The box covers 1 to 4 both ways, so (0, 0) and (5, 5) are the pixels just past its
        // corners.
        EXPECT_EQ(blender->copyTile(1, 1, 4, 4, picture.get(), 0, 0, nullptr), 0) << c.name;
        EXPECT_EQ(flatPixel(image.get(), 2, 3), c.expected) << c.name;
        EXPECT_EQ(flatPixel(image.get(), 0, 0), target) << c.name << ": outside the box";
        EXPECT_EQ(flatPixel(image.get(), 5, 5), target) << c.name << ": outside the box";
    }
}

// A new blender copies; fills write the colour with the copy rule and blend
// it with the over rule.
TEST(ImageBlender, NewBlenderAndFills)
{
    const uint32_t target = pack(0, 0, 200, 255);
    qo::Reference<ilVQMemoryImg> image = flatImage(4, 4, 4, target);
    qo::Reference<ImageBlender> blender(new ImageBlender(image.get()));
    qo::Reference<ilVQMemoryImg> picture = flatImage(2, 2, 4, pack(9, 8, 7, 6));
    EXPECT_EQ(blender->copyTile(0, 0, 2, 2, picture.get(), 0, 0, nullptr), 0);
    EXPECT_EQ(flatPixel(image.get(), 1, 1), pack(9, 8, 7, 6));

    unsigned int translucent = pack(0, 64, 0, 128);
    EXPECT_EQ(blender->fillTile(2, 2, 2, 2, &translucent), 0);
    EXPECT_EQ(flatPixel(image.get(), 3, 3), translucent);
    blender->SetBlendFunc(ImageBlender::kOver);
    // This box lies clear of both earlier writes, so it blends over the original target: blue 200
    // * 128 / 256 = 100, and alpha 128 + 255 * 128 / 256 = 128 + 127 = 255.
    EXPECT_EQ(blender->fillTile(2, 0, 2, 2, &translucent), 0);
    EXPECT_EQ(flatPixel(image.get(), 3, 1), pack(0, 64, 100, 255));
}

// A source the blend path cannot take (three channels) is reported and leaves
// the target as it was; the copy rule hands it to the image store.
TEST(ImageBlender, ThreeChannelSource)
{
    const uint32_t target = pack(1, 2, 3, 4);
    qo::Reference<ilVQMemoryImg> image = flatImage(2, 2, 4, target);
    qo::Reference<ilMemoryImg> rgb(new ilMemoryImg(ilSize(2, 2, 1, 3), ilUChar, ilInterleaved));
    const uint8_t grey[3] = {50, 60, 70};
    rgb->fillTile3D(0, 0, 0, 2, 2, 1, grey, nullptr, nullptr);
    qo::Reference<ImageBlender> blender(new ImageBlender(image.get()));

    blender->SetBlendFunc(ImageBlender::kOver);
    // Capturing has to start before the call that prints; GetCapturedStdout ends it, so the later
    // copy runs with normal output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(blender->copyTile(0, 0, 2, 2, rgb.get(), 0, 0, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "SoftPaintOps::rect_copy unable to blend due to image format incompatibilities\n");
    EXPECT_EQ(flatPixel(image.get(), 1, 1), target);

    blender->SetBlendFunc(ImageBlender::kCopy);
    EXPECT_EQ(blender->copyTile(0, 0, 2, 2, rgb.get(), 0, 0, nullptr), 0);
    EXPECT_EQ(channel(flatPixel(image.get(), 1, 1), 0), 50u);
}

} // namespace
