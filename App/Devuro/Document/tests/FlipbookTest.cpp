// The flipbook document: its frames and playback range, key frames, ghosts,
// the composite, the frame import and the exports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "DocumentsOnDisk.h"
#include "ImageMagick.h"
#include "PaintManager.h"
#include "ViewerParms.h"
#include "RunProgram.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "TpThreadedTaskImportImages.h"
#include "UndrawnEdits.h"
#include "ilPageTileManager.h"
#include "ilSmartImage.h"
#include "qoRTBFunction.h"
#include "qoPathText.h"

namespace {

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

// The ghost and auto-key-frame settings are the process's: every test starts
// from their defaults.
void defaultSettings()
{
    // A static setting that outlives the flipbook on which a test changed it.
    TpAnimDocument::enableAutoKeyframe(true);
}

// A new flipbook of the frame size, frame count and rate, attached as the
// canvas view attaches a document.
TpAnimDocument& newFlipbook(DocumentsOnDisk& world, int width, int height, unsigned count, int fps = 12)
{
    // The previous document goes first, so one test can make several flipbooks in turn. A
    // reference returned by an earlier call must not be used after this.
    world.closeDocument();
    defaultSettings();
    TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
    flipbook.initialize(width, height, fps, count);
    // The canvas view's stack, which becomes the background's; populate
    // gives it the canvas image of the frame size.
    ViewerParms parms;
    // Four interleaved 8-bit channels of exactly the frame size; the canvas image that comes back
    // is checked against the same width and height.
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    parms.m_viewWidth = width;
    parms.m_viewHeight = height;
    const int stack = PaintCore.AddLayerStack(parms);
    PaintCore.SetDisplayUpdate(stack, true, true);
    // Starts as the opposite of the expected answer, so populateLayerStack has to clear it itself
    // to say that no file was opened.
    bool opened = true;
    qo::Reference<ilVQMemoryImg> canvas = flipbook.populateLayerStack(stack, opened);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(canvas && canvas->getWidth() == width && canvas->getHeight() == height);
    return flipbook;
}

// Reads one pixel as a 32-bit number with alpha in the top byte and red in the lowest: 0xff0000ff
// is opaque red, 0xffff0000 opaque blue. The start value of 0 is a fully transparent pixel.
std::uint32_t pixelOf(ilImage& image, int x, int y)
{
    std::uint32_t pixel = 0;
    image.getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

// On a frame 40 wide this is red for x 0 to 19 and fully transparent from 20 on, so whatever lies
// below shows through on the right.
unsigned leftHalfRed(int x, int) { return x < 20 ? 0xff0000ffu : 0u; }
unsigned opaqueBlue(int, int) { return 0xffff0000u; }

// Gives bare names, in whatever order readdir has them, so callers sort or compare counts. A
// folder that cannot be opened gives an empty list, the same as an empty folder.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// What the flipbook announced of its active frame.
struct FrameListener
{
    // Keeps the frames in the order they were announced, so that the last one can be compared with
    // the frame the flipbook ends on.
    void onFrame(unsigned int frame) { frames.push_back(frame); }
    std::vector<unsigned> frames;
    qoRTB::SignalClient client;
};

// A frame file of the size, made by ImageMagick; or a file no reader takes.
std::string frameFile(DocumentsOnDisk& world, const std::string& name, int width, int height)
{
    // ImageMagick picks the format from the extension in the name. The picture is opaque red
    // throughout, so alpha alone shows where it ends once imported.
    const std::string path = world.file(name);
    EXPECT_TRUE(magick::convert({"-size", std::to_string(width) + "x" + std::to_string(height), "xc:red", path}));
    return path;
}

std::string unreadableFile(DocumentsOnDisk& world, const std::string& name)
{
    const std::string path = world.file(name);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << "not an image at all";
    return path;
}

// Cancels the run while it reads the file of that number (from 1).
class CancellingImport : public TpThreadedTaskImportImages
{
public:
    CancellingImport(TpAnimDocument* flipbook, int cancelAt) : TpThreadedTaskImportImages(flipbook), m_cancelAt(cancelAt)
    {
    }
    void run(qoUtil::AsyncTaskProgress* progress) override
    {
        // readImage is given only a path, so the progress object has to be remembered here, before
        // the base class starts to read files.
        m_progress = progress;
        TpThreadedTaskImportImages::run(progress);
    }

protected:
    qo::Reference<ilImage> readImage(const qoString::IString& path) override
    {
        // Counted up before comparing, so 1 means the first file. The file is still read after the
        // cancel: the run has to notice the cancel itself rather than fail on a missing image.
        if (++m_read == m_cancelAt && m_progress)
            m_progress->cancel();
        return TpThreadedTaskImportImages::readImage(path);
    }

private:
    int m_cancelAt;
    int m_read = 0;
    qoUtil::AsyncTaskProgress* m_progress = nullptr;
};

// The picture a package keeps of its first key frame, unpacked beside it;
// empty when there is none.
magick::Pixels firstFramePicture(const std::string& package)
{
    // The folder is named after the package, so several packages in one test do not mix. A package
    // without the picture makes unzip fail, and the result is empty. Two empty results compare
    // equal, so a caller needs a check that tells real pictures apart.
    const std::string folder = package + ".unpacked";
    if (runProgram({"unzip", "-o", "-q", package, "frame001.tiff", "-d", folder}) != 0)
        return magick::Pixels();
    return magick::rgba(folder + "/frame001.tiff");
}

// The picture of frame 1 the flipbook exports as a one-frame PNG sequence
// into a new folder of that name; empty when it writes none.
magick::Pixels exportedFirstFrame(TpAnimDocument& flipbook, const std::string& folder)
{
    // The folder has to be new for each call, since the first regular file found in it is taken as
    // the result.
    std::filesystem::create_directories(folder);
    qoExportOptions options;
    options.m_type = qoExportOptions::kPNGSequence;
    options.m_startFrame = 1;
    options.m_endFrame = 1;
    const ilSize size = flipbook.getFrameSize();
    options.m_width = size.x;
    options.m_height = size.y;
    if (!flipbook.doExport(qoOS::Filename(wide(folder + "/walk.png")), nullptr, options))
        return magick::Pixels();
    // Searched with its subfolders, so it does not matter whether the sequence is written straight
    // into the folder or into one of its own. One frame is exported, so the first file is the
    // right one.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            return magick::rgba(entry.path().string());
    return magick::Pixels();
}

} // namespace

TEST(Flipbook, InitializeSetsFramesAndAPlaybackRangeOfAtMost24)
{
    DocumentsOnDisk world;
    // The end is the smaller of the frame count and 24: 100 gives 24, 10 gives 10, and 24 is the
    // boundary itself.
    const struct
    {
        const char* name;
        unsigned count;
        unsigned end;
    } cases[] = {{"more frames than 24", 100, 24}, {"fewer frames than 24", 10, 10}, {"exactly 24", 24, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpAnimDocument& flipbook = newFlipbook(world, 800, 600, c.count);
        EXPECT_EQ(flipbook.getFrameNumber(), c.count);
        EXPECT_EQ(flipbook.getPlaybackStart(), 1u);
        EXPECT_EQ(flipbook.getPlaybackEnd(), c.end);
        EXPECT_EQ(flipbook.getFramePerSecond(), 12u);
        EXPECT_EQ(flipbook.getFrameSize().x, 800);
        EXPECT_EQ(flipbook.getFrameSize().y, 600);
        EXPECT_TRUE(flipbook.isAnimDocument());
        EXPECT_EQ(TpDocumentManager::theOne()->currentAnimDocument(), &flipbook);
        // A new flipbook starts with one key frame over its background.
        EXPECT_TRUE(flipbook.isKeyFrame(1));
        // The background and the first key frame have separate layer stacks; an edit of one must
        // not land in the other.
        EXPECT_NE(flipbook.GetBackgroundLayerStackHandle(), -1);
        EXPECT_NE(flipbook.GetFrameLayerStackHandle(1), flipbook.GetBackgroundLayerStackHandle());
        // Making the first key frame is part of the setup and must not be offered as a step to
        // undo.
        EXPECT_FALSE(flipbook.undoAvailable());
    }
}

TEST(Flipbook, FrameZeroNamesTheCurrentFrame)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 80, 60, 10);
    // Frame 4 is only held by key frame 1 so far. That is why 0 is not a key frame at first and
    // becomes one once addKeyFrame(0) has put it at 4.
    flipbook.setActiveFrame(4);
    ASSERT_EQ(flipbook.getActiveFrame(), 4u);
    EXPECT_FALSE(flipbook.isKeyFrame(0));
    EXPECT_TRUE(flipbook.addKeyFrame(0));
    EXPECT_TRUE(flipbook.isKeyFrame(4));
    EXPECT_TRUE(flipbook.isKeyFrame(0));
    EXPECT_FALSE(flipbook.isKeyFrame(5));
    EXPECT_EQ(flipbook.getFrameManager().getKeyFrameCount(), 2);
    // A value that is no valid position here, so the call has to write it. Positions count the key
    // frames from 0: with key frames at 1 and 4, the one at 4 has position 1.
    unsigned position = 99;
    EXPECT_TRUE(flipbook.getCurrentKeyFrameIndex(position));
    EXPECT_EQ(position, 1u);
}

// Going to a frame makes the stack of the key frame that holds it the one
// edited, the document's too, with the layer at the place the current one
// had.
TEST(Flipbook, GoingToAFrameEditsTheKeyFrameHoldingIt)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 40, 30, 12);
    // From here key frame 1 holds frames 1 to 5 and key frame 6 holds 6 to 12. Adding it also
    // makes its stack the current one, as checked below.
    ASSERT_TRUE(flipbook.addKeyFrame(6));
    const int first = flipbook.GetFrameLayerStackHandle(1);
    const int sixth = flipbook.GetFrameLayerStackHandle(6);
    ASSERT_NE(first, sixth);
    ASSERT_EQ(PaintCore.GetCurrentLayerStack(), sixth);
    // The steps run in order on the same flipbook and build on each other: layer 1, chosen in the
    // second, has to follow to the stack of frame 6 in the fourth and back in the fifth. They
    // cannot be reordered or run alone.
    const struct
    {
        const char* name;
        std::function<void()> step;
        unsigned frame;
        int stack;
        int layer;
    } steps[] = {
        {"back to frame 1", [&] { flipbook.setActiveFrame(1); }, 1, first, 2},
        {"its lower layer chosen", [&] { flipbook.SetCurrentLayer(first, 1); }, 1, first, 1},
        {"frame 5, held by frame 1", [&] { flipbook.setActiveFrame(5); }, 5, first, 1},
        {"frame 8, held by frame 6", [&] { flipbook.setActiveFrame(8); }, 8, sixth, 1},
        {"frame 3, held by frame 1", [&] { flipbook.setActiveFrame(3); }, 3, first, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        EXPECT_EQ(flipbook.getActiveFrame(), s.frame);
        EXPECT_EQ(PaintCore.GetCurrentLayerStack(), s.stack);
        // The document's own handle has to follow the paint manager's current stack; if the two
        // parted, strokes would go to a key frame other than the one shown.
        EXPECT_EQ(flipbook.GetLayerStackHandle(), s.stack) << "the stack the canvas paints on";
        EXPECT_EQ(PaintCore.GetCurrentLayer(s.stack), s.layer);
    }
}

TEST(Flipbook, GhostCountsReplaceOnlyTheirOwnSide)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 80, 60, 10);
    // The later side is set first, so that setting the earlier side afterwards would reveal a call
    // that overwrites both. There is one opacity of 0.2 for each ghost: 5 before and 3 after.
    flipbook.setNextGhostFramesNumber(3);
    flipbook.setPrevGhostFramesNumber(5);
    qo::vector<float> before, after;
    flipbook.getFrameManager().getGhostOpacities(before, after);
    EXPECT_EQ(before, qo::vector<float>(5, 0.2f));
    EXPECT_EQ(after, qo::vector<float>(3, 0.2f));
    EXPECT_EQ(TpAnimDocument::getPrevGhostFramesNumber(), 5u);

    flipbook.setPrevGhostFramesActive(true);
    // Both start as the opposite of what is expected, so the call has to write the two of them.
    bool ghostBefore = false, ghostAfter = true;
    flipbook.getFrameManager().getGhostStatus(ghostBefore, ghostAfter);
    EXPECT_TRUE(ghostBefore);
    EXPECT_FALSE(ghostAfter);

    // The next flipbook of the process takes the same settings.
    TpAnimDocument& next = newFlipbook(world, 80, 60, 10);
    // Making this flipbook closed the first one, so the counts of 5 and 3 cannot come from it;
    // they were kept outside the document.
    next.getFrameManager().getGhostOpacities(before, after);
    EXPECT_EQ(before.size(), 5u);
    EXPECT_EQ(after.size(), 3u);
    next.getFrameManager().getGhostStatus(ghostBefore, ghostAfter);
    EXPECT_TRUE(ghostBefore);
    // newFlipbook does not touch the ghost settings, so they are put back here: off, and two
    // frames on each side.
    next.setPrevGhostFramesActive(false);
    next.setPrevGhostFramesNumber(2);
    next.setNextGhostFramesNumber(2);
}

TEST(Flipbook, GetReadyToEditAddsAKeyFrameOnlyOnAHeldFrameWithAutoKeyFrames)
{
    DocumentsOnDisk world;
    const struct
    {
        const char* name;
        unsigned frame;
        bool autoKey;
        int keyFrames;
    } cases[] = {{"on a key frame", 1, true, 1}, {"held frame, auto off", 3, false, 1}, {"held frame, auto on", 3, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpAnimDocument& flipbook = newFlipbook(world, 80, 60, 10);
        flipbook.setActiveFrame(c.frame);
        // Has to come after newFlipbook, which switches automatic key frames on again.
        TpAnimDocument::enableAutoKeyframe(c.autoKey);
        flipbook.GetReadyToEdit();
        EXPECT_EQ(flipbook.getFrameManager().getKeyFrameCount(), c.keyFrames);
        // The frame is a key frame either because it is frame 1, which is one from the start, or
        // because the call added one and the count went to 2.
        EXPECT_EQ(flipbook.isKeyFrame(c.frame), c.keyFrames == 2 || c.frame == 1);
    }
    defaultSettings();
}

TEST(Flipbook, TheCompositeLaysTheCurrentFrameOverTheBackground)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 40, 30, 10);
    const int background = flipbook.GetBackgroundLayerStackHandle();
    const int frame = flipbook.GetFrameLayerStackHandle(1);
    // With the background colour off, the places where nothing is painted stay transparent, so the
    // pixels read below come from the painted layers alone.
    PaintCore.SetBackgroundColorOn(false, background, false);
    addPaintedLayer(background, "Sky", &opaqueBlue);
    addPaintedLayer(frame, "Ball", &leftHalfRed);
    // Both stacks are drawn and cached in turn. The caching works on the current stack, so each is
    // made current first, and it has to follow the drawing to hold the new pixels.
    for (int stack : {background, frame}) {
        PaintCore.SetCurrentLayerStack(stack);
        // Marks the whole 40 x 30 frame as changed, so that the update below draws all of it.
        PaintCore.DamageRegion(ilTile(0, 0, 0, 40, 30, 1), stack);
        PaintCore.UpdateImagePlaneBits(true, true, stack, true);
        flipbook.getFrameManager().cacheCurrentLayerStackImages(true, true, true);
    }

    // Editing the frame: its own pixels over the background's.
    PaintCore.SetCurrentLayerStack(frame);
    PaintCore.UpdateImagePlaneBits(true, true, frame, true);
    qo::Reference<ilSmartImage> composite = flipbook.GetCompositeImage(nullptr);
    ASSERT_TRUE(composite);
    // x = 5 lies in the red left half; at x = 30 the frame is transparent and the blue background
    // shows.
    EXPECT_EQ(pixelOf(*composite, 5, 5), 0xff0000ffu);
    EXPECT_EQ(pixelOf(*composite, 30, 5), 0xffff0000u);
    // Clipped to a tile, nothing is painted outside it.
    const ilTile left(0, 0, 0, 10, 30, 1);
    // The tile covers x 0 to 9. At x = 30 even the background is left out, and the pixel is 0
    // instead of blue.
    composite = flipbook.GetCompositeImage(&left);
    EXPECT_EQ(pixelOf(*composite, 5, 5), 0xff0000ffu);
    EXPECT_EQ(pixelOf(*composite, 30, 5), 0u);

    // Editing the background with no key frame left: the background alone.
    EXPECT_TRUE(flipbook.deleteAllKeyFrames());
    PaintCore.SetCurrentLayerStack(background);
    PaintCore.DamageRegion(ilTile(0, 0, 0, 40, 30, 1), background);
    PaintCore.UpdateImagePlaneBits(true, true, background, true);
    // Without this the next checks could be looking at a key frame that is still there.
    ASSERT_FALSE(flipbook.getFrameManager().getCurrentKeyFrame());
    composite = flipbook.GetCompositeImage(nullptr);
    ASSERT_TRUE(composite);
    // Red before the key frames were deleted, and blue now that nothing lies over the background.
    EXPECT_EQ(pixelOf(*composite, 5, 5), 0xffff0000u);
    EXPECT_EQ(pixelOf(*composite, 30, 5), 0xffff0000u);
}

TEST(FlipbookImport, ReadableFilesBecomeKeyFramesAtTheActiveFrame)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 800, 600, 30);
    std::vector<qoString::IString> files;
    // Files 3 and 7 of the ten cannot be read, which leaves eight for the import.
    for (int i = 0; i < 10; ++i)
        files.push_back(wide(i == 3 || i == 7 ? unreadableFile(world, "broken" + std::to_string(i) + ".png")
                                              : frameFile(world, "frame" + std::to_string(i) + ".png", 40, 30)));
    // The import begins at the active frame, so the first readable picture goes to frame 5.
    flipbook.setActiveFrame(5);
    FrameListener listener;
    // Connected after the move to frame 5, so what the listener hears comes from the import.
    flipbook.activeFrameChanged.addCallback(
        new qoRTB::FunctionArgMember<unsigned int, FrameListener>(&listener, &FrameListener::onFrame), listener.client);
    EXPECT_TRUE(flipbook.doImport(files, 800, 600, false));
    ASSERT_FALSE(listener.frames.empty());
    EXPECT_EQ(listener.frames.back(), flipbook.getActiveFrame());
    // The key frame at 1 that the flipbook began with, and one for each of the eight readable
    // files.
    EXPECT_EQ(flipbook.getFrameManager().getKeyFrameCount(), 1 + 8);
    // Frames 5 to 12 without a gap: an unreadable file is passed over and does not use up a frame.
    for (unsigned frame = 5; frame < 13; ++frame)
        EXPECT_TRUE(flipbook.isKeyFrame(frame)) << frame;
    EXPECT_FALSE(flipbook.undoAvailable());
}

TEST(FlipbookImport, ALargeImageIsFittedAndCentred)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 800, 600, 10);
    // 1600 x 900 is halved to 800 x 450 and 300 x 1200 to 150 x 600. 200 x 100 fits already and is
    // not enlarged.
    const struct
    {
        const char* name;
        int width, height;
        int fittedWidth, fittedHeight;
    } cases[] = {{"wider than the frame", 1600, 900, 800, 450},
                 {"taller than the frame", 300, 1200, 150, 600},
                 {"within the frame", 200, 100, 200, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpThreadedTaskImportImages task(&flipbook);
        task.m_frameFiles = {wide(frameFile(world, std::string(c.name) + ".png", c.width, c.height))};
        // Asks for an empty layer with each picture. It appears below as a second entry that is
        // null, so code that walks the layers has to allow for null.
        task.m_addEmptyLayer = 1;
        EXPECT_EQ(task.start(), qoUtil::AsyncTaskProgress::Succeeded);
        ASSERT_EQ(task.frames().size(), 1u);
        const AnimFrames::FrameImages& frame = *task.frames()[0];
        ASSERT_EQ(frame.m_layers.size(), 2u);
        EXPECT_FALSE(frame.m_layers[1]);
        const AnimFrames::FrameLayerImage& layer = *frame.m_layers[0];
        const ilTile box = ilTile(0, 0, 0, c.fittedWidth, c.fittedHeight, 1);
        // The last pixel inside the fitted size is opaque, and the ones just right of it and just
        // below it are empty. The three together pin the size to the pixel.
        EXPECT_EQ(pixelOf(*layer.m_image, box.nx - 1, box.ny - 1) >> 24, 0xffu);
        EXPECT_EQ(pixelOf(*layer.m_image, box.nx, box.ny - 1), 0u);
        EXPECT_EQ(pixelOf(*layer.m_image, box.nx - 1, box.ny), 0u);
        // Half of what is left over on each axis: 800 x 450 gives (0, 75), 150 x 600 gives (325,
        // 0) and 200 x 100 gives (300, 250).
        EXPECT_EQ(layer.m_offsetX, (800 - c.fittedWidth) / 2);
        EXPECT_EQ(layer.m_offsetY, (600 - c.fittedHeight) / 2);
    }
}

TEST(FlipbookImport, ACancelOrNoFlipbookAddsNothing)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 80, 60, 10);
    std::vector<qoString::IString> files;
    for (int i = 0; i < 10; ++i)
        files.push_back(wide(frameFile(world, "f" + std::to_string(i) + ".png", 8, 6)));
    // The first, a middle and the last of the ten files. A cancel during the last one still
    // counts, and the pictures already read are dropped with it.
    for (int cancelAt : {1, 5, 10}) {
        SCOPED_TRACE(cancelAt);
        CancellingImport task(&flipbook, cancelAt);
        task.m_frameFiles = files;
        EXPECT_EQ(task.start(), qoUtil::AsyncTaskProgress::Cancelled);
        EXPECT_TRUE(task.frames().empty());
    }
    // With no flipbook to import into, the task answers NotFinished, neither a success nor a
    // cancel, although its files are readable.
    TpThreadedTaskImportImages none(nullptr);
    none.m_frameFiles = files;
    EXPECT_EQ(none.start(), qoUtil::AsyncTaskProgress::NotFinished);
    EXPECT_TRUE(none.frames().empty());
    // Just the key frame the flipbook started with; none of the four runs added one.
    EXPECT_EQ(flipbook.getFrameManager().getKeyFrameCount(), 1);
}

TEST(FlipbookImport, FittingKeepsTheAspect)
{
    // Width is limited first, then height: 1000 x 1000 becomes 800 x 800 and then 600 x 600. For
    // 1001 x 3 the height is 3 x 800 / 1001, about 2.4, which rounds to 2.
    const struct
    {
        const char* name;
        int width, height, maxWidth, maxHeight, fittedWidth, fittedHeight;
    } cases[] = {{"width limits", 1600, 900, 800, 600, 800, 450},
                 {"height limits after width", 1000, 1000, 800, 600, 600, 600},
                 {"rounded half away from zero", 1001, 3, 800, 600, 800, 2},
                 {"fits already", 10, 10, 800, 600, 10, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // fitInto changes its first two arguments in place, so it works on copies of the row's
        // values.
        int width = c.width, height = c.height;
        TpThreadedTaskImportImages::fitInto(width, height, c.maxWidth, c.maxHeight);
        EXPECT_EQ(width, c.fittedWidth);
        EXPECT_EQ(height, c.fittedHeight);
    }
}

TEST(FlipbookExport, AnImageSequenceWritesEachFrame)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 40, 30, 10);
    addPaintedLayer(flipbook.GetFrameLayerStackHandle(1), "Ball", &leftHalfRed);
    const std::string folder = world.file("sequence");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    qoExportOptions options;
    options.m_type = qoExportOptions::kPNGSequence;
    // Frames 1 to 3 are all held by key frame 1 and still give three files: a sequence has one
    // picture for each frame, not for each key frame.
    options.m_startFrame = 1;
    options.m_endFrame = 3;
    options.m_width = 40;
    options.m_height = 30;
    EXPECT_TRUE(flipbook.doExport(qoOS::Filename(wide(folder + "/walk.png")), nullptr, options));
    EXPECT_FALSE(flipbook.saveCancelled());
    std::vector<std::string> written;
    std::string found;
    // Looks one level down as well, so the count holds whether the pictures are in the folder
    // itself or in a subfolder made for them.
    for (const std::string& top : filesIn(folder)) {
        // The word struct is needed because stat is also the name of the function called below.
        struct stat st {};
        const std::string path = folder + "/" + top;
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            for (const std::string& inner : filesIn(path))
                written.push_back(path + "/" + inner);
        else
            written.push_back(path);
    }
    ASSERT_EQ(written.size(), 3u);
    for (const std::string& path : written)
        EXPECT_EQ(magick::identify(path, "%m %w %h"), "PNG 40 30") << path;
}

TEST(FlipbookExport, AnAnimatedImageIsReplacedWholeOrNotAtAll)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 40, 30, 10, 10);
    addPaintedLayer(flipbook.GetFrameLayerStackHandle(1), "Ball", &leftHalfRed);
    flipbook.setActiveFrame(3);
    ASSERT_TRUE(flipbook.addKeyFrame(0));
    const std::string folder = world.file("gifs");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/walk.gif";
    // An older file under the same name, which the export has to replace. It is no GIF, so the
    // check with gifsicle would fail if it were still there.
    std::ofstream(path) << "the previous file";

    qoExportOptions options;
    options.m_type = qoExportOptions::kAnimatedGIF;
    options.m_startFrame = 1;
    options.m_endFrame = 4;
    options.m_width = 40;
    options.m_height = 30;
    options.m_frameRate = 10;
    EXPECT_TRUE(flipbook.doExport(qoOS::Filename(wide(path)), nullptr, options));
    EXPECT_FALSE(flipbook.saveCancelled());
    std::string info;
    EXPECT_EQ(runProgram({"gifsicle", "--info", path}, &info), 0);
    // Frames 1-2 hold key frame 1 and 3-4 the empty key frame 3: two
    // pictures of two frames each at 10 frames a second.
    EXPECT_NE(info.find("2 images"), std::string::npos) << info;
    // At 10 frames a second one frame lasts 0.10 s. A picture held for two frames has to be
    // written once with 0.20 s, not twice with 0.10 s.
    EXPECT_EQ(info.find("delay 0.10s"), std::string::npos) << info;
    EXPECT_NE(info.find("delay 0.20s"), std::string::npos) << info;
    // Nothing but the file is left beside it.
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"walk.gif"});

    // Where no file can be made beside the destination: a failure, not a
    // cancel, and nothing written.
    const std::string missing = world.file("missing/walk.gif");
    EXPECT_FALSE(flipbook.doExport(qoOS::Filename(wide(missing)), nullptr, options));
    // A false result alone could mean either, so saveCancelled has to tell this failure from a
    // cancel by the user.
    EXPECT_FALSE(flipbook.saveCancelled());
    struct stat st {};
    EXPECT_NE(stat(missing.c_str(), &st), 0);
}

TEST(FlipbookFile, AFlipbookSavedAsAPackageOpensWithItsFrames)
{
    DocumentsOnDisk world;
    // The rate of 8 differs from the 12 that newFlipbook uses by default, so finding 8 after
    // opening shows that it was read from the package.
    TpAnimDocument& flipbook = newFlipbook(world, 40, 30, 12, 8);
    addPaintedLayer(flipbook.GetFrameLayerStackHandle(1), "Ball", &leftHalfRed);
    // Saved while frame 6 is active; the flipbook opened below nevertheless begins at frame 1.
    flipbook.setActiveFrame(6);
    ASSERT_TRUE(flipbook.addKeyFrame(0));
    const std::string path = world.file("walk.ikva");
    ASSERT_TRUE(flipbook.saveAs(wide(path)));
    EXPECT_FALSE(flipbook.isDirty());

    // The first flipbook ends here and its reference must not be used again; what is checked below
    // comes from the file.
    world.closeDocument();
    TpAnimDocument& again = *TpDocumentManager::theOne()->createNewAnimDocument();
    again.open(wide(path));
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(40, 30, 1, 4), ilUChar, ilInterleaved);
    const int stack = PaintCore.AddLayerStack(parms);
    // False this time, the reverse of newFlipbook, so that populateLayerStack has to set it to say
    // that a file was opened. open is called before it, as populating the stack is what brings in
    // the saved frames.
    bool opened = false;
    qo::Reference<ilVQMemoryImg> canvas = again.populateLayerStack(stack, opened);
    EXPECT_TRUE(opened);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->getWidth(), 40);
    EXPECT_EQ(again.getFrameNumber(), 12u);
    EXPECT_EQ(again.getFramePerSecond(), 8u);
    EXPECT_EQ(again.getFrameManager().getKeyFrameCount(), 2);
    EXPECT_TRUE(again.isKeyFrame(6));
    EXPECT_EQ(again.getActiveFrame(), 1u);
    EXPECT_FALSE(again.toNewFile());
    // The package was unpacked in a folder of its own, gone afterwards.
    EXPECT_TRUE(filesIn(world.sharedFolder() + "/workingFolder").empty());
}

// An edit of a frame the canvas view has not drawn yet (a command and a save
// or an export handled before the next frame) is in the package's picture of
// that frame and in the exported frame: both composite first, as the view
// would have.
TEST(FlipbookFile, ASaveBeforeTheNextFrameKeepsTheLastEditInItsPicture)
{
    for (const UndrawnEdit& c : undrawnEdits()) {
        SCOPED_TRACE(c.name);
        DocumentsOnDisk world;
        TpAnimDocument& flipbook = newFlipbook(world, 40, 30, 10);
        const int frame = flipbook.GetFrameLayerStackHandle(1);
        addPaintedLayer(frame, "Ball", &leftHalfRed);
        PaintCore.SetCurrentLayerStack(frame);
        PaintCore.SetDisplayUpdate(frame, true, true);
        ASSERT_EQ(flipbook.GetLayerStackHandle(), frame);
        // Does what the canvas view's next frame would do: marks the whole frame as changed and
        // draws it.
        const auto drawFrame = [&] {
            PaintCore.DamageRegion(ilTile(0, 0, 0, 40, 30, 1), frame);
            PaintCore.UpdateImagePlaneBits(true, true, frame, true);
        };
        // Brings the drawing up to date before the reference picture and export are made, so that
        // the edit applied below is the sole difference.
        drawFrame();
        const magick::Pixels exportedBefore = exportedFirstFrame(flipbook, world.file("before"));
        const std::string before = world.file("before.ikva");
        ASSERT_TRUE(flipbook.saveAs(wide(before)));

        c.apply(frame);
        // The edit has to be still waiting to be drawn. If it had been drawn at once, the early
        // save and export would pass without compositing anything themselves.
        ASSERT_FALSE(PaintCore.GetUpdateRegions(frame)->isEmpty()) << "the edit was drawn at once";
        const magick::Pixels exportedEarly = exportedFirstFrame(flipbook, world.file("early"));
        const std::string early = world.file("early.ikva");
        ASSERT_TRUE(flipbook.saveCopyTo(wide(early), false));
        drawFrame();
        const std::string drawn = world.file("drawn.ikva");
        ASSERT_TRUE(flipbook.saveCopyTo(wide(drawn), false));
        // The edit must show in the picture, or the equality checked next would hold for an old
        // picture too. It also rules out that both pictures are empty for want of a file.
        ASSERT_TRUE(firstFramePicture(before) != firstFramePicture(drawn))
            << "the edit changes nothing drawn";
        EXPECT_TRUE(firstFramePicture(early) == firstFramePicture(drawn))
            << "the picture saved before the frame is older";
        const magick::Pixels exportedDrawn = exportedFirstFrame(flipbook, world.file("drawn"));
        // The same guard for the export: an edit that changed nothing there would make the next
        // comparison meaningless.
        ASSERT_TRUE(exportedBefore != exportedDrawn) << "the edit changes nothing exported";
        EXPECT_TRUE(exportedEarly == exportedDrawn) << "the frame exported before the frame is older";
    }
}

TEST(FlipbookFile, EachJobWritesItsWorkingFilesInAFolderOfItsOwn)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 40, 30, 12, 8);
    addPaintedLayer(flipbook.GetFrameLayerStackHandle(1), "Ball", &leftHalfRed);
    // Files under the names a package writer gives its working files, as a
    // crashed job or another one leaves them.
    const std::string working = world.sharedFolder() + "/workingFolder";
    std::filesystem::create_directories(working);
    // The text names the file it is in, so that a file overwritten, or swapped with the other, is
    // noticed at the end.
    for (const char* name : {"background.tiff", "manifest.xml"})
        std::ofstream(working + "/" + name) << "another job's " << name;
    const std::string path = world.file("walk.ikva");
    ASSERT_TRUE(flipbook.saveAs(wide(path)));
    // Opening the package is part of the test as well: it unpacks into the working folder and
    // could overwrite the planted files just as a save could.
    world.closeDocument();
    TpAnimDocument& again = *TpDocumentManager::theOne()->createNewAnimDocument();
    again.open(wide(path));
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(40, 30, 1, 4), ilUChar, ilInterleaved);
    bool opened = false;
    again.populateLayerStack(PaintCore.AddLayerStack(parms), opened);
    EXPECT_TRUE(opened);

    std::vector<std::string> left = filesIn(working);
    // readdir promises no order, while the comparison of the two lists depends on it.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"background.tiff", "manifest.xml"})) << "each job's own folder is gone";
    for (const char* name : {"background.tiff", "manifest.xml"}) {
        std::ifstream kept(working + "/" + name);
        // The extra parentheses round the first argument keep this from being read as the
        // declaration of a function.
        std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, std::string("another job's ") + name);
    }
}

TEST(FlipbookExport, NoDestinationWritesNothing)
{
    DocumentsOnDisk world;
    TpAnimDocument& flipbook = newFlipbook(world, 40, 30, 10);
    // An empty file name is refused with a plain false, before options left at their defaults
    // could matter.
    EXPECT_FALSE(flipbook.doExport(qoOS::Filename(), nullptr, qoExportOptions()));
}
