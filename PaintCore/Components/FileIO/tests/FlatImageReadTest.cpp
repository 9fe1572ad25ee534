/*
 * Compares the flat image reader with ImageMagick over many PNG, JPEG, BMP, GIF and TIFF layouts.
 * Two raw RGBA patterns are written first, make() turns one of them into a fixture file, and the
 * tests decode that file both ways and compare the pixels within a small tolerance. Other tests
 * cover CMYK conversion, row order, resolution, premultiplied alpha and files whose size cannot be
 * found.
 */
#include "qoQuickTimeImageIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageMagick.h"
#include "qoFileMetadata.h"
#include "qoFilename.h"
#include "qoPathText.h"

namespace {

// The odd size is useful: a 24-bit row takes 111 bytes and so needs padding to a multiple of four,
// and 16-pixel tiles do not fit evenly.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

// Straight RGBA, top row first: colour ramps, alpha ramping (smooth) or on
// and off (for formats with one transparent colour).
magick::Pixels pattern(bool smoothAlpha)
{
    magick::Pixels p;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The ramps stay within a byte: red ends at 36 * 7 = 252 and green at 22 * 11 = 242.
            // Blue reaches 792 and is wrapped, which gives it sharp edges.
            p.push_back(static_cast<unsigned char>(x * 7));
            p.push_back(static_cast<unsigned char>(y * 11));
            p.push_back(static_cast<unsigned char>((x * y) % 256));
            // The smooth alpha runs from 0 in the first column to 36 * 255 / 36 = 255 in the last.
            // The other one is 0 wherever x + y is a multiple of 5 and 255 elsewhere.
            p.push_back(static_cast<unsigned char>(smoothAlpha ? (x * 255) / (kWidth - 1) : (x + y) % 5 ? 255 : 0));
        }
    return p;
}

class FlatImageRead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_smooth = m_folder.file("smooth.rgba");
        m_binary = m_folder.file("binary.rgba");
        ASSERT_TRUE(writeFileBytes(m_smooth, pattern(true)));
        ASSERT_TRUE(writeFileBytes(m_binary, pattern(false)));
    }

    // A fixture made by ImageMagick from one of the patterns; the last
    // option may be a format prefix ("PNG8:") for the output.
    std::string make(const std::string& name, bool smoothAlpha, std::vector<std::string> options)
    {
        std::string prefix;
        // The emptiness test must come first, since the GIF fixture passes no options and back()
        // on an empty vector is undefined.
        if (!options.empty() && options.back().back() == ':') {
            prefix = options.back();
            options.pop_back();
        }
        // Raw RGBA data has no header, so the size and depth have to be given before the input
        // name.
        std::vector<std::string> arguments = {"-size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                              "-depth", "8", "rgba:" + (smoothAlpha ? m_smooth : m_binary)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const std::string out = m_folder.file(name);
        arguments.push_back(prefix + out);
        // A failed conversion is recorded but the path is still returned; the caller's read of the
        // file then fails as well.
        EXPECT_TRUE(magick::convert(arguments)) << name;
        return out;
    }

    static qo::Reference<ilVQMemoryImg> read(const std::string& file, qoFileMetadata* metadata = nullptr)
    {
        return qoQuickTimeImageIO::toIlVQMemoryImg(qoOS::fromUTF8(file.c_str()), metadata);
    }

    TestFolder m_folder;
    std::string m_smooth;
    std::string m_binary;
};

struct Fixture {
    const char* name;
    bool smoothAlpha;
    std::vector<std::string> options;
};

TEST_F(FlatImageRead, EveryLayoutMatchesTheOracle)
{
    // Formats without alpha turn it off, so reader and oracle both see opaque pixels. Palette
    // fixtures use the on-and-off pattern, as a single transparent colour cannot hold a ramp.
    const Fixture fixtures[] = {
        {"png32.png", true, {"PNG32:"}},
        {"png24.png", true, {"-alpha", "off", "PNG24:"}},
        {"png8.png", false, {"-alpha", "off", "-colors", "64", "PNG8:"}},
        {"grey.png", true, {"-alpha", "off", "-colorspace", "Gray", "-define", "png:color-type=0"}},
        {"grey-alpha.png", true, {"-colorspace", "Gray", "-define", "png:color-type=4"}},
        {"palette-trns.png", false, {"PNG8:"}},
        {"interlaced.png", true, {"-interlace", "PNG", "PNG32:"}},
        {"sixteen-bit.png", true, {"-depth", "16", "PNG64:"}},
        {"baseline.jpg", true, {"-alpha", "off", "-quality", "92"}},
        {"progressive.jpg", true, {"-alpha", "off", "-interlace", "JPEG"}},
        {"grey.jpg", true, {"-alpha", "off", "-colorspace", "Gray"}},
        {"rgb24.bmp", true, {"-alpha", "off", "BMP3:"}},
        {"rgba32.bmp", true, {"BMP:"}},
        {"palette8.bmp", false, {"-alpha", "off", "-type", "Palette", "BMP3:"}},
        {"rgb565.bmp", true, {"-alpha", "off", "-define", "bmp:subtype=RGB565", "BMP:"}},
        {"core.bmp", true, {"-alpha", "off", "BMP2:"}},
        {"transparent.gif", false, {}},
        {"none.tif", true, {"-compress", "None"}},
        {"lzw.tif", true, {"-compress", "LZW"}},
        {"deflate.tif", true, {"-compress", "Zip"}},
        {"jpeg.tif", true, {"-alpha", "off", "-compress", "JPEG"}},
        {"tiled.tif", true, {"-define", "tiff:tile-geometry=16x16"}},
        {"planar.tif", true, {"-interlace", "Plane"}},
        {"palette.tif", false, {"-alpha", "off", "-type", "Palette"}},
        {"sixteen-bit.tif", true, {"-depth", "16"}},
        {"unassociated.tif", true, {"-define", "tiff:alpha=unassociated"}},
        {"associated.tif", true, {"-define", "tiff:alpha=associated"}},
    };
    for (const Fixture& f : fixtures) {
        const std::string file = make(f.name, f.smoothAlpha, f.options);
        qo::Reference<ilVQMemoryImg> image = read(file);
        // The image is used right below, so a null one ends the test here; the softer expectations
        // let the remaining fixtures run.
        ASSERT_TRUE(image) << f.name;
        EXPECT_EQ(image->getWidth(), kWidth) << f.name;
        EXPECT_EQ(image->getHeight(), kHeight) << f.name;
        const magick::Pixels oracle = magick::rgba(file);
        // Lossy fixtures are recognised by name: those containing "jpg", plus the TIFF with JPEG
        // compression. A new lossy fixture has to follow this naming or be added here, or it gets
        // the tighter limit.
        const bool lossy = std::string(f.name).find("jpg") != std::string::npos ||
                           std::string(f.name) == "jpeg.tif";
        // Lossy data decoded by another decoder differs by its rounding.
        EXPECT_LE(magick::largestDifference(magick::topDown(image.get()), oracle), lossy ? 2 : 1) << f.name;
        int width = 0, height = 0;
        EXPECT_TRUE(qoQuickTimeImageIO::getImageDimension(qoOS::fromUTF8(file.c_str()), width, height)) << f.name;
        // Both dimensions are folded into one number, here 37023, so a single comparison covers
        // them.
        EXPECT_EQ(width * 1000 + height, kWidth * 1000 + kHeight) << f.name;
    }
}

TEST_F(FlatImageRead, CMYKJPEGIsConvertedToRGB)
{
    const std::string file = make("cmyk.jpg", true, {"-alpha", "off", "-colorspace", "CMYK", "-quality", "95"});
    // Makes sure the fixture really is CMYK; otherwise the test could pass without any conversion
    // taking place.
    ASSERT_EQ(magick::identify(file, "%[colorspace]"), "CMYK");
    qo::Reference<ilVQMemoryImg> image = read(file);
    ASSERT_TRUE(image);
    const std::string rgb = m_folder.file("cmyk-as-rgb.rgba");
    std::string out;
    // The oracle's own conversion to sRGB is written to standard output as raw pixels and captured
    // in the string.
    ASSERT_EQ(runProgram({"convert-im6.q16", file, "-colorspace", "sRGB", "-depth", "8", "rgba:-"}, &out), 0);
    // Two CMYK conversions may differ a little at single pixels, so the overall signal-to-noise
    // ratio is checked instead of the largest difference.
    EXPECT_GT(magick::psnr(magick::topDown(image.get()), magick::Pixels(out.begin(), out.end())), 40);
}

TEST_F(FlatImageRead, TopDownBMP)
{
    // The oracle writes BMPs bottom up; the same pixels top down need a
    // negative height and the rows reversed.
    const std::string bottomUp = make("bottom-up.bmp", true, {"-alpha", "off", "BMP3:"});
    std::vector<unsigned char> bytes = readFileBytes(bottomUp);
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which the fixed positions
    // below rely on.
    ASSERT_GE(bytes.size(), 54u);
    // The offset of the pixel data is little-endian at byte 10; its two low bytes are enough for a
    // file this small.
    const unsigned offset = bytes[10] | bytes[11] << 8;
    // Rows are padded to four bytes: 37 * 3 = 111 becomes 114 / 4 * 4 = 112.
    const size_t stride = (kWidth * 3 + 3) / 4 * 4;
    std::vector<unsigned char> flipped = bytes;
    // Row y of the new file is taken from row 22 - y of the old one. Copying from the untouched
    // bytes keeps rows from being overwritten before they are read.
    for (int y = 0; y < kHeight; ++y)
        std::copy(bytes.begin() + long(offset + stride * size_t(kHeight - 1 - y)),
                  bytes.begin() + long(offset + stride * size_t(kHeight - y)),
                  flipped.begin() + long(offset + stride * size_t(y)));
    const int negative = -kHeight;
    // The height is a little-endian 32-bit field at byte 22. For -23 the bytes are E9 FF FF FF.
    for (int i = 0; i < 4; ++i)
        flipped[22 + size_t(i)] = static_cast<unsigned char>(unsigned(negative) >> (8 * i));
    const std::string topDown = m_folder.file("top-down.bmp");
    ASSERT_TRUE(writeFileBytes(topDown, flipped));
    qo::Reference<ilVQMemoryImg> image = read(topDown);
    ASSERT_TRUE(image);
    // The oracle reads the bottom-up file, because both files must show the same picture.
    EXPECT_LE(magick::largestDifference(magick::topDown(image.get()), magick::rgba(bottomUp)), 1);
}

TEST_F(FlatImageRead, ResolutionComesFromTheFile)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        double dpi;
    };
    // Resolution is reported per inch whatever unit the file uses: 118.11 per centimetre times
    // 2.54 is about 300. A file that gives no density reads as 72.
    const Case cases[] = {
        {"300dpi.jpg", {"-alpha", "off", "-density", "300", "-units", "PixelsPerInch"}, 300},
        {"pHYs.png", {"-density", "118.11", "-units", "PixelsPerCentimeter", "PNG32:"}, 300},
        {"150dpi.tif", {"-density", "150", "-units", "PixelsPerInch"}, 150},
        {"no density.bmp", {"-alpha", "off", "-units", "Undefined", "-density", "0", "BMP3:"}, 72},
    };
    for (const Case& c : cases) {
        const std::string file = make(c.name, true, c.options);
        qoFileMetadata metadata;
        // These values are planted to show what reading does to a metadata object already in use:
        // the layer count and artist are cleared, the blend-mode counts survive.
        metadata.m_layerCount = 5;
        metadata.m_artist = "someone";
        metadata.m_blendModeCounts[3] = 2;
        ASSERT_TRUE(read(file, &metadata)) << c.name;
        EXPECT_NEAR(metadata.m_xResolution, c.dpi, 0.01) << c.name;
        EXPECT_NEAR(metadata.m_yResolution, c.dpi, 0.01) << c.name;
        EXPECT_EQ(metadata.m_resolutionUnit, 2) << c.name;
        EXPECT_EQ(metadata.m_layerCount, 0) << c.name << ": the rest is reset";
        EXPECT_TRUE(metadata.m_artist.empty()) << c.name;
        EXPECT_EQ(metadata.m_blendModeCounts[3], 2) << c.name << ": the blend-mode counts stay";
    }
}

TEST_F(FlatImageRead, StraightAlphaIsPremultiplied)
{
    const magick::Pixels one = {100, 50, 20, 128};
    const std::string raw = m_folder.file("one.rgba");
    ASSERT_TRUE(writeFileBytes(raw, one));
    for (const char* name : {"one.png", "one.tif", "one.bmp"}) {
        const std::string file = m_folder.file(name);
        ASSERT_TRUE(magick::convert({"-size", "1x1", "-depth", "8", "rgba:" + raw, file})) << name;
        qo::Reference<ilVQMemoryImg> image = read(file);
        ASSERT_TRUE(image) << name;
        const unsigned char* p = image->getData();
        // Each colour is scaled by 128 / 255: 100 becomes 50, 50 becomes 25 and 20 becomes 10,
        // while alpha itself is unchanged.
        EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{50, 25, 10, 128})) << name;
    }
}

TEST_F(FlatImageRead, SizesThatAreNotKnownFail)
{
    const std::string png = make("whole.png", true, {"PNG32:"});
    std::vector<unsigned char> bytes = readFileBytes(png);
    const std::string cut = m_folder.file("cut.png");
    // Twenty bytes hold the PNG signature, the chunk length and type, and the width, but stop just
    // before the height.
    ASSERT_TRUE(writeFileBytes(cut, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 20)));
    qoQuickTimeImageIO format;
    // Three ways to fail: a cut header, no file at all, and raw pixels that carry no header.
    for (const std::string& file : {cut, m_folder.file("missing.png"), m_smooth}) {
        // The odd starting value shows that a failed query leaves the caller's variables alone,
        // where zero could not be told from a reset.
        int width = -7, height = -7;
        EXPECT_FALSE(format.getFlattenedImageSize(qoOS::Filename(qoOS::fromUTF8(file.c_str())), width, height))
            << file;
        EXPECT_EQ(width, -7) << file;
        EXPECT_EQ(height, -7) << file;
        EXPECT_FALSE(read(file)) << file;
    }
}

} // namespace
