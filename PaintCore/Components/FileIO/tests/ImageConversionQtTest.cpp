/*
 * Turns small ilVQMemoryImg pictures into QImages under the various flags and back, checking byte
 * order, row order, logical size and whether the source image is restored. Conversion may rework
 * the source's own buffer, which is why the tests keep a copy of its bytes to compare with.
 */
#include "qoQuickTimeImageIOQt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// 3 x 2, rows bottom-up: bottom row pixels 0..2, top row 3..5, each
// (10n, 10n+1, 10n+2, 255).
qo::Reference<ilVQMemoryImg> sample(int width = 3, int height = 2)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    for (int i = 0; i < width * height; ++i) {
        unsigned char* p = image->getData() + 4 * i;
        // The cast wraps modulo 256, so larger samples repeat: pixel 26 starts with 260 - 256 = 4.
        p[0] = static_cast<unsigned char>(10 * i);
        p[1] = static_cast<unsigned char>(10 * i + 1);
        p[2] = static_cast<unsigned char>(10 * i + 2);
        p[3] = 255;
    }
    return image;
}

std::vector<unsigned char> bytes(ilVQMemoryImg* image)
{
    return std::vector<unsigned char>(image->getData(), image->getData() + 4 * image->getWidth() * image->getHeight());
}

TEST(ImageConversionQt, FlagsAndRestore)
{
    struct Case {
        const char* name;
        bool systemOrder, toARGB, flip;
        // Bytes of the Qt image's first pixel (top-left when flipped).
        std::vector<int> first;
    };
    // Flipping brings the top row first, so the first pixel is number 3, (30, 31, 32, 255).
    // Reversing its four bytes gives (255, 32, 31, 30), and toARGB then swaps the first and third
    // of those.
    const Case cases[] = {
        {"system order, flipped", true, false, true, {30, 31, 32, 255}},
        {"system order, as stored", true, false, false, {0, 1, 2, 255}},
        {"reversed", false, false, true, {255, 32, 31, 30}},
        {"reversed to ARGB", false, true, true, {31, 32, 255, 30}},
    };
    for (const Case& c : cases) {
        qo::Reference<ilVQMemoryImg> image = sample();
        const std::vector<unsigned char> before = bytes(image.get());
        const QImage out = qoQuickTimeImageIOQt::fromIlVQMemoryImg(image.get(), c.systemOrder, true, c.toARGB, c.flip);
        ASSERT_FALSE(out.isNull()) << c.name;
        const unsigned char* p = out.constScanLine(0);
        EXPECT_EQ(std::vector<int>(p, p + 4), c.first) << c.name;
        EXPECT_EQ(bytes(image.get()), before) << c.name << ": restored";
        qoQuickTimeImageIOQt::fromIlVQMemoryImg(image.get(), c.systemOrder, false, c.toARGB, c.flip);
        // Without restoring, the source keeps the changes. System order without a flip needs none,
        // so that row alone must leave the bytes equal.
        EXPECT_EQ(bytes(image.get()) != before, !c.systemOrder || c.flip) << c.name << ": left changed";
    }
}

TEST(ImageConversionQt, ScalesAndRoundTrip)
{
    qo::Reference<ilVQMemoryImg> image = sample(101, 51);
    const QImage scaled = qoQuickTimeImageIOQt::fromIlVQMemoryImg(image.get(), 2.0f, true, true, false, true);
    // Sizes are compared in logical units, pixels divided by the device pixel ratio. The odd sizes
    // test rounding up: 101 / 2 = 50.5 becomes 51, and 51 / 2 = 25.5 becomes 26.
    EXPECT_EQ(qRound(scaled.width() / scaled.devicePixelRatio()), 51);
    EXPECT_EQ(qRound(scaled.height() / scaled.devicePixelRatio()), 26);

    qo::Reference<ilVQMemoryImg> high = sample(202, 102);
    const QImage hd = qoQuickTimeImageIOQt::fromIlVQMemoryImgHD(image.get(), high.get(), true, true, false, true);
    EXPECT_EQ(hd.devicePixelRatio(), 2.0);
    EXPECT_EQ(hd.width() / 2, 101);

    const QImage shown = qoQuickTimeImageIOQt::fromIlVQMemoryImg(image.get(), true, true, false, true);
    qo::Reference<ilVQMemoryImg> back = qoQuickTimeImageIOQt::toIlVQMemoryImg(shown);
    ASSERT_TRUE(back);
    // Holds only if the flip is undone on the way back and the earlier conversions restored the
    // image.
    EXPECT_EQ(bytes(back.get()), bytes(image.get()));
    EXPECT_FALSE(qoQuickTimeImageIOQt::toIlVQMemoryImg(QImage()));
}

} // namespace
