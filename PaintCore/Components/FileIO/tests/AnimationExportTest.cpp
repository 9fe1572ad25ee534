/*
 * Runs the GIF and movie exporters directly, without a flipbook or file manager, and inspects the
 * files with outside tools. Generated pictures go in through runExport(), which plays a short
 * script of new and held frames through one session; the expected pixels come from the same
 * generator, laid over white. The failure tests instead call the session steps by hand, on one
 * exporter object reused from failure to failure, and check that a small old file at the
 * destination keeps its bytes.
 */
#include "qoMacAnimatedImageExporter.h"
#include "qoMacVideoExporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AnimationProbe.h"
#include "ImageMagick.h"
#include "ilVQMemoryImg.h"
#include "qoPathText.h"

using namespace animationProbe;

namespace {

// Picture k of a test animation: a colour ramp that changes with k, a dark
// square that moves with k, and (in the top-left corner) a fully transparent
// and a half-transparent patch.  Premultiplied, rows bottom-up.
qo::Reference<ilVQMemoryImg> picture(int width, int height, int k)
{
    // The ramps fit a byte for k from 0 to 2, the pictures A to C: red reaches at most 40 + 149 +
    // 60 = 249 and blue falls no lower than 120. With k = 3 red could pass 255 and wrap in the
    // cast below.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // y counts from the top while memory starts at the bottom row, so in a picture 50 high
            // y = 0 is written to row 49.
            unsigned char* p = image->getData() + (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
            // The square is 16 pixels wide and steps by 12: columns 10 to 25 for k = 0, 22 to 37
            // for k = 1 and 34 to 49 for k = 2. A frame showing the wrong picture therefore
            // differs in position as well as colour.
            const bool square = x >= 10 + 12 * k && x < 26 + 12 * k && y >= 20 && y < 36;
            int r = 40 + x * 150 / width + 30 * k, g = 60 + y * 150 / height, b = 200 - 40 * k;
            int a = 255;
            if (square)
                r = g = b = 20;
            // The colours are halved along with alpha so that none exceeds 128, as premultiplied
            // pixels require.
            if (x < 6 && y < 6)
                r = g = b = a = 0;
            else if (x < 12 && y < 6)
                r = r / 2, g = g / 2, b = b / 2, a = 128;
            p[0] = (unsigned char)r, p[1] = (unsigned char)g, p[2] = (unsigned char)b, p[3] = (unsigned char)a;
        }
    return image;
}

// The picture as it should look in the file: over white, top row first, RGBA.
magick::Pixels overWhite(ilVQMemoryImg* image)
{
    magick::Pixels pixels = magick::topDown(image);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // For premultiplied colour, laying over white just adds the white that alpha lets through.
        // The transparent patch gives 0 + 255 - 0 = 255; a half-transparent red of 25 gives 25 +
        // 255 - 128 = 152; opaque pixels stay as they are.
        for (int c = 0; c < 3; ++c)
            pixels[i + size_t(c)] = (unsigned char)std::min(255, pixels[i + size_t(c)] + 255 - pixels[i + 3]);
        pixels[i + 3] = 255;
    }
    return pixels;
}

// Drives an exporter through one export.  Each letter of script is a frame
// number: a letter A, B, … appends that picture, "h" holds the last one.
bool runExport(qoAnimationExporter& exporter, const std::string& file, int width, int height, int fps,
               const std::string& script)
{
    // A named variable is needed because initExporter takes the path by non-const reference.
    qoString::IString path = qoOS::fromUTF8(file.c_str());
    // The image count is passed as 0 whatever the script's length, so these exports also show that
    // the exporters do not depend on it.
    if (!exporter.initExporter(path, ilSize(width, height, 1, 4), fps, 0) || !exporter.startSession())
        return false;
    for (char c : script) {
        // Pictures are capitals and the hold is a small letter, so they cannot clash. The picture
        // is a temporary released at the end of this statement, so its pointer is only good for
        // the length of the call unless the exporter takes a reference of its own.
        const bool added = c == 'h' ? exporter.appendNextFrameAsPreFrame()
                                    : exporter.appendNextImageFrame(picture(width, height, c - 'A').get());
        if (!added)
            return false;
    }
    return exporter.finishSession();
}

// The top-left width × height pixels of a picture bufferWidth pixels wide.
magick::Pixels topLeft(const magick::Pixels& pixels, int bufferWidth, int width, int height)
{
    magick::Pixels out;
    for (int y = 0; y < height; ++y) {
        // Offsets are in bytes, four to a pixel. A 161-wide movie decodes at 162, so rows lie 648
        // bytes apart and 644 of them are kept.
        const auto row = pixels.begin() + long(y) * bufferWidth * 4;
        out.insert(out.end(), row, row + width * 4);
    }
    return out;
}

// PSNR of the decoded pixels (dx, dy) from each expected pixel, over the
// width - 1 × height - 1 pixels both have.
double shiftedPsnr(const magick::Pixels& decoded, int bufferWidth, const magick::Pixels& expected, int width,
                   int height, int dx, int dy)
{
    // Leaving out the last column and row keeps a shift of one pixel inside the picture itself.
    // Padding never enters the comparison, and shifted and unshifted scores cover the same number
    // of pixels.
    magick::Pixels ours, theirs;
    for (int y = 0; y + 1 < height; ++y)
        for (int x = 0; x + 1 < width; ++x) {
            const auto from = decoded.begin() + (long(y + dy) * bufferWidth + x + dx) * 4;
            const auto want = expected.begin() + (long(y) * width + x) * 4;
            ours.insert(ours.end(), from, from + 4);
            theirs.insert(theirs.end(), want, want + 4);
        }
    return magick::psnr(ours, theirs);
}

bool sameBytes(const std::string& file, const std::vector<unsigned char>& bytes)
{
    return readFileBytes(file) == bytes;
}

// delays lists one entry for each image expected in the file, so its length is also the expected
// image count.
struct GifCase {
    const char* name;
    int fps;
    bool loop;
    std::string script;
    std::vector<std::string> delays;
};

TEST(AnimatedGifExport, HeldFramesLengthenTheDelayOfOneImage)
{
    // In AhhhBh at 12 fps, A lasts 4 frames (4/12 = 0.33 s) and B lasts 2 (0.17 s). At 24 fps the
    // three pictures end at 4.17, 8.33 and 12.5 hundredths; rounding those end times to 4, 8 and
    // 13 gives delays of 4, 4 and 5, where rounding the delays singly would give 4 three times.
    const GifCase cases[] = {
        // Key frames at 1 and 5 exported over 1–6.
        {"two key frames at 12 fps", 12, true, "AhhhBh", {"0.33s", "0.17s"}},
        {"play once", 12, false, "AhhhBh", {"0.33s", "0.17s"}},
        // 1/24 s is 4.17 hundredths: the third delay catches up the rounding.
        {"no drift at 24 fps", 24, true, "ABC", {"0.04s", "0.04s", "0.05s"}},
        {"one picture held", 10, true, "Ahhhhhhhhh", {"1.00s"}},
    };
    for (const GifCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string file = folder.file("walk.gif");
        qoMacAnimatedImageExporter exporter;
        exporter.setEnableLoop(c.loop);
        ASSERT_TRUE(runExport(exporter, file, 80, 50, c.fps, c.script)) << exporter.lastError().message();
        const std::string info = gifInfo(file);
        EXPECT_EQ(imageCount(info), std::to_string(c.delays.size())) << info;
        EXPECT_EQ(wordsAfter(info, "delay "), c.delays) << info;
        // The first check wants endless looping when it is on. The second wants no mention of a
        // loop at all when it is off, so a file with a finite repeat count would fail too.
        EXPECT_EQ(info.find("loop forever") != std::string::npos, c.loop) << info;
        EXPECT_EQ(info.find("loop") != std::string::npos, c.loop) << info;
        // Held frames add no image, so the count for AhhhBh is 2 and not 6.
        EXPECT_EQ(exporter.addedCount(), int(c.delays.size()));
        EXPECT_FALSE(exporter.isInExporting());
    }
}

TEST(AnimatedGifExport, PicturesComeOutOverWhite)
{
    TestFolder folder;
    const std::string file = folder.file("walk.gif");
    qoMacAnimatedImageExporter exporter;
    ASSERT_TRUE(runExport(exporter, file, 80, 50, 12, "AB"));
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // The pixel at 0,0 lies in the fully transparent patch, so it shows directly whether
        // transparency became white. Both spellings of white are accepted.
        std::string out;
        ASSERT_EQ(runProgram({"convert-im6.q16", file + "[" + std::to_string(k) + "]", "-format",
                              "%[pixel:p{0,0}]", "info:"},
                             &out),
                  0);
        EXPECT_TRUE(out == "white" || out == "srgb(255,255,255)") << out;
        // The quantiser keeps the picture close to the frame.
        const std::string expected = folder.file("expected.png");
        const magick::Pixels want = overWhite(picture(80, 50, k).get());
        // Raw RGBA has no header, so the size and depth must be told to the converter.
        std::string rgbaFile = folder.file("expected.rgba");
        ASSERT_TRUE(writeFileBytes(rgbaFile, want));
        ASSERT_TRUE(magick::convert({"-size", "80x50", "-depth", "8", "rgba:" + rgbaFile, expected}));
        const std::string frame = folder.file("frame.png");
        ASSERT_TRUE(magick::convert({file + "[" + std::to_string(k) + "]", "-coalesce", frame}));
        // 30 dB leaves room for the loss of reducing the ramps to a GIF palette of at most 256
        // colours.
        EXPECT_GT(magick::distortion(frame, expected, "PSNR"), 30);
    }
}

TEST(AnimatedGifExport, FailuresLeaveTheDestinationAsItWas)
{
    TestFolder folder;
    const std::string file = folder.file("walk.gif");
    // Three bytes that are no GIF: a truncated, replaced or half-written destination shows at
    // once.
    const std::vector<unsigned char> before = {'o', 'l', 'd'};
    ASSERT_TRUE(writeFileBytes(file, before));
    qoString::IString path = qoOS::fromUTF8(file.c_str());
    qo::Reference<ilVQMemoryImg> frame = picture(80, 50, 0);

    qoMacAnimatedImageExporter exporter;
    ASSERT_TRUE(exporter.initExporter(path, ilSize(80, 50, 1, 4), 12, 1));
    // initExporter alone does not allow frames; the order is init, start, append, then finish or
    // cancel.
    EXPECT_FALSE(exporter.appendNextImageFrame(frame.get())) << "appended before the session started";
    ASSERT_TRUE(exporter.startSession());
    EXPECT_FALSE(exporter.appendNextFrameAsPreFrame()) << "held a frame before any picture";
    ASSERT_TRUE(exporter.appendNextImageFrame(frame.get()));
    exporter.cancelSession();
    EXPECT_TRUE(sameBytes(file, before)) << "cancel";

    // Starting again on the same object also shows that a cancelled session leaves nothing that
    // blocks the next one.
    ASSERT_TRUE(exporter.initExporter(path, ilSize(80, 50, 1, 4), 12, 1) && exporter.startSession());
    EXPECT_FALSE(exporter.appendNextImageFrame(picture(40, 50, 0).get()));
    // The rejected 40 × 50 picture spoils the whole session: finishing must fail rather than
    // deliver a file with the frame left out.
    EXPECT_FALSE(exporter.finishSession()) << "finished after a failed frame";
    EXPECT_STRNE(exporter.lastError().message(), "");
    EXPECT_TRUE(sameBytes(file, before)) << "failed frame";

    ASSERT_TRUE(exporter.initExporter(path, ilSize(80, 50, 1, 4), 12, 1) && exporter.startSession());
    EXPECT_FALSE(exporter.finishSession()) << "finished without frames";
    EXPECT_TRUE(sameBytes(file, before)) << "no frames";

    // A zero width or frame rate is turned down at init, before any session exists.
    EXPECT_FALSE(exporter.initExporter(path, ilSize(0, 50, 1, 4), 12, 1));
    EXPECT_FALSE(exporter.initExporter(path, ilSize(80, 50, 1, 4), 0, 1));

    // The folder goes away during the export: the file cannot be put in place.
    const std::string gone = folder.file("gone");
    std::filesystem::create_directory(gone);
    qoString::IString gonePath = qoOS::fromUTF8((gone + "/walk.gif").c_str());
    ASSERT_TRUE(exporter.initExporter(gonePath, ilSize(80, 50, 1, 4), 12, 1) && exporter.startSession());
    ASSERT_TRUE(exporter.appendNextImageFrame(frame.get()));
    std::filesystem::remove_all(gone);
    EXPECT_FALSE(exporter.finishSession());
    // The exporter must not make the folder again in order to deliver its file.
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// brand is the four-character major brand of the file, padded with spaces where it is shorter.
struct MovieCase {
    const char* name;
    const char* extension;
    int width, height, fps;
    std::string script;
    const char* brand;
};

TEST(VideoExport, EveryFrameNumberIsOneMovieFrame)
{
    const MovieCase cases[] = {
        {"mov with held frames", ".mov", 160, 96, 24, "AhBhhC", "qt  "},
        {"mp4 at an odd size", ".mp4", 161, 121, 12, "ABhC", "isom"},
        {"upper-case extension", ".MP4", 128, 96, 30, "A", "isom"},
    };
    for (const MovieCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string file = folder.file(std::string("walk") + c.extension);
        qoMacVideoExporter exporter;
        ASSERT_TRUE(runExport(exporter, file, c.width, c.height, c.fps, c.script))
            << exporter.lastError().message();
        // Rounds up to an even size: 161 × 121 becomes 162 × 122, while 160 × 96 stays. The extra
        // column and row are the padding checked below.
        const int paddedWidth = (c.width + 1) & ~1, paddedHeight = (c.height + 1) & ~1;
        std::map<std::string, std::string> info = probe(file);
        EXPECT_EQ(info["codec_name"], "h264");
        EXPECT_EQ(info["width"], std::to_string(paddedWidth));
        EXPECT_EQ(info["height"], std::to_string(paddedHeight));
        EXPECT_EQ(info["nb_read_frames"], std::to_string(c.script.size()));
        EXPECT_EQ(info["avg_frame_rate"], std::to_string(c.fps) + "/1");
        // AhBhhC at 24 fps is 6 frames, so 0.25 s, with half a frame of tolerance.
        EXPECT_NEAR(std::atof(info["duration"].c_str()), double(c.script.size()) / c.fps, 0.5 / c.fps);
        // The probe names a family of formats that covers both .mov and .mp4, hence a search and
        // not an exact match; the brand below tells the two apart.
        EXPECT_NE(info["format_name"].find("mov"), std::string::npos) << info["format_name"];
        EXPECT_EQ(info["TAG:major_brand"], c.brand);

        // Each frame shows its picture (the held one for "h"), in place, with
        // white in the padding.
        int shown = -1;
        // shown carries over from one turn to the next, so a held frame is compared with the last
        // picture. The scripts must begin with a picture, or -1 would be used.
        for (size_t n = 0; n < c.script.size(); ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            if (c.script[n] != 'h')
                shown = c.script[n] - 'A';
            const magick::Pixels decoded = movieFrame(file, int(n));
            // Stops the test on a wrong size, because the helpers below index the buffer without
            // checking it.
            ASSERT_EQ(decoded.size(), size_t(paddedWidth) * size_t(paddedHeight) * 4);
            const magick::Pixels want = overWhite(picture(c.width, c.height, shown).get());
            EXPECT_GT(magick::psnr(topLeft(decoded, paddedWidth, c.width, c.height), want), 35);
            // The picture fits best where it was put: one pixel off is worse.
            const double inPlace = shiftedPsnr(decoded, paddedWidth, want, c.width, c.height, 0, 0);
            // A margin of 3 dB means that shifting by one pixel about doubles the mean squared
            // error, so an offset from flipping or padding cannot pass.
            EXPECT_GT(inPlace, shiftedPsnr(decoded, paddedWidth, want, c.width, c.height, 1, 0) + 3);
            EXPECT_GT(inPlace, shiftedPsnr(decoded, paddedWidth, want, c.width, c.height, 0, 1) + 3);
            if (paddedWidth != c.width || paddedHeight != c.height) {
                // The last pixel is the bottom-right corner, which lies in the padding. A sum
                // above 720 means the channels average over 240, which allows for coding loss on
                // white.
                const size_t corner = (size_t(paddedHeight) * size_t(paddedWidth) - 1) * 4;
                EXPECT_GT(int(decoded[corner]) + decoded[corner + 1] + decoded[corner + 2], 3 * 240);
            }
        }
    }
}

TEST(VideoExport, RefusalsAndFailuresLeaveTheDestinationAsItWas)
{
    TestFolder folder;
    qoMacVideoExporter exporter;
    // walk.mov/x has the extension on its folder only, which must not count. The error text has to
    // name .mov so that the user learns what is accepted.
    for (const char* name : {"walk.avi", "walk.gif", "walk", "walk.mov/x"}) {
        SCOPED_TRACE(name);
        qoString::IString path = qoOS::fromUTF8(folder.file(name).c_str());
        EXPECT_FALSE(exporter.initExporter(path, ilSize(64, 48, 1, 4), 24, 1));
        EXPECT_NE(std::string(exporter.lastError().message()).find(".mov"), std::string::npos);
    }

    const std::string file = folder.file("walk.mp4");
    const std::vector<unsigned char> before = {'o', 'l', 'd'};
    ASSERT_TRUE(writeFileBytes(file, before));
    qoString::IString path = qoOS::fromUTF8(file.c_str());
    qo::Reference<ilVQMemoryImg> frame = picture(64, 48, 0);

    ASSERT_TRUE(exporter.initExporter(path, ilSize(64, 48, 1, 4), 24, 1));
    EXPECT_FALSE(exporter.appendNextImageFrame(frame.get())) << "appended before the session started";
    ASSERT_TRUE(exporter.startSession());
    EXPECT_FALSE(exporter.appendNextFrameAsPreFrame()) << "held a frame before any picture";
    ASSERT_TRUE(exporter.appendNextImageFrame(frame.get()));
    ASSERT_TRUE(exporter.appendNextFrameAsPreFrame());
    exporter.cancelSession();
    EXPECT_FALSE(exporter.isInExporting());
    EXPECT_TRUE(sameBytes(file, before)) << "cancel";

    ASSERT_TRUE(exporter.initExporter(path, ilSize(64, 48, 1, 4), 24, 1) && exporter.startSession());
    ASSERT_TRUE(exporter.appendNextImageFrame(frame.get()));
    // Only the height differs here, 50 against 48, and a good frame came before it; the session is
    // spoiled all the same.
    EXPECT_FALSE(exporter.appendNextImageFrame(picture(64, 50, 0).get()));
    EXPECT_FALSE(exporter.finishSession()) << "finished after a failed frame";
    EXPECT_TRUE(sameBytes(file, before)) << "failed frame";

    ASSERT_TRUE(exporter.initExporter(path, ilSize(64, 48, 1, 4), 24, 1) && exporter.startSession());
    EXPECT_FALSE(exporter.finishSession()) << "finished without frames";
    EXPECT_TRUE(sameBytes(file, before)) << "no frames";

    EXPECT_FALSE(exporter.initExporter(path, ilSize(64, 0, 1, 4), 24, 1));
    EXPECT_FALSE(exporter.initExporter(path, ilSize(64, 48, 1, 4), 0, 1));
    // After a refused init there is no session to finish.
    EXPECT_FALSE(exporter.finishSession());

    // The exporter is reusable after all of that.
    ASSERT_TRUE(runExport(exporter, file, 64, 48, 24, "Ah"));
    EXPECT_EQ(probe(file)["nb_read_frames"], "2");
}

TEST(AnimationExport, TheSingletonsAreOneEach)
{
    // The handler is null until a maker is installed, so this must come before the requests below.
    // The maker stays installed for the rest of the process.
    qoVideoExporter::installMaker(&qoMacVideoExporter::theOne);
    EXPECT_EQ(qoVideoExporter::getVideoExportHandler(), qoMacVideoExporter::theOne());
    EXPECT_EQ(qoVideoExporter::getVideoExportHandler(), qoVideoExporter::getVideoExportHandler());
    EXPECT_EQ(qoAnimatedImageExporter::getAnimatedImageExportHandler(),
              qoAnimatedImageExporter::getAnimatedImageExportHandler());
    EXPECT_FALSE(qoVideoExporter::getVideoExportHandler()->isInExporting());
}

} // namespace
