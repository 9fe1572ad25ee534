/*
 * Exports small flipbooks on a headless engine through the animation file manager and inspects the
 * resulting GIFs and movies. The fixture's key() paints a box on a key frame and job() fills a
 * context; saveImagesToAnimation() then runs the whole path from manager to writer to exporter,
 * and expected() gives the pixels to compare with. For cancels and failures a writer subclass
 * slips a counting exporter in front of the real one, so that a test can stop the job at a chosen
 * append. The last two tests need no engine and check the manager's and writer's plain answers.
 */
#include "qoMacAnimationFileIO.h"
#include "qoMacAnimationFileManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "AnimFrames.h"
#include "AnimationProbe.h"
#include "HeadlessEngine.h"
#include "ImageMagick.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "qoAnimationExporter.h"
#include "qoFileIOContext.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"
#include "qoVideoExporterModule.h"

using namespace animationProbe;

namespace {

// Movies are written by the plugin library, opened on the first export.
const bool sMovieWriter = (qoVideoExporterModule::install(DEVURO_VIDEO_EXPORT_LIBRARY), true);

// The boxes are placed for this size and expected() scales from it. It is even both ways, as are
// the scaled sizes used below, so movies carry no padding.
constexpr int kWidth = 80;
constexpr int kHeight = 60;

// A box of one straight colour on a key frame: its place in canvas
// coordinates (row 0 at the bottom) and its colour, opaque.
struct Box {
    int x, y, nx, ny;
    unsigned char r, g, b;
};

// Key frame 1 shows a red box at the lower left, key frame 5 a blue box at
// the upper right; everything else is transparent.
const Box kRedBox = {8, 6, 24, 20, 255, 0, 0};
// The boxes share no column or row (red covers columns 8 to 31, blue 44 to 71) and neither reaches
// the top-left corner, so a wrong or mixed frame scores badly and the corner can be tested for
// white.
const Box kBlueBox = {44, 30, 28, 22, 0, 0, 255};

// The picture an export of the frame should hold at width × height: the box
// scaled, over white, top row first.
magick::Pixels expected(const Box& box, int width, int height)
{
    magick::Pixels pixels(size_t(width) * size_t(height) * 4, 255);
    const double sx = double(width) / kWidth, sy = double(height) / kHeight;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Takes the pixel's centre back to canvas coordinates. At 40 wide the scale is 0.5: x
            // = 3 maps to 7, left of the red box, x = 4 maps to 9, inside it, and x = 15 to 31,
            // its last column.
            const double cx = (x + 0.5) / sx, cy = (y + 0.5) / sy;
            if (cx < box.x || cx >= box.x + box.nx || cy < box.y || cy >= box.y + box.ny)
                continue;
            // y counts up from the bottom as the box does, while the result starts with the top
            // row, hence the flip.
            unsigned char* p = &pixels[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            p[0] = box.r, p[1] = box.g, p[2] = box.b;
        }
    return pixels;
}

// Stands between the writer and its real exporter: counts the appends, and
// cancels the job or fails the append at a given one.
class ScriptedExporter : public qoAnimationExporter
{
public:
    // Both pointers are borrowed and must outlive this object. The progress is used only when a
    // cancel is due.
    ScriptedExporter(qoAnimationExporter* real, qoUtil::AsyncTaskProgress* progress) : m_real(real), m_progress(progress) {}

    // Appends are numbered from 1, so the default 0 in either field never matches and means no
    // stop.
    int cancelAt = 0; // the append (from 1) after which the job is cancelled
    int failAt = 0;   // the append that fails
    int appends = 0;
    bool finished = false;
    bool cancelledSession = false;

    bool initExporter(qoString::IString& path, ilSize size, int frameRate, int imageCount) override
    {
        return m_real->initExporter(path, size, frameRate, imageCount);
    }
    bool startSession() override { return m_real->startSession(); }
    bool finishSession() override
    {
        // The flag is set before the call is passed on, so it records that the writer asked to
        // finish, whatever the real exporter answers.
        finished = true;
        return m_real->finishSession();
    }
    // The real append runs first, as the argument of step(). An append scripted to fail has
    // therefore already reached the real exporter, and the session that gets cancelled holds real
    // frames.
    bool appendNextImageFrame(ilVQMemoryImg* image) override { return step(m_real->appendNextImageFrame(image)); }
    bool appendNextImageFrame(ilSmartImage* image) override { return step(m_real->appendNextImageFrame(image)); }
    bool appendNextFrameAsPreFrame() override { return step(m_real->appendNextFrameAsPreFrame()); }
    void setEnableLoop(bool enable) override { m_real->setEnableLoop(enable); }
    void cancelSession() override
    {
        cancelledSession = true;
        m_real->cancelSession();
    }

private:
    // With cancelAt = 3 the third append still returns its true result; the writer can learn of
    // the cancel only from the progress. With failAt = 5 the fifth append returns false although
    // the real one may have succeeded.
    bool step(bool ok)
    {
        ++appends;
        if (appends == cancelAt)
            m_progress->cancel();
        return appends == failAt ? false : ok;
    }

    qoAnimationExporter* m_real;
    qoUtil::AsyncTaskProgress* m_progress;
};

// The platform writer with its exporter watched by a ScriptedExporter.
class ScriptedAnimationFileIO : public qoMacAnimationFileIO
{
public:
    // Owned here and kept after the save, so that the test can read the counts and flags.
    std::unique_ptr<ScriptedExporter> scripted;
    // Must be set before a save with a cancelAt, since it is handed to the exporter when that is
    // made.
    qoUtil::AsyncTaskProgress* progress = nullptr;
    int cancelAt = 0;
    int failAt = 0;

protected:
    qoAnimationExporter* getExporter() override
    {
        qoAnimationExporter* real = qoMacAnimationFileIO::getExporter();
        if (!real)
            return nullptr;
        // Wraps whichever exporter the platform writer chose for the current type. A further call
        // would replace the wrapper and start the counts again.
        scripted.reset(new ScriptedExporter(real, progress));
        scripted->cancelAt = cancelAt;
        scripted->failAt = failAt;
        return scripted.get();
    }
};

// A flipbook of 80 × 60 on the headless engine, the background colour off so
// that what no box covers is transparent, and an export job for it.
class AnimationFileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The size is given before initialize(), and clearing the key frames at the end lets a
        // test start from an empty flipbook; one test depends on there being none.
        m_frames.setSettings(ilSize(kWidth, kHeight, 1, 4), 10, 12);
        ASSERT_TRUE(m_frames.initialize(FakeHost::viewerParms(kWidth, kHeight), -1, qoString::IString(L"Paper"),
                                        qoString::IString(L"Ink"), nullptr, true));
        m_frames.setBackgroundColorOn(false, false);
        m_frames.deleteAllKeyFrames(false, false);
    }

    // Adds the key frame and fills the box straight into its layer's pixels. It returns void
    // because the ASSERT macros need that; a failed one leaves this helper but not the calling
    // test.
    void key(unsigned int number, const Box& box)
    {
        ASSERT_TRUE(m_frames.addKeyFrame(number, -1, nullptr, false, false));
        AnimFrame* frame = m_frames.getKeyFrame(number);
        ASSERT_NE(frame, nullptr);
        LayerStack* stack = PaintCore.GetLayerStack(frame->getLayerStackHandle());
        ASSERT_NE(stack, nullptr);
        // Layer indexes start at 1, so the layer count is itself the index of the last layer.
        Layer* layer = stack->GetLayerFromIndex(stack->GetLayerCount(true), true);
        ASSERT_NE(layer, nullptr);
        // Red goes in the lowest byte and alpha in the highest: the red box becomes 0xff0000ff and
        // the blue one 0xffff0000.
        const std::uint32_t colour = std::uint32_t(box.r) | std::uint32_t(box.g) << 8 | std::uint32_t(box.b) << 16 |
                                     0xff000000u;
        const ilTile tile(box.x, box.y, 0, box.nx, box.ny, 1);
        layer->GetImage()->fillTile3D(tile.x, tile.y, 0, tile.nx, tile.ny, 1, &colour, nullptr, nullptr);
        // Filling the image goes past the stack, so the stack is told of the changed layer and of
        // the region to composite again.
        stack->NotifyLayerImageChanged(layer, true);
        stack->DamageRegion(tile);
    }

    // An export job of frames start to end into the folder's file name, typed
    // by its extension as the save task types it.
    void job(qoFileIOContext& context, const std::string& name, int start, int end, int width = kWidth,
             int height = kHeight)
    {
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_folder.file(name).c_str()));
        // The type is the upper-case suffix without its dot: walk.gif and LOUD.GIF both give GIF.
        qoString::CString type(qoOS::Filename(context.m_filename).baseSuffix().asUTF8());
        type.toUpperCase();
        context.m_fileType = type;
        context.m_export = true;
        // The context points at the fixture's flipbook and progress. A test that needs a fresh
        // progress replaces m_progress after this call.
        context.m_animFrames = &m_frames;
        context.m_progress = &m_progress;
        // Both ends are included, so 1 to 6 is six frames.
        context.m_exportOptions.m_startFrame = start;
        context.m_exportOptions.m_endFrame = end;
        context.m_exportOptions.m_width = width;
        context.m_exportOptions.m_height = height;
        context.m_exportOptions.m_frameRate = 12;
    }

    std::string file(const std::string& name) const { return m_folder.file(name); }

    qoAnimationFileManager& manager() { return *qoAnimationFileManager::theOne(); }

    // Members are built in this order and destroyed in reverse, so the engine is there before the
    // flipbook and outlasts it.
    HeadlessEngine m_engine{kWidth, kHeight};
    AnimFrames m_frames;
    qoUtil::AsyncTaskProgress m_progress;
    TestFolder m_folder;
};

TEST_F(AnimationFileManagerTest, GifHoldsEachKeyFrameUntilTheNext)
{
    key(1, kRedBox);
    key(5, kBlueBox);
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "playing once");
        // A new progress for each pass: the fixture's would still read Succeeded from the first
        // one and the status check would prove nothing.
        qoUtil::AsyncTaskProgress progress;
        qoFileIOContext context;
        job(context, "walk.gif", 1, 6);
        context.m_progress = &progress;
        context.m_exportOptions.m_loop = loop;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(manager().saveImagesToAnimation(context));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.find("Write Started\n"), 0u) << printed;
        // The closing message is the last 11 characters and has no line break after it.
        EXPECT_EQ(printed.substr(printed.size() - 11), "Write Ended") << printed;
        // The context came without a writer; the manager leaves the one it picked in it.
        EXPECT_NE(context.m_animationFileIO, nullptr);
        EXPECT_EQ(progress.getStatus(), qoUtil::AsyncTaskProgress::Succeeded);
        EXPECT_FLOAT_EQ(progress.get(), 1);
        // Progress counts frame numbers, not stored images: 6 here, while the GIF holds 2.
        EXPECT_EQ(progress.getTaskInfo().count, 6);

        const std::string info = gifInfo(file("walk.gif"));
        EXPECT_EQ(imageCount(info), "2") << info;
        // Key frame 1 covers frames 1 to 4 and key frame 5 covers 5 and 6, so at 12 fps the delays
        // are 4/12 and 2/12 of a second.
        EXPECT_EQ(wordsAfter(info, "delay "), (std::vector<std::string>{"0.33s", "0.17s"})) << info;
        EXPECT_EQ(info.find("loop forever") != std::string::npos, loop) << info;
        EXPECT_EQ(info.find("loop") != std::string::npos, loop) << info;
    }

    // The transparent corner is white, and each image shows its key frame.
    const Box* boxes[] = {&kRedBox, &kBlueBox};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("image " + std::to_string(k));
        std::string corner;
        ASSERT_EQ(runProgram({"convert-im6.q16", file("walk.gif") + "[" + std::to_string(k) + "]", "-format",
                              "%[pixel:p{0,0}]", "info:"},
                             &corner),
                  0);
        EXPECT_TRUE(corner == "white" || corner == "srgb(255,255,255)") << corner;
        const std::string frame = file("frame.png");
        ASSERT_TRUE(magick::convert({file("walk.gif") + "[" + std::to_string(k) + "]", "-coalesce", frame}));
        EXPECT_GT(magick::psnr(magick::rgba(frame), expected(*boxes[k], kWidth, kHeight)), 35);
    }
}

// Unlike a GIF, a movie stores a held picture again for each number, so two key frames over 1 to 6
// give six movie frames.
TEST_F(AnimationFileManagerTest, MoviesHaveOneFramePerNumberHeldFramesIncluded)
{
    key(1, kRedBox);
    key(5, kBlueBox);
    struct Case { const char* name; const char* file; const char* brand; };
    const Case cases[] = {
        {"mov keeps the QuickTime brand", "walk.mov", "qt  "},
        {"mp4 is an MP4 file", "walk.mp4", "isom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qoFileIOContext context;
        job(context, c.file, 1, 6);
        testing::internal::CaptureStdout();
        // The result is kept until the capture has ended; an ASSERT around the call would leave
        // the test with stdout still captured.
        const bool saved = manager().saveImagesToAnimation(context);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(saved);

        std::map<std::string, std::string> info = probe(file(c.file));
        EXPECT_EQ(info["codec_name"], "h264");
        EXPECT_EQ(info["width"], std::to_string(kWidth));
        EXPECT_EQ(info["height"], std::to_string(kHeight));
        EXPECT_EQ(info["nb_read_frames"], "6");
        EXPECT_EQ(info["avg_frame_rate"], "12/1");
        EXPECT_NEAR(std::atof(info["duration"].c_str()), 6.0 / 12, 0.5 / 12);
        EXPECT_EQ(info["TAG:major_brand"], c.brand);

        // Frames 1-4 show key frame 1, frames 5 and 6 key frame 5, over white.
        for (int n = 0; n < 6; ++n) {
            // movieFrame() counts from 0 while the flipbook counts from 1, hence n + 1 in the
            // trace.
            SCOPED_TRACE("frame " + std::to_string(n + 1));
            const magick::Pixels want = expected(n < 4 ? kRedBox : kBlueBox, kWidth, kHeight);
            EXPECT_GT(magick::psnr(movieFrame(file(c.file), n), want), 35);
        }
    }
}

TEST_F(AnimationFileManagerTest, ExportSizeScalesEveryFrame)
{
    key(1, kRedBox);
    key(3, kBlueBox);
    struct Case { const char* file; int width, height; };
    // Halving and doubling both keep the 4:3 shape, so expected() may scale the two axes
    // independently without hiding a distortion.
    const Case cases[] = {{"half.gif", 40, 30}, {"half.mp4", 40, 30}, {"double.mov", 160, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        qoFileIOContext context;
        job(context, c.file, 1, 4, c.width, c.height);
        testing::internal::CaptureStdout();
        const bool saved = manager().saveImagesToAnimation(context);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(saved);
        EXPECT_EQ(magick::identify(file(c.file), "%w %h"), std::to_string(c.width) + " " + std::to_string(c.height));
        // The last frame shows the blue box, scaled with the picture.
        const std::string frame = file("last.png");
        if (std::string(c.file).find(".gif") != std::string::npos) {
            // With key frames at 1 and 3 the GIF's second image, index 1, is the blue one. In the
            // movie branch index 3 is frame 4, which holds the same picture.
            ASSERT_TRUE(magick::convert({file(c.file) + "[1]", "-coalesce", frame}));
            // The limit is 25 and not 35 as at full size, to allow for softened box edges after
            // scaling.
            EXPECT_GT(magick::psnr(magick::rgba(frame), expected(kBlueBox, c.width, c.height)), 25);
        } else {
            EXPECT_GT(magick::psnr(movieFrame(file(c.file), 3), expected(kBlueBox, c.width, c.height)), 25);
        }
    }
}

TEST_F(AnimationFileManagerTest, RangesAndExtensions)
{
    key(1, kRedBox);
    key(5, kBlueBox);
    struct Case {
        const char* name;
        const char* file;
        int start, end;
        bool saved;
        // Null for refused cases; the loop moves on before it would be read.
        const char* frames; // nb_read_frames of a movie, or the image count of a GIF
    };
    // Frame 3 alone lies between the key frames and must still export the held picture. Frame
    // numbers start at 1, so a start of 0 is refused, as is an end before the start. An
    // unsupported type is refused without leaving a file behind.
    const Case cases[] = {
        {"start equal to end, gif", "one.gif", 5, 5, true, "1"},
        {"start equal to end, mp4", "one.mp4", 3, 3, true, "1"},
        {"end before start", "back.gif", 4, 3, false, nullptr},
        {"frame 0", "zero.mov", 0, 3, false, nullptr},
        {"an extension no writer takes", "walk.avi", 1, 3, false, nullptr},
        {"a type no writer exports", "walk.wmv", 1, 3, false, nullptr},
        {"upper-case extension", "LOUD.GIF", 1, 6, true, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qoFileIOContext context;
        job(context, c.file, c.start, c.end);
        testing::internal::CaptureStdout();
        EXPECT_EQ(manager().saveImagesToAnimation(context), c.saved);
        testing::internal::GetCapturedStdout();
        if (!c.saved) {
            // The names are used once each, so a file found here could only come from the refused
            // export.
            EXPECT_FALSE(std::filesystem::exists(file(c.file)));
            EXPECT_NE(m_progress.getStatus(), qoUtil::AsyncTaskProgress::Succeeded);
            continue;
        }
        const std::string name(c.file);
        if (name.find(".gif") != std::string::npos || name.find(".GIF") != std::string::npos)
            EXPECT_EQ(imageCount(gifInfo(file(c.file))), c.frames);
        else
            EXPECT_EQ(probe(file(c.file))["nb_read_frames"], c.frames);
        // The fixture's progress is shared by the cases; without this reset a success would make
        // the next refusal look like one too.
        m_progress.setStatus(qoUtil::AsyncTaskProgress::NotFinished);
    }
}

// With no key frame to show, all of the frame numbers fall back to the background's picture.
TEST_F(AnimationFileManagerTest, AFlipbookWithoutKeyFramesShowsItsBackground)
{
    // The background is edited as the current stack and cached when left.
    const int backgroundStack = m_frames.getBackgroundLayerStackHandle();
    LayerStack* background = PaintCore.GetLayerStack(backgroundStack);
    ASSERT_NE(background, nullptr);
    // The caching call below is given only the frame to fill and no stack, so the background's
    // stack has to be made current first.
    PaintCore.SetCurrentLayerStack(backgroundStack);
    Layer* layer = background->GetLayerFromIndex(1, true);
    ASSERT_NE(layer, nullptr);
    // Opaque red with the red byte lowest, the same packing as in key().
    const std::uint32_t red = 0xff0000ffu;
    const ilTile box(kRedBox.x, kRedBox.y, 0, kRedBox.nx, kRedBox.ny, 1);
    layer->GetImage()->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &red, nullptr, nullptr);
    background->NotifyLayerImageChanged(layer, true);
    background->DamageRegion(box);
    AnimFrames::cacheCurrentLayerStackToFrame(*m_frames.getBackground(), true, false);

    qoFileIOContext context;
    job(context, "paper.gif", 1, 3);
    testing::internal::CaptureStdout();
    const bool saved = manager().saveImagesToAnimation(context);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(saved);
    const std::string info = gifInfo(file("paper.gif"));
    // The three frame numbers show one picture, so the GIF holds a single image lasting 3/12 =
    // 0.25 s.
    EXPECT_EQ(imageCount(info), "1") << info;
    EXPECT_EQ(wordsAfter(info, "delay "), std::vector<std::string>{"0.25s"}) << info;
    const std::string frame = file("frame.png");
    ASSERT_TRUE(magick::convert({file("paper.gif") + "[0]", frame}));
    EXPECT_GT(magick::psnr(magick::rgba(frame), expected(kRedBox, kWidth, kHeight)), 35);
}

TEST_F(AnimationFileManagerTest, CancelsAndFailuresLeaveTheDestinationAsItWas)
{
    key(1, kRedBox);
    key(5, kBlueBox);
    struct Case {
        const char* name;
        const char* file;
        int cancelAt, failAt;
        bool saved;
    };
    // Over 1 to 6 with keys at 1 and 5, appends 2, 3, 4 and 6 are holds while 1 and 5 are new
    // pictures, so the stops fall on both kinds. A cancel counts as a save that went as asked and
    // returns true; a failed append returns false.
    const Case cases[] = {
        {"gif cancelled at frame 3", "walk.gif", 3, 0, true},
        {"mov cancelled at frame 5", "walk.mov", 5, 0, true},
        {"mp4 cancelled at the last frame", "walk.mp4", 6, 0, true},
        {"a held gif frame fails", "held.gif", 0, 2, false},
        {"a new movie frame fails", "drawn.mp4", 0, 5, false},
    };
    const std::vector<unsigned char> before = {'o', 'l', 'd'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFileBytes(file(c.file), before));
        qoUtil::AsyncTaskProgress progress;
        // Declared before the context that points to it, so it is still alive when the context is
        // destroyed.
        ScriptedAnimationFileIO writer;
        writer.progress = &progress;
        writer.cancelAt = c.cancelAt;
        writer.failAt = c.failAt;
        qoFileIOContext context;
        job(context, c.file, 1, 6);
        context.m_progress = &progress;
        // A writer already in the context is used in place of the manager's own, which is how the
        // scripted exporter gets into the job.
        context.m_animationFileIO = &writer;
        // Makes sure the writer accepts the type, so that a false result below comes from the
        // scripted failure and not from a refusal.
        ASSERT_TRUE(writer.matchExportExtension(manager().checkFileExt(context), context.m_exportOptions));
        testing::internal::CaptureStdout();
        EXPECT_EQ(manager().saveImagesToAnimation(context), c.saved);
        testing::internal::GetCapturedStdout();

        ASSERT_NE(writer.scripted, nullptr);
        // Exactly one of the two is non-zero in these cases.
        const int stoppedAt = c.cancelAt ? c.cancelAt : c.failAt;
        // The writer must stop at that very append: no later frame may be sent once the job is
        // cancelled or has failed.
        EXPECT_EQ(writer.scripted->appends, stoppedAt) << "frames after the stop";
        // Both kinds of stop have to end in cancelSession() and never in finishSession(), since
        // finishing is what would replace the destination.
        EXPECT_TRUE(writer.scripted->cancelledSession);
        EXPECT_FALSE(writer.scripted->finished);
        EXPECT_EQ(readFileBytes(file(c.file)), before);
        if (c.cancelAt) {
            EXPECT_EQ(progress.getStatus(), qoUtil::AsyncTaskProgress::Cancelled);
            // The frame during which the cancel came is not counted: stopping at append 3 leaves
            // 2/6, at append 6 it leaves 5/6.
            EXPECT_FLOAT_EQ(progress.get(), float(c.cancelAt - 1) / 6);
        } else {
            EXPECT_NE(progress.getStatus(), qoUtil::AsyncTaskProgress::Succeeded);
        }
    }
    // Nothing but the destinations is left in the folder.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
        (void)entry;
        ++entries;
    }
    // The five cases use five different names, so a leftover temporary file would raise the count.
    EXPECT_EQ(entries, 5);
}

TEST_F(AnimationFileManagerTest, TheContextsWriterTakesEachJobsType)
{
    key(1, kRedBox);
    key(5, kBlueBox);
    qoFileIOContext movie;
    job(movie, "walk.mov", 1, 6);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager().saveImagesToAnimation(movie));
    qoFileIOContext gif;
    job(gif, "walk.gif", 1, 6);
    // This writer last made a movie. It has to choose its exporter again from the new job's type,
    // or walk.gif would hold a movie.
    gif.m_animationFileIO = movie.m_animationFileIO;
    const bool saved = manager().saveImagesToAnimation(gif);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(saved);
    EXPECT_EQ(imageCount(gifInfo(file("walk.gif"))), "2");
    // The second job must not disturb the file that the first one finished.
    EXPECT_EQ(probe(file("walk.mov"))["nb_read_frames"], "6");
}

TEST(AnimationFileManager, AnswersOfTheTable)
{
    qoAnimationFileManager* manager = qoAnimationFileManager::makeMeTheOne();
    // A second call returns the manager that is already there and, as the size check shows, does
    // not add another writer to its table.
    EXPECT_EQ(manager, qoAnimationFileManager::makeMeTheOne());
    EXPECT_EQ(manager, qoAnimationFileManager::theOne());
    ASSERT_EQ(manager->getFileIOs().size(), 1);

    struct Guess { const char* path; const char* type; };
    // Only a final suffix with its dot counts, in either case: walk.mov.txt, a bare mov and a
    // folder named a.mov give nothing. GIF also gives an empty type here, although the writer can
    // export it.
    const Guess guesses[] = {
        {"/a/walk.mov", "MOV"}, {"walk.MP4", "MP4"}, {"walk.wmv", "WMV"}, {"walk.gif", ""},
        {"walk", ""},           {"walk.mov.txt", ""}, {"mov", ""},        {"/a.mov/walk", ""},
    };
    for (const Guess& g : guesses) {
        const qoString::IString path = qoOS::fromUTF8(g.path);
        EXPECT_STREQ(manager->guessAnimationFileType(qoOS::Filename(path)).asChar(), g.type) << g.path;
        EXPECT_STREQ(manager->guessImageFileType(path).asChar(), g.type) << g.path;
    }

    struct Type { const char* type; const char* extension; };
    // An empty type falls back to .mov. Other types are just lower-cased behind a dot, so Avi
    // gives .avi even though no writer takes it; the refusal comes later.
    const Type types[] = {{"", ".mov"}, {"MOV", ".mov"}, {"MP4", ".mp4"}, {"GIF", ".gif"}, {"Avi", ".avi"}};
    for (const Type& t : types) {
        qoFileIOContext context;
        context.m_fileType = t.type;
        EXPECT_STREQ(manager->checkFileExt(context).asChar(), t.extension) << t.type;
        // Exporting is not counted as writing: the manager answers no to reading and writing even
        // for MOV, MP4 and GIF, which it exports.
        EXPECT_FALSE(manager->canReadAnimationFileType(t.type)) << t.type;
        EXPECT_FALSE(manager->canWriteAnimationFileType(t.type)) << t.type;
        EXPECT_FALSE(manager->canWriteMultilayerAnimationFileType(t.type)) << t.type;
        qoString::CString type(t.type);
        EXPECT_FALSE(manager->canReadAnimationFileSize(qoOS::Filename(qoOS::fromUTF8("walk.mov")), type, 30000, 1));
        EXPECT_FALSE(manager->setFileTypeIfApplicable(qoOS::fromUTF8("walk.mov"), t.type));
    }

    // m_export is left at its default, and the save is refused although GIF is a type the writer
    // exports.
    qoFileIOContext notAnExport;
    notAnExport.m_fileType = "GIF";
    EXPECT_FALSE(manager->saveImagesToAnimation(notAnExport));
}

TEST(AnimationFileManager, TheWriterExportsMoviesAndGifs)
{
    qoMacAnimationFileIO writer;
    const qoExportOptions options;
    EXPECT_FALSE(writer.canRead());
    EXPECT_FALSE(writer.canWrite());
    EXPECT_TRUE(writer.canExport());
    ASSERT_EQ(writer.getExportFilterCount(options), 3);
    EXPECT_EQ(qoOS::toUTF8(writer.getExportFilterAt(options, 0)), "Mac Video Files (*.mov)|*.mov|");
    EXPECT_EQ(qoOS::toUTF8(writer.getExportFilterAt(options, 1)), "MP4 Video Files (*.mp4)|*.mp4|");
    EXPECT_EQ(qoOS::toUTF8(writer.getExportFilterAt(options, 2)), "Animated GIF Files (*.gif)|*.gif|");
    // An index just past the last filter gives an empty string.
    EXPECT_EQ(qoOS::toUTF8(writer.getExportFilterAt(options, 3)), "");

    struct Extension { const char* extension; bool exported; int type; };
    // Type 0 stands for movies, 1 for GIFs and 2 for neither. Case does not matter, but the dot is
    // required and the whole extension must match, so .gifs is refused.
    const Extension extensions[] = {
        {".mov", true, 0}, {".MOV", true, 0}, {".mp4", true, 0}, {".Mp4", true, 0}, {".gif", true, 1},
        {".GIF", true, 1}, {".avi", false, 2}, {"mov", false, 2}, {"", false, 2},   {".gifs", false, 2},
    };
    for (const Extension& e : extensions) {
        EXPECT_EQ(writer.matchExportExtension(e.extension, options), e.exported) << e.extension;
        // The same writer is used throughout, so .avi following .GIF shows that an unknown
        // extension sets the type to 2 and does not keep the one before.
        writer.setAnimationType(e.extension);
        EXPECT_EQ(writer.getAnimationType(), e.type) << e.extension;
    }
}

} // namespace
