// The reference blender is the oracle of every composite test of the layer
// model; here it is held against the generic blender it stands in for.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BlenderFactory.h"
#include "CompositeTestSupport.h"
#include "ReferenceBlender.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

// Premultiplied pixels whose alpha is 0, 1, 128 or 255, colour at most alpha.
std::vector<std::uint32_t> pixels(std::mt19937& random, int count)
{
    const unsigned alphas[] = {0, 1, 128, 255};
    std::vector<std::uint32_t> out(static_cast<size_t>(count));
    for (std::uint32_t& p : out) {
        const unsigned a = alphas[random() % 4];
        p = a << 24;
        for (int c = 0; c < 3; ++c)
            p |= (a ? unsigned(random() % (a + 1)) : 0u) << (8 * c);
    }
    return out;
}

qo::Reference<ilSmartImage> imageOf(const void* data, int width, int height, int channels)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, channels)));
    image->setSubTile3D(0, 0, 0, width, height, 1, data, 0, 0, 0, width, height, 1, nullptr);
    return image;
}

TEST(ReferenceBlenderOracle, AgreesWithTheGenericBlender)
{
    // The blender's integer formulas divide by 256 where the definitions
    // divide by 255 (a level at most), and its masked forms first scale the
    // input by the mask and the opacity (one level more).
    struct Size { int width, height; };
    const Size sizes[] = {{4, 4}, {17, 5}, {64, 64}};
    const npc::BlendMode modes[] = {npc::eBlendNormal, npc::eBlendMultiply, npc::eBlendScreen, npc::eBlendReplace};
    std::mt19937 random(7);
    for (npc::BlendMode mode : modes) {
        // Replace is a brush mode, whose blender may come later than the
        // layer modes.
        if (!npc::createGenericBlender(mode)) {
            EXPECT_EQ(mode, npc::eBlendReplace) << "no generic blender for mode " << int(mode);
            continue;
        }
        for (const Size& size : sizes) {
            for (float opacity : {0.0f, 0.5f, 1.0f}) {
                for (bool masked : {false, true}) {
                    SCOPED_TRACE("mode " + std::to_string(int(mode)) + ", " + std::to_string(size.width) + " x " +
                                 std::to_string(size.height) + ", opacity " + std::to_string(opacity) +
                                 (masked ? ", masked" : ""));
                    const int count = size.width * size.height;
                    const std::vector<std::uint32_t> source = pixels(random, count);
                    const std::vector<std::uint32_t> before = pixels(random, count);
                                    std::vector<std::uint8_t> mask(static_cast<size_t>(count));
                    for (std::uint8_t& m : mask)
                        m = std::uint8_t(random() % 4 == 0 ? 0 : random() % 256);

                    qo::Reference<ilSmartImage> output = imageOf(before.data(), size.width, size.height, 4);
                    std::shared_ptr<npc::GenericBlender> blender = npc::createGenericBlender(mode);
                    blender->setOutputImage(output, 0, 0);
                    blender->setInputImage(imageOf(source.data(), size.width, size.height, 4), 0, 0, false);
                    if (masked)
                        blender->setMaskImage(imageOf(mask.data(), size.width, size.height, 1), 0, 0, false);
                    blender->setOpacity(opacity);
                    blender->blend(ilTile(0, 0, 0, size.width, size.height, 1));

                    std::vector<std::uint32_t> after(static_cast<size_t>(count));
                    output->getSubTile3D(0, 0, 0, size.width, size.height, 1, after.data(), 0, 0, 0, size.width,
                                         size.height, 1, nullptr);
                    int worst = 0, at = 0;
                    for (int i = 0; i < count; ++i) {
                        const std::uint32_t expected = ReferenceBlender::blendPixel(
                            mode, source[size_t(i)], before[size_t(i)], opacity, masked ? mask[size_t(i)] : 255);
                        const int d = channelDistance(expected, after[size_t(i)]);
                        if (d > worst) {
                            worst = d;
                            at = i;
                        }
                    }
                    EXPECT_LE(worst, kBlendTolerance) << "pixel " << at << ": source " << std::hex << source[size_t(at)]
                                                 << " over " << before[size_t(at)] << " gives " << after[size_t(at)];
                }
            }
        }
    }
}

} // namespace
