/*
 * Feeds damaged image files to the flat image reader and checks that whatever it does decode is
 * consistent. ImageMagick writes small valid seed files in many layouts, runFuzz calls back with
 * byte strings based on them, and each input is written to one reused file, measured and then
 * decoded. A refused input is a fine outcome; a decoded one must match the reported size and hold
 * premultiplied pixels.
 */
#include "qoQuickTimeImageIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FuzzDriver.h"
#include "ImageMagick.h"
#include "qoPathText.h"

namespace {

// The flat route tries every file whatever its extension: each input goes
// through the size query and the reader, which must answer or fail cleanly.
class FlatImageFuzz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_input = m_folder.file("input");
        m_source = m_folder.file("source.png");
        // The second gradient becomes the alpha channel, so the seeds that keep alpha cover
        // partial transparency and not just opaque pixels.
        ASSERT_TRUE(magick::convert({"-size", "19x13", "gradient:red-blue", "(", "-size", "19x13",
                                     "gradient:white-black", ")", "-alpha", "off", "-compose", "CopyOpacity",
                                     "-composite", "PNG32:" + m_source}));
    }

    // A small file of the oracle's making.
    FuzzBytes seed(const std::string& name, std::vector<std::string> options)
    {
        const std::string file = m_folder.file(name);
        // The source goes in front because ImageMagick applies options to images already read. It
        // also keeps the list from being empty when back() is called below, as for the GIF seed
        // with no options.
        options.insert(options.begin(), m_source);
        // A last option ending in a colon, such as "BMP3:", is an output format and must be joined
        // to the file name instead of standing alone.
        const std::string prefix = options.back().back() == ':' ? options.back() : std::string();
        if (!prefix.empty())
            options.pop_back();
        options.push_back(prefix + file);
        EXPECT_TRUE(magick::convert(options)) << name;
        FuzzBytes bytes = readFileBytes(file);
        EXPECT_FALSE(bytes.empty()) << name;
        return bytes;
    }

    void readAll(const FuzzBytes& bytes)
    {
        writeFileBytes(m_input, bytes);
        const qoString::IString path = qoOS::fromUTF8(m_input.c_str());
        int width = 0, height = 0;
        // The size query runs on each input, even one the reader then refuses, so both parsers see
        // the damaged bytes.
        const bool sized = qoQuickTimeImageIO::getImageDimension(path, width, height);
        qo::Reference<ilVQMemoryImg> image = qoQuickTimeImageIO::toIlVQMemoryImg(path);
        if (image) {
            // A decoded image is a valid one of the size the header gave.
            ASSERT_TRUE(sized);
            ASSERT_EQ(image->getWidth(), width);
            ASSERT_EQ(image->getHeight(), height);
            const unsigned char* p = image->getData();
            // In premultiplied pixels no colour value can exceed its alpha, so the loop also
            // catches pixels left unfilled or wrongly scaled.
            for (size_t i = 0; i < size_t(width) * size_t(height) * 4; i += 4)
                ASSERT_TRUE(p[i] <= p[i + 3] && p[i + 1] <= p[i + 3] && p[i + 2] <= p[i + 3]);
        }
    }

    void fuzz(const std::vector<FuzzBytes>& seeds, double ciSeconds, unsigned seed)
    {
        FuzzOptions options;
        options.seed = seed;
        options.seconds = fuzzSeconds(ciSeconds);
        options.hangFile = m_folder.path() + ".hang";
        const int runs = runFuzz(seeds, [this](const FuzzBytes& b) { readAll(b); }, options);
        // More runs than seeds are required, so a session that stops after the seeds alone fails
        // instead of passing quietly.
        EXPECT_GT(runs, int(seeds.size()));
    }

    TestFolder m_folder;
    std::string m_input;
    std::string m_source;
};

TEST_F(FlatImageFuzz, LibraryCodecs)
{
    // The seeds differ in interlacing, colour model, compression and tiling, so changes to their
    // bytes reach different decoding paths.
    fuzz({seed("a.png", {"PNG32:"}), seed("i.png", {"-interlace", "PNG", "PNG8:"}),
          seed("a.jpg", {"-alpha", "off"}), seed("p.jpg", {"-alpha", "off", "-interlace", "JPEG"}),
          seed("c.jpg", {"-alpha", "off", "-colorspace", "CMYK"}), seed("a.gif", {}),
          seed("a.tif", {"-compress", "LZW"}), seed("t.tif", {"-define", "tiff:tile-geometry=16x16"}),
          seed("a.bmp", {"BMP:"})},
         4, 1);
}

TEST_F(FlatImageFuzz, OwnBMPParser)
{
    // These seeds vary the header version and the pixel layout: 24-bit, palette, one-bit and 565
    // masks.
    fuzz({seed("v5.bmp", {"BMP:"}), seed("rgb24.bmp", {"-alpha", "off", "BMP3:"}),
          seed("palette.bmp", {"-alpha", "off", "-type", "Palette", "BMP3:"}),
          seed("sixteen.bmp", {"-alpha", "off", "-colors", "16", "BMP3:"}),
          seed("one-bit.bmp", {"-alpha", "off", "-monochrome", "BMP3:"}),
          seed("rgb565.bmp", {"-alpha", "off", "-define", "bmp:subtype=RGB565", "BMP:"}),
          seed("core.bmp", {"-alpha", "off", "BMP2:"})},
         6, 2);
}

} // namespace
