/*
 * Runs the PNG conversions of PresetUtils in both directions: decoding each accepted kind,
 * refusing unsuitable files, encoding with and without a flip, and decoding randomly damaged
 * files. The helpers patch header fields at fixed offsets and then renew the header checksum,
 * since libpng would otherwise reject the file for the checksum and the field itself would go
 * untested. Two tests compare the global count of live images before and after, so an image leaked
 * on a failure path shows up.
 */
#include <cstdint>
#include <cstdlib>
#include <png.h>
#include <random>

#include "PresetTestSupport.h"
#include "PresetUtils.h"
#include "ilVQMemoryImg.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The CRC-32 that PNG stores after each chunk, computed bit by bit with the reflected polynomial,
// starting from all ones and inverted at the end.
uint32_t crc32Of(const unsigned char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four bytes in place, most significant first, as PNG stores its integers: 0x12345678
// is written as 12 34 56 78.
void putBig32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((value >> (24 - 8 * i)) & 0xFF);
}

// The header chunk's fields sit at fixed offsets after the 8-byte signature.
constexpr size_t kWidthAt = 16, kHeightAt = 20, kBitDepthAt = 24, kColorTypeAt = 25, kHeaderCrcAt = 29;

void fixHeaderCrc(std::string& png)
{
    // A chunk's checksum covers its type and data but not its length. The type starts at 12, after
    // the 8-byte signature and 4-byte length, and 4 type bytes plus 13 data bytes make 17, ending
    // at 29 where the checksum is stored.
    putBig32(png, kHeaderCrcAt, crc32Of(reinterpret_cast<const unsigned char*>(png.data()) + 12, 17));
}

// Takes the file by value, so the caller's copy can serve several cases. Only the header changes;
// the compressed pixels still describe the original size.
std::string withHeaderSize(std::string png, uint32_t width, uint32_t height)
{
    putBig32(png, kWidthAt, width);
    putBig32(png, kHeightAt, height);
    fixHeaderCrc(png);
    return png;
}

// Counts one byte per sample and no padding between rows, which fits the 8-bit interleaved images
// used here.
Bytes pixelsOf(ilVQMemoryImg& image)
{
    const uint8_t* data = image.getData();
    return Bytes(data, data + size_t(image.getWidth()) * size_t(image.getHeight()) * size_t(image.getNumChans()));
}

// The copy is not bounded by the image, so pixels must hold no more than width * height * channels
// bytes.
qo::Reference<ilVQMemoryImg> makeImage(int width, int height, int channels, const Bytes& pixels)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
    std::copy(pixels.begin(), pixels.end(), image->getData());
    return image;
}

// Rounds to the nearest 8-bit value, which differs from dropping the low byte: 0x00FF gives (255 *
// 255 + 32767) / 65535 = 1, not 0. The largest product, 65535 * 255, still fits an int.
int scaled16(int high, int low)
{
    return ((high << 8 | low) * 255 + 32767) / 65535;
}

TEST(PngDecode, ConvertsTheStoredKindsTo8BitGreyOrRGBA)
{
    // samples are in stored form, so a 16-bit sample takes two bytes with the high one first and
    // small depths are packed; expected holds one byte per channel after conversion.
    struct Case {
        const char* name;
        int width, height, colorType, bitDepth;
        Bytes samples;
        bool interlaced;
        int channels;
        Bytes expected;
    };
    // In the 1-bit case 0xA0 is the bits 10100000, one per pixel, so the set bits at positions 0
    // and 2 become 255 and the others 0.
    const Case cases[] = {
        {"RGB widened with alpha 255", 3, 2, PNG_COLOR_TYPE_RGB, 8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, false, 4,
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}},
        {"RGBA as stored", 2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8}, false, 4,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"grey", 2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 64, 128, 255}, false, 1, {0, 64, 128, 255}},
        {"16-bit RGB scaled to 8", 1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0xFF, 0xFF, 0x00, 0x80}, false, 4,
         {Bytes::value_type(scaled16(0x12, 0x34)), 255, Bytes::value_type(scaled16(0, 0x80)), 255}},
        {"16-bit grey scaled to 8", 2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x00, 0x00, 0xFF, 0xFF}, false, 1, {0, 255}},
        {"1-bit grey widened", 8, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}, false, 1, {255, 0, 255, 0, 0, 0, 0, 0}},
        {"interlaced RGBA", 3, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
          19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, true, 4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
          19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = makePng(c.width, c.height, c.colorType, c.bitDepth, c.samples, c.interlaced);
        ASSERT_FALSE(png.empty());
        qo::Reference<ilVQMemoryImg> image;
        ASSERT_TRUE(PresetUtils::translateToImage(*toData(png), image));
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_EQ(image->getNumChans(), c.channels);
        EXPECT_EQ(pixelsOf(*image), c.expected) << "rows in file order";
    }
}

TEST(PngDecode, RefusesWhatTheStoreCannotHoldAndEmptiesTheOutput)
{
    const std::string grey = makePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {7});
    const std::string rgb = makePng(2, 2, PNG_COLOR_TYPE_RGB, 8, Bytes(12, 9));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The resized headers carry a valid checksum, so they are refused for their size. The case of
    // the largest size passes the header check and fails only while rows are read, after the image
    // was allocated.
    const Case cases[] = {
        {"palette", makePng(2, 1, PNG_COLOR_TYPE_PALETTE, 1, {0x80})},
        {"grey with alpha", makePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {1, 2})},
        {"header claims 100000 x 100000", withHeaderSize(grey, 100000, 100000)},
        {"one pixel too wide", withHeaderSize(grey, PresetUtils::kMaxImageSide + 1, 1)},
        {"one pixel too high", withHeaderSize(grey, 1, PresetUtils::kMaxImageSide + 1)},
        {"largest size, data for one pixel", withHeaderSize(grey, PresetUtils::kMaxImageSide, 1)},
        {"truncated", rgb.substr(0, rgb.size() / 2)},
        {"not a PNG", std::string("GIF89a and then some bytes")},
    };
    const int32_t imagesBefore = ilVQMemoryImg::MemoryImgCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a real image, so a null reference afterwards proves that the call emptied
        // it.
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(1, 1, 1, 1), ilUChar, ilInterleaved));
        EXPECT_FALSE(PresetUtils::translateToImage(*toData(c.bytes), image));
        EXPECT_TRUE(image.isNull()) << "no stale or half-decoded image";
    }
    qo::Reference<ilVQMemoryImg> image;
    qoData empty(nullptr, 0, false);
    EXPECT_FALSE(PresetUtils::translateToImage(empty, image));
    EXPECT_EQ(ilVQMemoryImg::MemoryImgCount, imagesBefore);
}

TEST(PngEncode, WritesGreyOrRGBAAndFlipsOnlyTheStoredRows)
{
    struct Case {
        const char* name;
        int channels;
        bool flip;
        int colorType;
        Bytes pixels; // 2 x 2
        Bytes decoded;
    };
    // The flipped cases swap whole rows and keep the order within each: grey rows (1, 2) and (3,
    // 4) come back as (3, 4) and (1, 2).
    const Case cases[] = {
        {"grey", 1, false, PNG_COLOR_TYPE_GRAY, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"grey flipped", 1, true, PNG_COLOR_TYPE_GRAY, {1, 2, 3, 4}, {3, 4, 1, 2}},
        {"RGBA", 4, false, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"RGBA flipped", 4, true, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilVQMemoryImg> image = makeImage(2, 2, c.channels, c.pixels);
        qo::Reference<qoData> png;
        ASSERT_TRUE(PresetUtils::translateFromImage(*image, png, c.flip));
        ASSERT_FALSE(png.isNull());
        // Looks at the encoded header itself, because the decoder widens RGB to four channels and
        // a round trip alone would not reveal a wrong colour type.
        EXPECT_EQ(int(png->getDataPtr()[kColorTypeAt]), c.colorType);
        EXPECT_EQ(int(png->getDataPtr()[kBitDepthAt]), 8);
        EXPECT_EQ(pixelsOf(*image), c.pixels) << "the image itself is not flipped";
        qo::Reference<ilVQMemoryImg> back;
        ASSERT_TRUE(PresetUtils::translateToImage(*png, back));
        EXPECT_EQ(pixelsOf(*back), c.decoded);
    }
}

TEST(PngEncode, RefusesImagesItCannotReadBack)
{
    struct Case {
        const char* name;
        int width, height, channels;
    };
    const Case cases[] = {{"two channels", 1, 1, 2},
                          {"three channels", 1, 1, 3},
                          {"wider than the largest blob", PresetUtils::kMaxImageSide + 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilVQMemoryImg> image(
            new ilVQMemoryImg(ilSize(c.width, c.height, 1, c.channels), ilUChar, ilInterleaved));
        // Unlike decoding, a refused encode must leave the output as it was, so the reference
        // starts with four known bytes.
        qo::Reference<qoData> png = toData("kept");
        EXPECT_FALSE(PresetUtils::translateFromImage(*image, png, false));
        EXPECT_EQ(png->getDataSize(), 4u) << "output unchanged";
    }
}

// Seeded mutations of small valid files: every result is a refusal or a
// well-formed image of the size the header states.  Runs briefly by default;
// BRUSHPRESETS_PNG_FUZZ_ITERATIONS asks for more.
TEST(PngDecode, SurvivesMutatedFiles)
{
    const char* requested = std::getenv("BRUSHPRESETS_PNG_FUZZ_ITERATIONS");
    // Text that atoi reads as 0 runs no rounds, and the check for at least one accepted file then
    // fails.
    const int iterations = requested ? std::atoi(requested) : 400;
    // The sample counts follow from the layouts. Nine 2-bit pixels take 18 bits, rounded up to 3
    // bytes per row, hence 6 bytes for two rows; 3 x 3 RGB at 16 bits takes 9 * 3 * 2 = 54.
    const std::string seeds[] = {
        makePng(5, 4, PNG_COLOR_TYPE_GRAY, 8, Bytes(20, 77)),
        makePng(6, 3, PNG_COLOR_TYPE_RGB, 8, Bytes(54, 12)),
        makePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, Bytes(64, 200), true),
        makePng(3, 3, PNG_COLOR_TYPE_RGB, 16, Bytes(54, 0x5A)),
        makePng(9, 2, PNG_COLOR_TYPE_GRAY, 2, Bytes(6, 0x1B)),
    };
    const uint32_t sizes[] = {0, 1, 2, 7, 64, 4095, 4096, 4097, 65535, 100000, 0x7FFFFFFFu, 0xFFFFFFFFu};
    const int32_t imagesBefore = ilVQMemoryImg::MemoryImgCount;
    // A fixed seed repeats the same mutations on each run of a build, so a failing round can be
    // reproduced.
    std::mt19937 random(20240611);
    int accepted = 0;
    for (int round = 0; round < iterations; ++round) {
        for (const std::string& seed : seeds) {
            std::string png = seed;
            const int mutations = 1 + int(random() % 3);
            for (int m = 0; m < mutations; ++m) {
                switch (random() % 6) {
                case 0: // a random byte anywhere
                    png[random() % png.size()] = char(random());
                    break;
                case 1: // header sizes, with a matching checksum
                    putBig32(png, random() % 2 ? kWidthAt : kHeightAt, sizes[random() % std::size(sizes)]);
                    fixHeaderCrc(png);
                    break;
                case 2: // colour type and bit depth, with a matching checksum
                    // Values 0 to 7 include 1, 5 and 7, which PNG does not define, and the depths
                    // run from 1 to 32, where 32 is illegal. Valid and invalid pairs thus both
                    // arrive with a correct checksum.
                    png[kColorTypeAt] = char(random() % 8);
                    png[kBitDepthAt] = char(1u << (random() % 6));
                    fixHeaderCrc(png);
                    break;
                case 3: // the length of a chunk after the header
                    // The second chunk starts at 33, after the signature (8) and the whole header
                    // chunk (4 + 4 + 13 + 4 = 25). Its length field occupies bytes 33 to 36.
                    if (png.size() > 37)
                        putBig32(png, 33, uint32_t(random()) % 0x10000u);
                    break;
                case 4: // cut short
                    png.resize(random() % png.size());
                    break;
                default: // bytes inserted
                    png.insert(random() % png.size(), std::string(1 + random() % 8, char(random())));
                    break;
                }
                // Cutting can leave nothing, and the next mutation would then take a remainder by
                // zero, so it starts over from the seed.
                if (png.empty())
                    png = seed;
            }
            qo::Reference<ilVQMemoryImg> image;
            if (!PresetUtils::translateToImage(*toData(png), image)) {
                ASSERT_TRUE(image.isNull());
                continue;
            }
            ++accepted;
            ASSERT_FALSE(image.isNull());
            const int channels = image->getNumChans();
            ASSERT_TRUE(channels == 1 || channels == 4);
            ASSERT_NE(image->getData(), nullptr);
            ASSERT_GT(image->getWidth(), 0);
            ASSERT_LE(image->getWidth(), PresetUtils::kMaxImageSide);
            ASSERT_LE(image->getHeight(), PresetUtils::kMaxImageSide);
            const auto* header = reinterpret_cast<const unsigned char*>(png.data());
            // Compares with the mutated file's own header, not the seed's, since a mutation may
            // have changed the width legitimately.
            EXPECT_EQ(uint32_t(image->getWidth()),
                      uint32_t(header[16]) << 24 | uint32_t(header[17]) << 16 | uint32_t(header[18]) << 8 | header[19]);
        }
    }
    EXPECT_GT(accepted, 0) << "some mutations leave a readable file";
    EXPECT_EQ(ilVQMemoryImg::MemoryImgCount, imagesBefore);
}

} // namespace
