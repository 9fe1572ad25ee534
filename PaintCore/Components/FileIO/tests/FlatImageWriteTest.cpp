/*
 * Saves small in-memory images through qoQuickTimeImageIO::saveImage and judges the files with
 * ImageMagick, the oracle, and by opening them again. The images hold premultiplied pixels while
 * the files hold straight ones, so much of the checking is about that conversion. The later tests
 * make a save fail, by refused input, a size limit or a failing output layer, and look at what is
 * left in the folder. Work files go into a TestFolder made by the test, so counts of folder
 * entries see nothing from other tests.
 */
#include "qoQuickTimeImageIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FaultyOutput.h"
#include "ImageMagick.h"
#include "qoPathText.h"

namespace {

// The expected identify strings below spell these sizes out as "41 19", so both must change
// together. The ramps in testImage also depend on them: the largest values are 40 * 6 = 240 and 18
// * 13 = 234, and the falling ramp ends at 255 - 40 * 3 = 135, all within a byte.
constexpr int kWidth = 41;
constexpr int kHeight = 19;

// A premultiplied image: colour ramps, alpha on and off (transparent pixels
// hold no colour, so files compare exactly) unless opaque.
qo::Reference<ilVQMemoryImg> testImage(bool opaque)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, p += 4) {
            // Scatters single clear pixels through the picture: in row 0 those at x = 0, 7, 14 and
            // so on, in row 1 those at x = 2, 9, 16, because 2 * 3 + 1 = 7.
            const bool clear = !opaque && (x * 3 + y) % 7 == 0;
            p[0] = clear ? 0 : static_cast<unsigned char>(x * 6);
            p[1] = clear ? 0 : static_cast<unsigned char>(y * 13);
            p[2] = clear ? 0 : static_cast<unsigned char>(255 - x * 3);
            p[3] = clear ? 0 : 255;
        }
    return image;
}

// The image's straight pixels as a PNG made by the oracle, the reference of
// the comparisons.
std::string referenceOf(ilVQMemoryImg* image, const std::string& file)
{
    // The premultiplied bytes can be handed over as straight RGBA because testImage uses alpha 0
    // or 255 alone, where both forms are equal. An image with alpha between the two would give a
    // wrong reference here. Raw bytes carry no header, so size and depth are passed on the command
    // line.
    const std::string raw = file + ".rgba";
    writeFileBytes(raw, magick::topDown(image));
    magick::convert({"-size", std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()), "-depth",
                     "8", "rgba:" + raw, "PNG32:" + file});
    return file;
}

// Returns what saveImage returns, so the tests can check a refusal as well as a success. The file
// name is taken as UTF-8.
bool save(ilVQMemoryImg* image, const std::string& file, qoQuickTimeImageIO::FileType type)
{
    return qoQuickTimeImageIO::saveImage(qoOS::fromUTF8(file.c_str()), image, 0, type, nullptr, nullptr);
}

TEST(FlatImageWrite, FilesReadBackByTheOracle)
{
    struct Case {
        const char* name;
        qoQuickTimeImageIO::FileType type;
        bool opaque;
        const char* identified;
    };
    // The last column is format, width, height and channels as ImageMagick reports them. The
    // opaque rows expect srgb without the a: an image whose alpha is 255 throughout must be saved
    // without an alpha channel. JPEG has an opaque row alone, as the format stores no alpha.
    const Case cases[] = {
        {"out.png", qoQuickTimeImageIO::kPNG, false, "PNG 41 19 srgba"},
        {"opaque.png", qoQuickTimeImageIO::kPNG, true, "PNG 41 19 srgb"},
        {"out.bmp", qoQuickTimeImageIO::kBMP, false, "BMP 41 19 srgba"},
        {"opaque.bmp", qoQuickTimeImageIO::kBMP, true, "BMP3 41 19 srgb"},
        {"out.tif", qoQuickTimeImageIO::kTIFF, false, "TIFF 41 19 srgba"},
        {"opaque.tif", qoQuickTimeImageIO::kTIFF, true, "TIFF 41 19 srgb"},
        {"out.jpg", qoQuickTimeImageIO::kJPEG, true, "JPEG 41 19 srgb"},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        qo::Reference<ilVQMemoryImg> image = testImage(c.opaque);
        // Copied before the save, so that a saver converting the pixels in place and not putting
        // them back would be noticed.
        const magick::Pixels before = magick::topDown(image.get());
        const std::string file = folder.file(c.name);
        ASSERT_TRUE(save(image.get(), file, c.type)) << c.name;
        EXPECT_EQ(magick::topDown(image.get()), before) << c.name << ": the image is left as it was";
        EXPECT_EQ(magick::identify(file, "%m %w %h %[channels]"), c.identified) << c.name;
        // The longer name keeps the reference from overwriting the file under test: out.png is
        // compared with out.png.ref.png.
        const std::string reference = referenceOf(image.get(), folder.file(std::string(c.name) + ".ref.png"));
        // JPEG is lossy, so it need only come close, above 35 dB of PSNR. For the other formats AE
        // counts the pixels that differ, and none may.
        if (c.type == qoQuickTimeImageIO::kJPEG)
            EXPECT_GT(magick::distortion(reference, file, "PSNR"), 35) << c.name;
        else
            EXPECT_EQ(magick::distortion(reference, file, "AE"), 0) << c.name;
    }
}

TEST(FlatImageWrite, StraightAlphaSurvivesARoundTrip)
{
    // A single pixel with partial alpha makes the arithmetic visible. Premultiplying gives 100 *
    // 128 / 255 = 50.2, stored as 50, and undoing it gives 50 * 255 / 128 = 99.6, rounded to 100.
    // Cutting off the fraction instead of rounding would write 99.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved));
    // (100, 50, 20) at alpha 128, premultiplied.
    const unsigned char stored[] = {50, 25, 10, 128};
    std::memcpy(image->getData(), stored, 4);
    TestFolder folder;
    for (const auto& [name, type] : {std::pair{"one.png", qoQuickTimeImageIO::kPNG},
                                     std::pair{"one.tif", qoQuickTimeImageIO::kTIFF},
                                     std::pair{"one.bmp", qoQuickTimeImageIO::kBMP}}) {
        const std::string file = folder.file(name);
        ASSERT_TRUE(save(image.get(), file, type)) << name;
        // The file must hold straight colour, and opening it must give the stored premultiplied
        // bytes again. Checking both ends catches a saver and a reader that skip the conversion
        // together, which a plain round trip would not notice.
        EXPECT_EQ(magick::rgba(file), (magick::Pixels{100, 50, 20, 128})) << name;
        qo::Reference<ilVQMemoryImg> back = qoQuickTimeImageIO::toIlVQMemoryImg(qoOS::fromUTF8(file.c_str()));
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(std::memcmp(back->getData(), stored, 4), 0) << name;
    }
}

// Every pair of an 8-bit channel and alpha, straight, top row first: colour
// x in red, 255 - x in green, a scramble of x in blue, alpha y.
magick::Pixels everyPair()
{
    // One row for each alpha and one column for each colour value, 256 * 256 * 4 = 262144 bytes.
    // As 97 is odd, x * 97 + 31 modulo 256 takes each value once in a row, so blue covers all
    // levels too. At x = 200, y = 128 the pixel is (200, 55, 231, 128).
    magick::Pixels p;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            for (int v : {x, 255 - x, (x * 97 + 31) % 256, y})
                p.push_back(static_cast<unsigned char>(v));
    return p;
}

// Opening premultiplies each pair to its nearest level and saving gives the
// pair back that opens to the same level, so that open and save repeated
// change nothing after the first open, and files after the first save are
// the same bytes.
TEST(FlatImageWrite, OpenAndSaveOfTranslucentPixelsIsExact)
{
    struct Case
    {
        const char* name;
        const char* oracleFormat;
        qoQuickTimeImageIO::FileType type;
    };
    // The prefix picks ImageMagick's coder for the starting file, so the first open reads a file
    // that our own saver did not write.
    const Case cases[] = {
        {"pairs.png", "PNG32:", qoQuickTimeImageIO::kPNG},
        {"pairs.bmp", "BMP:", qoQuickTimeImageIO::kBMP},
        {"pairs.tif", "TIFF:", qoQuickTimeImageIO::kTIFF},
    };
    TestFolder folder;
    const std::string raw = folder.file("pairs.rgba");
    const magick::Pixels straight = everyPair();
    ASSERT_TRUE(writeFileBytes(raw, straight));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.file(c.name);
        ASSERT_TRUE(magick::convert({"-size", "256x256", "-depth", "8", "rgba:" + raw, c.oracleFormat + file}));
        // Reads the path afresh at each call: the oracle's file first, then whatever the latest
        // save put in its place.
        const auto open = [&] { return qoQuickTimeImageIO::toIlVQMemoryImg(qoOS::fromUTF8(file.c_str())); };
        qo::Reference<ilVQMemoryImg> image = open();
        ASSERT_TRUE(image);
        const magick::Pixels first = magick::topDown(image.get());
        // Has to stop the test on a mismatch, since the loop below indexes both arrays by the size
        // of one.
        ASSERT_EQ(first.size(), straight.size());
        int far = 0;
        for (size_t i = 0; i < first.size(); i += 4) {
            const int a = straight[i + 3];
            // Tests for the nearest level in whole numbers: the level is right when level * 255 is
            // within half of 255 of colour * alpha. For colour 100 at alpha 128 the product is
            // 12800. Level 50 gives 12750, 50 away, and passes; level 51 gives 13005, 205 away,
            // and counts. 255 is odd, so there are no ties to settle.
            for (size_t k = 0; k < 3; ++k)
                far += std::abs(int(first[i + k]) * 255 - int(straight[i + k]) * a) > 127;
        }
        EXPECT_EQ(far, 0) << "levels that are not the nearest to colour x alpha";

        // The first save is the baseline for bytes, not the oracle's file, because another encoder
        // may pack the same pixels differently. The baseline for pixels is the first open.
        std::vector<unsigned char> firstSave;
        for (int cycle = 1; cycle <= 10; ++cycle) {
            ASSERT_TRUE(save(image.get(), file, c.type)) << "cycle " << cycle;
            if (cycle == 1)
                firstSave = readFileBytes(file);
            else
                EXPECT_EQ(readFileBytes(file), firstSave) << "cycle " << cycle;
            image = open();
            ASSERT_TRUE(image) << "cycle " << cycle;
            const magick::Pixels again = magick::topDown(image.get());
            size_t changed = 0;
            for (size_t i = 0; i < again.size(); ++i)
                changed += again[i] != first[i];
            EXPECT_EQ(changed, 0u) << "bytes changed after cycle " << cycle;
            // Once pixels have drifted, later cycles would mostly report the same drift again.
            if (changed)
                break;
        }
    }
}

TEST(FlatImageWrite, JPEGPutsTransparencyOverWhite)
{
    // No pixel is written here, so the test counts on a new image starting out fully transparent.
    // If the saver dropped alpha without blending, the zero colour under it would come out black.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(16, 16, 1, 4), ilUChar, ilInterleaved));
    TestFolder folder;
    const std::string file = folder.file("clear.jpg");
    ASSERT_TRUE(save(image.get(), file, qoQuickTimeImageIO::kJPEG));
    const magick::Pixels back = magick::rgba(file);
    ASSERT_EQ(back.size(), 16u * 16u * 4u);
    // One level of tolerance for JPEG's rounding.
    EXPECT_GE(back[0], 254);
    EXPECT_GE(back[1], 254);
}

TEST(FlatImageWrite, RefusedImagesAndTypesFail)
{
    TestFolder folder;
    qo::Reference<ilVQMemoryImg> image = testImage(false);
    // One channel per pixel instead of four, a layout the saver must turn down.
    qo::Reference<ilVQMemoryImg> mask(new ilVQMemoryImg(ilSize(4, 4, 1, 1), ilUChar, ilInterleaved));
    EXPECT_FALSE(save(image.get(), folder.file("x.gif"), qoQuickTimeImageIO::kGIF));
    EXPECT_FALSE(save(mask.get(), folder.file("mask.png"), qoQuickTimeImageIO::kPNG));
    EXPECT_FALSE(save(nullptr, folder.file("none.png"), qoQuickTimeImageIO::kPNG));
    EXPECT_FALSE(save(image.get(), folder.file("no/such/folder.png"), qoQuickTimeImageIO::kPNG));
    // Covers all the refusals above at once: none may leave an empty or partial file, and the
    // missing folders must not be created.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The output's size limit stops a child's save half-way.
int saveWithSizeLimit(ilVQMemoryImg* image, const std::string& file, qoQuickTimeImageIO::FileType type)
{
    // The limit belongs to the whole process, and lowering the hard limit cannot be undone without
    // privileges, so it is set in a child and the test process stays free to write.
    const pid_t child = fork();
    if (child == 0) {
        // By default a write past the limit kills the process with this signal. Ignored, the write
        // fails with an error instead, which is the path under test.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
        // could print test output twice. The code is 0 when the save failed and 1 when it claimed
        // success.
        _exit(save(image, file, type) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // -1 marks a child that was ended by a signal, so a crash is not taken for a cleanly failed
    // save.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FlatImageWrite, ASaveThatRunsOutOfSpaceLeavesThePreviousFile)
{
    // Noise, so that no coder gets the image below the limit.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(300, 200, 1, 4), ilUChar, ilInterleaved));
    // A fixed seed gives the same noise on each run, and unsigned overflow is well defined. The
    // top byte is used because the low bits of such a generator repeat after short periods.
    unsigned state = 12345;
    for (size_t i = 0; i < 300 * 200 * 4; ++i) {
        state = state * 1103515245u + 12345u;
        image->getData()[i] = static_cast<unsigned char>(state >> 24);
    }
    // Alpha is made opaque, since random colour above a random alpha would not be a valid
    // premultiplied pixel.
    for (size_t i = 3; i < 300 * 200 * 4; i += 4)
        image->getData()[i] = 255;
    for (const auto& [name, type] : {std::pair{"full.png", qoQuickTimeImageIO::kPNG},
                                     std::pair{"full.jpg", qoQuickTimeImageIO::kJPEG},
                                     std::pair{"full.bmp", qoQuickTimeImageIO::kBMP},
                                     std::pair{"full.tif", qoQuickTimeImageIO::kTIFF}}) {
        TestFolder folder;
        const std::string file = folder.file(name);
        const std::vector<unsigned char> previous = {'o', 'l', 'd'};
        ASSERT_TRUE(writeFileBytes(file, previous));
        // chmod sets the mode whatever the umask is. 0640 differs from the common default of 0644,
        // so a replacement file that merely took default permissions would show.
        chmod(file.c_str(), 0640);
        EXPECT_EQ(saveWithSizeLimit(image.get(), file, type), 0) << name << ": the save fails";
        EXPECT_EQ(readFileBytes(file), previous) << name;
        // Counting the entries finds leftovers under whatever name the saver may use.
        size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            (void)entry;
            ++entries;
        }
        EXPECT_EQ(entries, 1u) << name << ": no temporary file is left";

        // The same save must work once the limit is gone, which shows that the limit caused the
        // failure above. It comes last because it replaces the old contents that the earlier
        // checks read.
        ASSERT_TRUE(save(image.get(), file, type)) << name << ": without the limit";
        struct stat info;
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << name << ": the old file's permissions";
    }
}

// The same through the output layer, at every kind of point of the save.
TEST(FlatImageWrite, ADiskThatFailsHalfWayLeavesThePreviousFile)
{
    const qo::Reference<ilVQMemoryImg> image = testImage(false);
    for (const auto& [name, type] : {std::pair{"doc.png", qoQuickTimeImageIO::kPNG},
                                     std::pair{"doc.jpg", qoQuickTimeImageIO::kJPEG},
                                     std::pair{"doc.bmp", qoQuickTimeImageIO::kBMP},
                                     std::pair{"doc.tif", qoQuickTimeImageIO::kTIFF}}) {
        SCOPED_TRACE(name);
        TestFolder folder;
        const std::string file = folder.file(name);
        // A plain copy, because before C++20 a lambda cannot capture a structured binding such as
        // type.
        const qoQuickTimeImageIO::FileType kind = type;
        expectFailedSavesLeaveThePreviousFiles(folder.path(), [&] { return save(image.get(), file, kind); });
    }
}

TEST(FlatImageWrite, NewFilesTakeTheUmask)
{
    TestFolder folder;
    // The umask is shared by the whole process. It is put back before the first ASSERT, which
    // would leave the function early and pass the changed mask on to later tests.
    const mode_t old = umask(027);
    const std::string file = folder.file("new.png");
    const bool saved = save(testImage(true).get(), file, qoQuickTimeImageIO::kPNG);
    umask(old);
    ASSERT_TRUE(saved);
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // A new file asks for 0666, and the mask 027 takes away group write and all rights of others:
    // 0666 & ~027 = 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

} // namespace
