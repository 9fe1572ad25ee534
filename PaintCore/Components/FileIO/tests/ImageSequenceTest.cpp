// Flipbook frames exported as images through the image-file manager, read
// back by ImageMagick: numbered PNG and PSD files in a folder named after the
// chosen file, held frames as copies, the export size and background, cancel,
// and one frame as one flat image or as one layered document.

#include "qoImageSequenceFileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnimFrames.h"
#include "FaultyOutput.h"
#include "HeadlessEngine.h"
#include "ImageMagick.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "qoFileIOContext.h"
#include "qoIkzFileIO.h"
#include "qoImageFileManager.h"
#include "qoPsdFileIO.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

namespace fs = std::filesystem;

// Width and height differ, so a picture with its sides swapped cannot pass the size checks.
constexpr int kWidth = 40;
constexpr int kHeight = 30;
// Red is the lowest byte and alpha the highest, so on a little-endian machine the bytes lie in
// memory as R, G, B, A. kBlue reads back as {0, 0, 255, 255}.
const std::uint32_t kRed = 0xff0000ffu;
const std::uint32_t kBlue = 0xffff0000u;

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

// Directory iteration has no defined order, so the names are sorted before tests compare them with
// a fixed list.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The straight RGBA of pixel (x, y) of a file, y counted from the top.
std::vector<int> pixelOf(const std::string& file, int x, int y)
{
    const magick::Pixels pixels = magick::rgba(file);
    // atoi gives 0 for text that is no number, and the check below then returns an empty vector,
    // which equals no expected colour. For pixel (5, 23) of a 40-wide image the offset is (23 * 40
    // + 5) * 4 = 3700.
    const int width = std::atoi(magick::identify(file, "%w").c_str());
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    if (width <= 0 || at + 4 > pixels.size())
        return {};
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

// cmp exits with 0 only for identical files, so a missing file counts as different.
bool sameBytes(const std::string& a, const std::string& b) { return runProgram({"cmp", "-s", a, b}) == 0; }

// A flipbook of kWidth x kHeight on the headless engine: a white background
// colour, a background of one layer, and key frames of two layers each.
class ImageSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frames.setSettings(ilSize(kWidth, kHeight, 1, 4), 10, 24);
        ASSERT_TRUE(m_frames.initialize(FakeHost::viewerParms(kWidth, kHeight), -1, qoString::IString(L"Paper"),
                                        qoString::IString(L"Ink"), nullptr, true));
    }

    // Key frames at these numbers only; each paints a box of its own colour
    // into its upper layer (the box's left edge moves with the number).
    void keys(const std::vector<std::pair<unsigned int, std::uint32_t>>& numbered)
    {
        // Earlier key frames are dropped first, so a second call within a test replaces the
        // flipbook's content instead of adding to it.
        m_frames.deleteAllKeyFrames(false, false);
        for (const auto& [number, colour] : numbered) {
            // A failed assertion here leaves only this helper, and the calling test goes on.
            ASSERT_TRUE(m_frames.addKeyFrame(number, -1, nullptr, false, false)) << number;
            // Index 2 is the upper of the key frame's two layers; the lower one is left unpainted.
            paint(m_frames.getKeyFrame(number)->getLayerStackHandle(), 2, box(number), colour);
        }
    }
    // Frame 1 covers columns 4 to 11 and frame 3 columns 12 to 19, so those two never overlap and
    // a pixel shows which key frame it came from. Rows 4 to 13 count from the bottom.
    static ilTile box(unsigned int number) { return ilTile(int(number) * 4, 4, 0, 8, 10, 1); }

    void paint(int stack, int layer, const ilTile& area, std::uint32_t colour)
    {
        LayerStack* layers = PaintCore.GetLayerStack(stack);
        ASSERT_NE(layers, nullptr);
        Layer* target = layers->GetLayerFromIndex(layer, true);
        ASSERT_NE(target, nullptr);
        // One packed colour fills the whole area, overwriting what was there, alpha included.
        target->GetImage()->fillTile3D(area.x, area.y, 0, area.nx, area.ny, 1, &colour, nullptr, nullptr);
        // The fill above goes straight to the layer's image, so the stack is told of the change
        // afterwards.
        layers->NotifyLayerImageChanged(target, true);
    }

    // Names are given bottom layer first. Layer indices start at 1, so names[0] goes to layer 1.
    void nameLayers(int stack, const std::vector<const char*>& names)
    {
        LayerStack* layers = PaintCore.GetLayerStack(stack);
        for (size_t i = 0; i < names.size(); ++i)
            layers->GetLayerFromIndex(int(i) + 1, true)->SetLayerName(qoString::IString(names[i], qoString::UTF8));
    }

    // An export job as the document workflow hands it to the manager.
    struct Job
    {
        // The defaults describe an export that works: frames 1 to 3 as PNG at document size. A
        // test changes only the fields it is about.
        int start = 1, end = 3;
        qoExportOptions::exportType type = qoExportOptions::kPNGSequence;
        int width = kWidth, height = kHeight;
        bool includeBackground = true;
        bool createFolder = true;
        qoUtil::AsyncTaskProgress* progress = nullptr;
    };
    // Each call builds a new context, so nothing carries over between exports except the flipbook
    // and the files on disk. The name and job.type are set separately: a test that wants a PSD
    // range has to change both.
    bool exportAs(const std::string& name, const Job& job)
    {
        qoFileIOContext context;
        context.m_export = true;
        context.m_animFrames = &m_frames;
        context.m_filename = qoOS::Filename(wide(m_folder.file(name)));
        // The type is guessed from the name alone, before the manager sees the export options.
        context.m_fileType = qoImageFileManager::theOne()->guessImageFileType(context.m_filename);
        context.m_createFolder = job.createFolder;
        context.m_progress = job.progress;
        qoExportOptions& options = context.m_exportOptions;
        options.m_startFrame = job.start;
        options.m_endFrame = job.end;
        options.m_type = job.type;
        options.m_width = job.width;
        options.m_height = job.height;
        options.m_includeBackgroundColor = job.includeBackground;
        return qoImageFileManager::theOne()->saveLayeredImageToFile(context);
    }

    // The engine is declared first, so it is built before the frames that need it and destroyed
    // after them.
    HeadlessEngine m_engine{kWidth, kHeight};
    AnimFrames m_frames;
    TestFolder m_folder;
};

} // namespace

TEST(ImageSequenceFormat, FiltersAndExtensionsFollowTheRange)
{
    const qoImageSequenceFileIO format;
    // Export is the one way to use this format: it offers neither reading nor ordinary saving.
    EXPECT_FALSE(format.canRead());
    EXPECT_FALSE(format.canWrite());
    EXPECT_TRUE(format.canExport());
    EXPECT_TRUE(format.supportMultiFrames());

    struct Filters { const char* name; int start, end; qoExportOptions::exportType type; std::vector<const wchar_t*> texts; };
    // A single frame offers the flat image kinds even though its type says GIF, so there the type
    // does not matter. For a range the type decides, and GIF and movie ranges get no filter from
    // this format.
    const Filters filters[] = {
        {"one frame", 4, 4, qoExportOptions::kAnimatedGIF,
         {L"PNG Files (*.png)|*.png|", L"JPEG Files (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe|",
          L"Bitmap Files (*.bmp)|*.bmp|"}},
        {"PNG range", 1, 5, qoExportOptions::kPNGSequence, {L"PNG Sequence (*.png)|*.png|"}},
        {"PSD range", 1, 5, qoExportOptions::kPSDSequence, {L"PSD Sequence(*.psd)|*.psd|"}},
        {"GIF range", 1, 5, qoExportOptions::kAnimatedGIF, {}},
        {"movie range", 1, 5, qoExportOptions::kMOV, {}},
    };
    for (const Filters& f : filters) {
        qoExportOptions options;
        options.m_startFrame = f.start;
        options.m_endFrame = f.end;
        options.m_type = f.type;
        // The count is asserted because the loop below asks for filters by index and must not go
        // past the end.
        ASSERT_EQ(format.getExportFilterCount(options), int(f.texts.size())) << f.name;
        for (size_t i = 0; i < f.texts.size(); ++i)
            EXPECT_EQ(format.getExportFilterAt(options, int(i)), qoString::IString(f.texts[i])) << f.name << " " << i;
    }

    struct Match { const char* ext; bool one, range; };
    // PNG suits both one frame and a range, JPEG and BMP only one frame, and PSD only a range.
    // Case is ignored, and an empty extension matches nothing.
    const Match matches[] = {
        {".png", true, true}, {".PNG", true, true},    {".jpg", true, false},  {".jpeg", true, false},
        {".bmp", true, false}, {".psd", false, true},  {".tif", false, false}, {".gif", false, false},
        {".mov", false, false}, {"", false, false},
    };
    for (const Match& m : matches) {
        qoExportOptions one, range;
        one.m_startFrame = one.m_endFrame = 2;
        range.m_startFrame = 1;
        range.m_endFrame = 3;
        range.m_type = qoExportOptions::kAnimatedGIF; // the range's type is not consulted
        EXPECT_EQ(format.matchExportExtension(m.ext, one), m.one) << m.ext << " one frame";
        EXPECT_EQ(format.matchExportExtension(m.ext, range), m.range) << m.ext << " range";
    }
}

TEST(ImageSequenceFormat, IsTheLastRowOfTheRegistry)
{
    const qo::vector<qo::Reference<qoImageFileIO>>& formats = qoImageFileManager::theOne()->getFileIOs();
    // An empty registry stops the test here, before size() - 1 is used as an index.
    ASSERT_GT(formats.size(), 0);
    // The cast gives null for any other class, so registering a format after this one fails the
    // test.
    EXPECT_NE(dynamic_cast<qoImageSequenceFileIO*>(formats[formats.size() - 1].get()), nullptr);
}

TEST_F(ImageSequence, PNGRangeGoesIntoAFolderNamedAfterTheFile)
{
    // Frame 2 has no key of its own, so the range 1 to 3 contains one held frame.
    keys({{1, kRed}, {3, kBlue}});
    qoUtil::AsyncTaskProgress progress;
    Job job;
    job.progress = &progress;
    ASSERT_TRUE(exportAs("walk.png", job));
    const std::string folder = m_folder.file("walk");
    // Frame numbers are padded to three digits, and the held frame gets a file of its own.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"walk.001.png", "walk.002.png", "walk.003.png"}));
    EXPECT_FALSE(fs::exists(m_folder.file("walk.png"))) << "the chosen name itself is not written";
    EXPECT_FLOAT_EQ(progress.get(), 1.0f);
    EXPECT_EQ(progress.getStatus(), qoUtil::AsyncTaskProgress::Succeeded);

    for (const char* name : {"walk.001.png", "walk.002.png", "walk.003.png"})
        EXPECT_EQ(magick::identify(folder + "/" + name, "%m %w %h"), "PNG 40 30") << name;
    EXPECT_TRUE(sameBytes(folder + "/walk.001.png", folder + "/walk.002.png")) << "frame 2 holds frame 1";
    EXPECT_FALSE(sameBytes(folder + "/walk.002.png", folder + "/walk.003.png"));
    // Rows count from the top in the file.
    const int row = kHeight - 1 - (box(1).y + 2);
    // The box begins at row 4 from the bottom, so row is 30 - 1 - (4 + 2) = 23 from the top.
    // Column 5 lies inside the box of frame 1.
    EXPECT_EQ(pixelOf(folder + "/walk.001.png", box(1).x + 1, row), (std::vector<int>{255, 0, 0, 255}));
    // Column 12 + 5 = 17 lies in the box of frame 3 and outside that of frame 1.
    EXPECT_EQ(pixelOf(folder + "/walk.003.png", box(3).x + 5, row), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(pixelOf(folder + "/walk.003.png", box(1).x + 1, row), (std::vector<int>{255, 255, 255, 255}))
        << "key frame 1 is not under key frame 3";

    // A second export reuses the folder and replaces its frames.
    keys({{1, kBlue}});
    // With a single blue key at 1, all three frames show it, so the old red frame 1 and the old
    // frame 3 both have to be replaced.
    ASSERT_TRUE(exportAs("walk.png", Job()));
    // The count stays at three, so the second run adds no renamed copies.
    EXPECT_EQ(namesIn(folder).size(), 3u);
    EXPECT_EQ(pixelOf(folder + "/walk.001.png", box(1).x + 1, row), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_TRUE(sameBytes(folder + "/walk.001.png", folder + "/walk.003.png"));
}

TEST_F(ImageSequence, ARangeBeforeTheFirstKeyFrameShowsItFromTheStart)
{
    // Frames 1 and 2 come before any key frame and are expected to show key frame 3, not a bare
    // background.
    keys({{3, kBlue}, {5, kRed}});
    Job job;
    job.start = 1;
    job.end = 5;
    ASSERT_TRUE(exportAs("walk.png", job));
    const std::string folder = m_folder.file("walk");
    const int row = kHeight - 1 - (box(3).y + 2);
    EXPECT_EQ(pixelOf(folder + "/walk.001.png", box(3).x + 1, row), (std::vector<int>{0, 0, 255, 255}));
    // Frames 1 to 4 all show key frame 3, so their files must be byte for byte the same; the
    // picture changes only at frame 5.
    for (const char* held : {"walk.002.png", "walk.003.png", "walk.004.png"})
        EXPECT_TRUE(sameBytes(folder + "/walk.001.png", folder + "/" + held)) << held;
    EXPECT_FALSE(sameBytes(folder + "/walk.004.png", folder + "/walk.005.png"));
}

TEST_F(ImageSequence, PNGFramesTakeTheExportSizeAndBackground)
{
    keys({{1, kRed}});
    struct Case { const char* name; int width, height; bool background; const char* size; std::vector<int> corner; };
    // All cases write to the same names. Each differs from the one before in size or corner
    // colour, so a file left over from the previous case would fail.
    const Case cases[] = {
        {"document size over the colour", kWidth, kHeight, true, "40 30", {255, 255, 255, 255}},
        {"document size, transparent", kWidth, kHeight, false, "40 30", {0, 0, 0, 0}},
        {"half size over the colour", kWidth / 2, kHeight / 2, true, "20 15", {255, 255, 255, 255}},
        {"half size, transparent", kWidth / 2, kHeight / 2, false, "20 15", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Job job;
        job.width = c.width;
        job.height = c.height;
        job.includeBackground = c.background;
        ASSERT_TRUE(exportAs("walk.png", job)) << c.name;
        // Frame 2 is held from frame 1, so this also checks that copies get the export size and
        // background.
        const std::string file = m_folder.file("walk/walk.002.png");
        EXPECT_EQ(magick::identify(file, "%w %h"), c.size) << c.name;
        EXPECT_EQ(pixelOf(file, 0, 0), c.corner) << c.name;
        // The middle of the box, scaled with the picture.
        const float s = float(c.width) / kWidth;
        // At full size this is (8, 29 - 9) = (8, 20); at half size it is (4, 14 - 4) = (4, 10).
        // Both are well inside the box, where scaling does not mix in the background.
        const int x = int((box(1).x + 4) * s), y = c.height - 1 - int((box(1).y + 5) * s);
        EXPECT_EQ(pixelOf(file, x, y), (std::vector<int>{255, 0, 0, 255})) << c.name;
    }
}

TEST_F(ImageSequence, ACancelRemovesOnlyWhatTheExportWrote)
{
    keys({{1, kRed}, {2, kBlue}});
    const std::string chosen = m_folder.file("walk.png");
    // A file already has the chosen name. The frames go into the folder beside it, so neither
    // export nor cancel may touch it.
    ASSERT_TRUE(writeFileBytes(chosen, {'m', 'i', 'n', 'e'}));

    struct Case { const char* name; qoExportOptions::exportType type; bool folderExists; };
    const Case cases[] = {
        {"PNG, folder made by the export", qoExportOptions::kPNGSequence, false},
        {"PNG, the user's folder", qoExportOptions::kPNGSequence, true},
        {"PSD, folder made by the export", qoExportOptions::kPSDSequence, false},
        {"PSD, the user's folder", qoExportOptions::kPSDSequence, true},
    };
    for (const Case& c : cases) {
        const std::string folder = m_folder.file("walk");
        // Every case starts without the folder, whatever the one before left; remove_all accepts a
        // missing path.
        fs::remove_all(folder);
        if (c.folderExists) {
            fs::create_directory(folder);
            // The extra file stands for the user's own content, which has to outlast the clean-up.
            ASSERT_TRUE(writeFileBytes(folder + "/notes.txt", {'x'}));
        }
        qoUtil::AsyncTaskProgress progress;
        // The cancel is set before the export starts, so the outcome does not depend on timing.
        progress.cancel();
        Job job;
        job.type = c.type;
        job.progress = &progress;
        // A cancelled export still answers true; only the progress object tells it from a finished
        // one.
        EXPECT_TRUE(exportAs(c.type == qoExportOptions::kPSDSequence ? "walk.psd" : "walk.png", job)) << c.name;
        EXPECT_TRUE(progress.cancelled()) << c.name;
        EXPECT_EQ(readFileBytes(chosen), (std::vector<unsigned char>{'m', 'i', 'n', 'e'})) << c.name;
        // A folder that was there before stays with just its own file, while one made by the
        // export goes away with the frames.
        if (c.folderExists)
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{"notes.txt"}) << c.name;
        else
            EXPECT_FALSE(fs::exists(folder)) << c.name;
    }
}

// A disk that fails or fills half-way through a range export leaves no frame
// of it behind, nor a temporary file, nor the folder it made, and the export
// answers false.
TEST_F(ImageSequence, AFailedExportLeavesNoFrames)
{
    keys({{1, kRed}, {3, kBlue}});
    // The pairs hold the extension and the matching sequence type, so both writers go through the
    // same failures.
    for (const auto& [name, type] : {std::pair{"png", qoExportOptions::kPNGSequence},
                                     std::pair{"psd", qoExportOptions::kPSDSequence}}) {
        SCOPED_TRACE(name);
        // Each run exports to a name of its own: the control run's frames
        // stay as the state a failed run must leave.
        int run = 0;
        // The lambda below uses this copy because C++17 does not let a lambda capture a structured
        // binding.
        const std::string extension = name;
        Job job;
        job.type = type;
        // The counter goes up inside the lambda, so the first call exports walk0.png and the next
        // walk1.png, each with its own folder.
        expectFailedSavesLeaveThePreviousFiles(
            m_folder.path(), [&] { return exportAs("walk" + std::to_string(run++) + "." + extension, job); });
    }
}

TEST_F(ImageSequence, PSDFramesHoldTheBackgroundThenTheKeyFrameLayers)
{
    keys({{1, kRed}, {3, kBlue}});
    // The background has one layer and each key frame two, so a complete document holds three
    // named layers.
    nameLayers(m_frames.getBackgroundLayerStackHandle(), {"paper"});
    nameLayers(m_frames.getKeyFrame(1)->getLayerStackHandle(), {"one low", "one high"});
    nameLayers(m_frames.getKeyFrame(3)->getLayerStackHandle(), {"three low", "three high"});
    Job job;
    job.type = qoExportOptions::kPSDSequence;
    ASSERT_TRUE(exportAs("walk.psd", job));
    const std::string folder = m_folder.file("walk");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"walk.001.psd", "walk.002.psd", "walk.003.psd"}));

    struct Case { const char* file; std::vector<std::string> images; };
    // Frame 2 must repeat the layers of key frame 1, and frame 3 must hold none of them. The
    // composite has no label, so its entry ends after the size. The sizes are those of the canvas,
    // so a layer stored as a smaller rectangle would still report 40 30.
    const Case cases[] = {
        {"walk.001.psd", {"PSD 40 30", "PSD 40 30 paper", "PSD 40 30 one low", "PSD 40 30 one high"}},
        {"walk.002.psd", {"PSD 40 30", "PSD 40 30 paper", "PSD 40 30 one low", "PSD 40 30 one high"}},
        {"walk.003.psd", {"PSD 40 30", "PSD 40 30 paper", "PSD 40 30 three low", "PSD 40 30 three high"}},
    };
    for (const Case& c : cases) {
        std::string out;
        // The composite first, then the layers bottom up.
        ASSERT_EQ(runProgram({"identify", "-format", "%m %W %H %l\\n", folder + "/" + c.file}, &out), 0);
        std::vector<std::string> images;
        // Only text ended by a newline is taken; the format string ends each image with one, so
        // the last image is not lost.
        for (size_t from = 0, to; (to = out.find('\n', from)) != std::string::npos; from = to + 1) {
            // The classic layer name is padded with blanks to its record's length.
            std::string line = out.substr(from, to - from);
            // The composite's empty label also leaves a blank at the end: "PSD 40 30 " becomes
            // "PSD 40 30".
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            images.push_back(line);
        }
        EXPECT_EQ(images, c.images) << c.file;
    }
    // The composite is the frame over the background colour.
    const int row = kHeight - 1 - (box(3).y + 2);
    EXPECT_EQ(pixelOf(folder + "/walk.003.psd", box(3).x + 5, row), (std::vector<int>{0, 0, 255, 255}));
    // The corner lies outside the box, so the opaque white comes from the background colour.
    EXPECT_EQ(pixelOf(folder + "/walk.003.psd", 0, 0), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(ImageSequence, APSDRangeWithoutLayersFails)
{
    keys({{1, kRed}});
    // Both stacks have to be emptied, since a layer left in either would give the document
    // something to hold.
    PaintCore.DeleteAllLayers(m_frames.getBackgroundLayerStackHandle());
    PaintCore.DeleteAllLayers(m_frames.getKeyFrame(1)->getLayerStackHandle());
    Job job;
    job.type = qoExportOptions::kPSDSequence;
    EXPECT_FALSE(exportAs("walk.psd", job));
    // The failed export must not leave a first frame behind either.
    EXPECT_FALSE(fs::exists(m_folder.file("walk/walk.001.psd")));
}

TEST_F(ImageSequence, OneFrameIsOneFlatImageOfTheChosenKind)
{
    keys({{1, kRed}, {3, kBlue}});
    struct Case { const char* name; const char* kind; };
    // BMP3 is ImageMagick's name for the version 3 bitmap format.
    const Case cases[] = {{"one.png", "PNG"}, {"one.jpg", "JPEG"}, {"one.jpeg", "JPEG"}, {"one.bmp", "BMP3"}};
    for (const Case& c : cases) {
        Job job;
        // Frame 4 lies past the last key frame, so it shows key frame 3 held on.
        job.start = job.end = 4;
        ASSERT_TRUE(exportAs(c.name, job)) << c.name;
        const std::string file = m_folder.file(c.name);
        EXPECT_EQ(magick::identify(file, "%m %w %h"), std::string(c.kind) + " 40 30") << c.name;
        // Frame 4 holds key frame 3 over the background colour.
        const std::vector<int> inside = pixelOf(file, box(3).x + 5, kHeight - 1 - (box(3).y + 2));
        // pixelOf returns an empty vector on failure, so the size is asserted before the elements
        // are read.
        ASSERT_EQ(inside.size(), 4u) << c.name;
        // JPEG does not keep colours exactly, so limits replace equality: little red and nearly
        // full blue.
        EXPECT_LT(inside[0], 16) << c.name;
        EXPECT_GT(inside[2], 239) << c.name;
    }
    EXPECT_FALSE(fs::exists(m_folder.file("one"))) << "no folder for one frame";
}

// One frame exported as a layered document: the background's layers, then
// those of the key frame showing at that number, over the frame's composite;
// PSD through the manager, the native variant through its format.
TEST_F(ImageSequence, OneFrameExportsAsALayeredDocument)
{
    keys({{1, kRed}, {3, kBlue}});
    nameLayers(m_frames.getBackgroundLayerStackHandle(), {"paper"});
    nameLayers(m_frames.getKeyFrame(3)->getLayerStackHandle(), {"three low", "three high"});
    Job job;
    job.start = job.end = 4;
    // A .psd name with a single frame gives a layered document, although the job's type still says
    // PNG sequence.
    ASSERT_TRUE(exportAs("four.psd", job));

    qoFileIOContext native;
    native.m_export = true;
    native.m_animFrames = &m_frames;
    native.m_filename = qoOS::Filename(wide(m_folder.file("four.ikz")));
    // The start and end frame are equal, which is what makes this a single-frame export.
    native.m_exportOptions.m_startFrame = native.m_exportOptions.m_endFrame = 4;
    // The format is called directly here, without the manager choosing it.
    ASSERT_TRUE(qoIkzFileIO().save(native));

    for (const char* name : {"four.psd", "four.ikz"}) {
        SCOPED_TRACE(name);
        const std::string file = m_folder.file(name);
        std::string out;
        // The PSD: prefix makes ImageMagick read the file as a PSD whatever its extension, which
        // the .ikz file needs.
        ASSERT_EQ(runProgram({"identify", "-format", "%W %H %l|", "PSD:" + file}, &out), 0);
        // Runs of blanks shrink to one, because layer names may be padded: "40 30 paper   |"
        // becomes "40 30 paper |". One expected text then serves both formats.
        std::string names;
        for (char ch : out)
            if (ch != ' ' || (!names.empty() && names.back() != ' '))
                names += ch;
        EXPECT_EQ(names, "40 30 |40 30 paper |40 30 three low |40 30 three high |") << out;
        // Frame 4 holds key frame 3 over the background colour.
        EXPECT_EQ(pixelOf("PSD:" + file, box(3).x + 5, kHeight - 1 - (box(3).y + 2)),
                  (std::vector<int>{0, 0, 255, 255}));
        EXPECT_EQ(pixelOf("PSD:" + file, 0, 0), (std::vector<int>{255, 255, 255, 255}));
    }
}

// A layered document holds one frame: a range is refused, saying so, and
// nothing is written.
TEST_F(ImageSequence, ARangeIsNoLayeredDocument)
{
    keys({{1, kRed}});
    qoFileIOContext context;
    context.m_export = true;
    context.m_animFrames = &m_frames;
    // The context goes straight to the PSD format, so the refusal tested is the format's own and
    // not the manager's.
    context.m_filename = qoOS::Filename(wide(m_folder.file("range.psd")));
    context.m_exportOptions.m_startFrame = 1;
    context.m_exportOptions.m_endFrame = 3;
    // Capturing starts just before the save, so the text holds only what this call prints.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(qoPsdFileIO().save(context));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("frames 1 to 3"), std::string::npos) << said;
    // The folder must be entirely empty: no document, no temporary file and no subfolder.
    EXPECT_TRUE(fs::is_empty(m_folder.path()));
}

TEST_F(ImageSequence, JobsThatCannotBeExportedFail)
{
    keys({{1, kRed}});
    struct Case { const char* name; const char* file; Job job; };
    // Every row starts from a job that would succeed, and one field is spoilt below, so a failure
    // can only come from that field.
    Case cases[] = {
        {"start after end", "walk.png", Job()},
        {"frame 0", "walk.png", Job()},
        {"a GIF range", "walk.png", Job()},
        {"no export size", "walk.png", Job()},
        {"no folder and none made", "walk.png", Job()},
    };
    // The end stays at 3, so a start of 4 makes the range run backwards.
    cases[0].job.start = 4;
    // Frame numbers begin at 1, so 0 is out of range even though it comes before the end.
    cases[1].job.start = 0;
    // The file name still says PNG; the type alone has to make the export fail.
    cases[2].job.type = qoExportOptions::kAnimatedGIF;
    cases[3].job.width = 0;
    // The folder walk does not exist at this point, and the export is not allowed to create it.
    cases[4].job.createFolder = false;
    for (const Case& c : cases) {
        EXPECT_FALSE(exportAs(c.file, c.job)) << c.name;
        EXPECT_FALSE(fs::exists(m_folder.file("walk/walk.001.png"))) << c.name;
    }

    // This context has a range and a name but no flipbook, and save has to answer false instead of
    // using the missing frames.
    qoFileIOContext noFrames;
    noFrames.m_export = true;
    noFrames.m_filename = qoOS::Filename(wide(m_folder.file("walk.png")));
    noFrames.m_exportOptions.m_endFrame = 3;
    EXPECT_FALSE(qoImageSequenceFileIO().save(noFrames));
}
