/*
 * Writes small PNG, JPEG and GIF files with libpng, libjpeg and giflib and checks what
 * toIlVQMemoryImg makes of them. A test passes the path of a written file to read() and compares
 * chosen pixels through expectPixel(). The expected image is eight-bit RGBA with the bottom row
 * first and colour multiplied by alpha; pixelFromTop() turns the row order round so that tests can
 * use file coordinates. Fixture names go through path(), which records them so that TearDown can
 * empty the folder before removing it. Undecodable files must give a null reference.
 */
#include "qoQuickTimeImageIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include "qoPathText.h"

namespace {

// Members stand in memory order, so pixelFromTop can fill them from four consecutive bytes.
struct RGBA {
    unsigned char r, g, b, a;
};

// Each test writes its files into a fresh folder with the codec libraries
// themselves, so that every fixture says what it holds.
class ImageReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/qoImageReaderTest.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_root = name;
    }
    void TearDown() override
    {
        // rmdir removes only an empty folder, so the files go first. The result of remove is
        // ignored, which lets a recorded name that was never written pass.
        for (const std::string& file : m_files)
            std::remove(file.c_str());
        rmdir(m_root.c_str());
    }

    std::string path(const std::string& name)
    {
        // The name is recorded before the file exists, so a fixture that fails half-way is still
        // deleted. Callers get a copy, because a later push_back may move the stored strings.
        m_files.push_back(m_root + "/" + name);
        return m_files.back();
    }

    qo::Reference<ilVQMemoryImg> read(const std::string& file)
    {
        return qoQuickTimeImageIO::toIlVQMemoryImg(qoOS::fromUTF8(file.c_str()));
    }

    // Pixels in file order (top row first), format one of PNG_FORMAT_*.
    std::string writePNG(const std::string& name, int width, int height, png_uint_32 format, const void* pixels,
                         const void* colourMap = nullptr, int colourCount = 0)
    {
        const std::string file = path(name);
        png_image png;
        // libpng's simplified interface expects a zeroed structure with the version set before any
        // call.
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        png.width = png_uint_32(width);
        png.height = png_uint_32(height);
        png.format = format;
        png.colormap_entries = png_uint_32(colourCount);
        // The first 0 keeps 16-bit input at 16 bits instead of converting it to 8; the second lets
        // libpng work out the stride of tightly packed rows.
        EXPECT_TRUE(png_image_write_to_file(&png, file.c_str(), 0, pixels, 0, colourMap)) << png.message;
        return file;
    }

    std::string writeJPEG(const std::string& name, int width, int height, int channels, const unsigned char* pixels)
    {
        const std::string file = path(name);
        FILE* out = std::fopen(file.c_str(), "wb");
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        // The error handler goes in before jpeg_create_compress, which may already report through
        // it.
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, out);
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = channels;
        // jpeg_set_defaults derives its settings from the input colour space, so this assignment
        // has to come first.
        info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 95, TRUE);
        jpeg_start_compress(&info, TRUE);
        for (int y = 0; y < height; ++y) {
            // libjpeg takes a non-const row pointer even though compressing only reads it. In a
            // 16-pixel RGB image, row 2 starts at byte 2 * 16 * 3 = 96.
            JSAMPROW row = const_cast<unsigned char*>(pixels) + size_t(y) * size_t(width) * size_t(channels);
            jpeg_write_scanlines(&info, &row, 1);
        }
        // Finishing flushes the last buffered bytes to the stream, and libjpeg does not close it,
        // so fclose comes after.
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(out);
        return file;
    }

    // A 4 x 3 logical screen holding two frames; the first covers only the
    // 2 x 2 box at (1, 1) and has a transparent colour.
    std::string writeTwoFrameGIF(const std::string& name, int transparentIndex)
    {
        const std::string file = path(name);
        int error = 0;
        GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
        GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
        // giflib wants a colour count that is a power of two. The screen descriptor takes its own
        // copy, so this map is freed separately at the end.
        ColorMapObject* map = GifMakeMapObject(4, colours);
        // Graphics control extensions belong to GIF89a. The version is chosen before the screen
        // descriptor, which writes the file header.
        EGifSetGifVersion(gif, true);
        EXPECT_EQ(EGifPutScreenDesc(gif, 4, 3, 2, 0, map), GIF_OK);

        GraphicsControlBlock control{};
        // A control block applies to the next image only, so the second frame has no transparent
        // index.
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), GIF_OK);
        EXPECT_EQ(EGifPutImageDesc(gif, 1, 1, 2, 2, false, nullptr), GIF_OK);
        // With transparentIndex 3, the clear pixel is the box's bottom right, which is (2, 2) on
        // the screen.
        GifPixelType first[2][2] = {{0, 1}, {2, 3}};
        for (auto& row : first)
            EXPECT_EQ(EGifPutLine(gif, row, 2), GIF_OK);

        EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, 4, 3, false, nullptr), GIF_OK);
        // The second frame paints the whole screen green, so a reader that took it or drew it over
        // the first would show green where the tests expect clear pixels.
        GifPixelType second[4] = {1, 1, 1, 1};
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(EGifPutLine(gif, second, 4), GIF_OK);
        EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
        GifFreeMapObject(map);
        return file;
    }

    std::string writeBytes(const std::string& name, const std::string& bytes)
    {
        const std::string file = path(name);
        // The string's length decides how much is written, so zero bytes in PNG fragments survive.
        // The temporary stream closes at the end of the statement, before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Pixel (x, y) counted from the top row, as the file holds it.
    static RGBA pixelFromTop(ilVQMemoryImg* image, int x, int y)
    {
        // In a 4 x 3 image, file row 0 is memory row 2, so pixel (1, 0) starts at byte (2 * 4 + 1)
        // * 4 = 36.
        const unsigned char* p =
            image->getData() + (size_t(image->getHeight() - 1 - y) * size_t(image->getWidth()) + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::string m_root;
    std::vector<std::string> m_files;
};

// The tolerance covers colour only; alpha has to match exactly.
void expectPixel(const RGBA& got, const RGBA& want, int tolerance, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_EQ(got.a, want.a);
}

TEST_F(ImageReader, PNGBecomesBottomUpPremultipliedRGBA)
{
    // Top row: opaque red, half-covered (200, 100, 50); bottom row: clear, opaque grey.
    const unsigned char pixels[] = {255, 0, 0, 255, 200, 100, 50, 128, 10, 20, 30, 0, 90, 90, 90, 255};
    qo::Reference<ilVQMemoryImg> image = read(writePNG("rgba.png", 2, 2, PNG_FORMAT_RGBA, pixels));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(image->getNumChans(), 4);
    EXPECT_EQ(image->getType(), ilUChar);
    // Bottom-up: memory row 0 holds the file's last row.
    EXPECT_EQ(image->getData()[0 * 4 + 3], 0);
    // This is the grey pixel of the file's last row. Were the rows stored top-down, the
    // half-covered pixel would be here, with a red of about 100.
    EXPECT_EQ(image->getData()[1 * 4 + 0], 90);

    expectPixel(pixelFromTop(image.get(), 0, 0), {255, 0, 0, 255}, 0, "opaque stays");
    // The products come to (100, 50, 25) after integer division; a tolerance of one allows for a
    // different rounding.
    expectPixel(pixelFromTop(image.get(), 1, 0), {200 * 128 / 255, 100 * 128 / 255, 50 * 128 / 255, 128}, 1,
                "half alpha premultiplied");
    expectPixel(pixelFromTop(image.get(), 0, 1), {0, 0, 0, 0}, 0, "clear pixel has no colour");
    expectPixel(pixelFromTop(image.get(), 1, 1), {90, 90, 90, 255}, 0, "grey");
}

TEST_F(ImageReader, OtherPNGLayoutsBecomeRGBA)
{
    const unsigned char grey[] = {0, 128, 255};
    qo::Reference<ilVQMemoryImg> g = read(writePNG("grey.png", 3, 1, PNG_FORMAT_GRAY, grey));
    ASSERT_TRUE(g);
    expectPixel(pixelFromTop(g.get(), 1, 0), {128, 128, 128, 255}, 0, "grey spreads to three channels");

    const unsigned char greyAlpha[] = {200, 0, 200, 255};
    qo::Reference<ilVQMemoryImg> ga = read(writePNG("greyalpha.png", 2, 1, PNG_FORMAT_GA, greyAlpha));
    ASSERT_TRUE(ga);
    expectPixel(pixelFromTop(ga.get(), 0, 0), {0, 0, 0, 0}, 0, "grey with clear alpha");
    expectPixel(pixelFromTop(ga.get(), 1, 0), {200, 200, 200, 255}, 0, "grey with full alpha");

    // Entry 1 is blue with zero alpha, so its blue must vanish as well.
    const unsigned char palette[] = {255, 0, 0, 255, 0, 0, 255, 0};
    const unsigned char indices[] = {0, 1, 1, 0};
    qo::Reference<ilVQMemoryImg> p =
        read(writePNG("palette.png", 2, 2, PNG_FORMAT_RGBA_COLORMAP, indices, palette, 2));
    ASSERT_TRUE(p);
    expectPixel(pixelFromTop(p.get(), 0, 0), {255, 0, 0, 255}, 0, "palette entry");
    expectPixel(pixelFromTop(p.get(), 1, 0), {0, 0, 0, 0}, 0, "transparent palette entry");
}

TEST_F(ImageReader, SixteenBitPNGIsNarrowedToEightBits)
{
    // Only the two ends of the range are used: they map to 0 and 255 whatever tone curve is
    // applied to the linear values.
    const png_uint_16 pixels[] = {65535, 0, 0, 65535};
    qo::Reference<ilVQMemoryImg> deep = read(writePNG("deep.png", 1, 1, PNG_FORMAT_LINEAR_RGB_ALPHA, pixels));
    ASSERT_TRUE(deep);
    expectPixel(pixelFromTop(deep.get(), 0, 0), {255, 0, 0, 255}, 0, "16-bit red");
}

TEST_F(ImageReader, JPEGIsOpaqueRGB)
{
    std::vector<unsigned char> colour(16 * 8 * 3);
    // Half of the 384 bytes is 192, or four rows of 48, so the colour changes between rows 3 and
    // 4.
    for (size_t i = 0; i < colour.size(); i += 3) {
        const bool top = i < colour.size() / 2;
        colour[i] = top ? 220 : 20;
        colour[i + 1] = 120;
        colour[i + 2] = top ? 30 : 200;
    }
    qo::Reference<ilVQMemoryImg> image = read(writeJPEG("colour.JPG", 16, 8, 3, colour.data()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 16);
    EXPECT_EQ(image->getHeight(), 8);
    // Both probes keep away from the colour edge, where JPEG compression smears most, and the
    // tolerance takes up the remaining loss. The file name also tries an upper-case extension.
    expectPixel(pixelFromTop(image.get(), 3, 1), {220, 120, 30, 255}, 6, "top half");
    expectPixel(pixelFromTop(image.get(), 3, 6), {20, 120, 200, 255}, 6, "bottom half");

    std::vector<unsigned char> grey(8 * 8, 77);
    qo::Reference<ilVQMemoryImg> g = read(writeJPEG("grey.jpeg", 8, 8, 1, grey.data()));
    ASSERT_TRUE(g);
    expectPixel(pixelFromTop(g.get(), 4, 4), {77, 77, 77, 255}, 1, "grey JPEG");
}

TEST_F(ImageReader, GIFGivesItsFirstFrameOnTheScreen)
{
    qo::Reference<ilVQMemoryImg> image = read(writeTwoFrameGIF("two.gif", 3));
    ASSERT_TRUE(image);
    // The size is that of the 4 x 3 screen, not of the 2 x 2 frame.
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_EQ(image->getHeight(), 3);
    expectPixel(pixelFromTop(image.get(), 1, 1), {255, 0, 0, 255}, 0, "first frame, index 0");
    expectPixel(pixelFromTop(image.get(), 2, 1), {0, 255, 0, 255}, 0, "first frame, index 1");
    expectPixel(pixelFromTop(image.get(), 1, 2), {0, 0, 255, 255}, 0, "first frame, index 2");
    expectPixel(pixelFromTop(image.get(), 2, 2), {0, 0, 0, 0}, 0, "transparent index");
    expectPixel(pixelFromTop(image.get(), 0, 0), {0, 0, 0, 0}, 0, "outside the first frame");
}

TEST_F(ImageReader, UnreadableFilesGiveNull)
{
    const unsigned char pixels[16 * 16 * 4] = {};
    const std::string good = writePNG("good.png", 16, 16, PNG_FORMAT_RGBA, pixels);
    std::ifstream in(good, std::ios::binary);
    // Stream buffer iterators keep whitespace bytes that formatted reading would skip. The extra
    // parentheses stop the line from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The absent path is built without path(), since there is no file to delete; the damaged PNGs
    // are prefixes of a valid one.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"missing file", m_root + "/absent.png"},
        {"empty file", writeBytes("empty.png", "")},
        {"not an image", writeBytes("text.png", "just some text, no pixels")},
        {"truncated PNG", writeBytes("cut.png", bytes.substr(0, bytes.size() / 2))},
        {"PNG signature only", writeBytes("sig.png", bytes.substr(0, 8))},
        {"GIF header only", writeBytes("head.gif", "GIF89a")},
        {"JPEG marker only", writeBytes("head.jpg", "\xff\xd8\xff")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(read(c.file));
    }
}

} // namespace
