/*
 * Checks what the animation package format writes and reads, both through qoIKAnimFileIO and with
 * outside tools such as zipinfo, unzip, xmllint and tiffinfo. One group of tests saves a flipbook
 * made by the fixture and looks at the archive, the frames read back, or the bytes that remain
 * after a cancelled or failed save. Another writes archives by hand, so that manifests the writer
 * would not produce can be opened. The last tests cover the format's place in the image file
 * manager and the rule for frame file names.
 */
#include "qoIKAnimFileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimPackageSupport.h"
#include "FaultyOutput.h"
#include "LayerImages.h"
#include "PaintColor.h"
#include "qoFileMetadata.h"
#include "qoImageFileManager.h"
#include "qoUtilAsyncTaskProgress.h"

using namespace animpkg;

namespace {

// What xmllint finds at an XPath of the package's manifest.
std::string manifestValue(const std::string& package, const std::string& xpath)
{
    // The package path and the XPath are handed to the shell as $0 and $1 and not pasted into the
    // command, so quotes or brackets in them need no escaping. The pipe's exit status is that of
    // xmllint, which fails on a manifest it cannot parse.
    std::string out;
    EXPECT_EQ(runProgram({"sh", "-c", "unzip -p \"$0\" manifest.xml | xmllint --xpath \"$1\" -", package, xpath},
                         &out),
              0)
        << xpath;
    // xmllint ends its answer with a line break; without this "16\n" would not equal "16".
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// A manifest of the first or second version with the summary, background
// and frames given as attribute texts.
std::string manifest(const std::string& version, const std::string& summary, const std::string& background,
                     const std::vector<std::string>& frames)
{
    // The attribute texts go in unescaped, so a case can use either kind of quote, leave an
    // attribute out or give it a bad value. An empty summary drops the whole element, while the
    // background element is written in any case.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<content version=\"" + version + "\">\n";
    if (!summary.empty())
        text += "  <summary " + summary + "/>\n";
    text += "  <background color=\"0xFFFFFFFF\" " + background + "/>\n  <frames>\n";
    for (const std::string& frame : frames)
        text += "    <frame " + frame + "/>\n";
    return text + "  </frames>\n</content>\n";
}

} // namespace

TEST_F(AnimPackageTest, OutsideToolsReadThePackage)
{
    // Frame files are numbered by their place among the key frames and not by frame index: keys 1,
    // 5 and 9 become frame001, frame002 and frame003, and only the manifest ties frame002.tiff to
    // index 5.
    makeFlipbook({1, 5, 9});
    ASSERT_TRUE(save());
    std::string listing;
    ASSERT_EQ(runProgram({"zipinfo", "-1", m_package}, &listing), 0);
    EXPECT_EQ(listing, "manifest.xml\nbackground.tiff\nframe001.tiff\nframe002.tiff\nframe003.tiff\n");
    EXPECT_EQ(runProgram({"sh", "-c", "unzip -p \"$0\" manifest.xml | xmllint --noout -", m_package}), 0);

    struct Attribute { const char* xpath; const char* expected; };
    // XPath counts from 1, so frame[3] is the key at 9. Its 3 layers are the frame's own two and
    // the painted one; the background has 2, its own and "Sky".
    const Attribute attributes[] = {
        {"string(/content/@version)", "2.0"},
        {"string(/content/summary/@width)", "16"},
        {"string(/content/summary/@height)", "12"},
        {"string(/content/summary/@fps)", "8"},
        {"string(/content/summary/@frameNumber)", "12"},
        {"string(/content/background/@color)", "0xFFFFFFFF"},
        {"string(/content/background/@file)", "background.tiff"},
        {"string(/content/background/@numLayers)", "2"},
        {"count(/content/frames/frame)", "3"},
        {"string(/content/frames/frame[1]/@index)", "1"},
        {"string(/content/frames/frame[2]/@index)", "5"},
        {"string(/content/frames/frame[3]/@index)", "9"},
        {"string(/content/frames/frame[1]/@file)", "frame001.tiff"},
        {"string(/content/frames/frame[2]/@file)", "frame002.tiff"},
        {"string(/content/frames/frame[3]/@file)", "frame003.tiff"},
        {"string(/content/frames/frame[3]/@numLayers)", "3"},
    };
    for (const Attribute& a : attributes)
        EXPECT_EQ(manifestValue(m_package, a.xpath), a.expected) << a.xpath;
    // The attributes in their order, elements without children closed in place.
    std::string text;
    // XPath sees neither the order of attributes nor how an element is closed, so the raw text is
    // searched as well. The summary is compared only up to the opening quote of "current", whose
    // value is left open here.
    ASSERT_EQ(runProgram({"unzip", "-p", m_package, "manifest.xml"}, &text), 0);
    EXPECT_NE(text.find("<summary width=\"16\" height=\"12\" fps=\"8\" frameNumber=\"12\" current=\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<frame index=\"5\" file=\"frame002.tiff\" numLayers=\"3\"/>"), std::string::npos) << text;

    // Every frame file is a layered TIFF of its stack's layers.
    const std::string unpacked = m_own.file("unpacked");
    ASSERT_EQ(runProgram({"unzip", "-qq", m_package, "-d", unpacked}), 0);
    struct Frame { const char* file; const char* layers; };
    for (const Frame& f : {Frame{"background.tiff", "002"}, Frame{"frame001.tiff", "003"},
                           Frame{"frame002.tiff", "003"}, Frame{"frame003.tiff", "003"}}) {
        const std::string path = unpacked + "/" + f.file;
        std::string info;
        ASSERT_EQ(runProgram({"tiffinfo", path}, &info), 0) << f.file;
        // Keeps the first directory only, by cutting at the second "TIFF Directory", so that a
        // later page cannot supply a line the first one lacks. With a single directory the search
        // finds nothing and the whole text stays.
        info = info.substr(0, info.find("TIFF Directory", info.find("TIFF Directory") + 1));
        for (const std::string& expected :
             {std::string("Image Width: 16 Image Length: 12"), std::string("Bits/Sample: 8"),
              std::string("Samples/Pixel: 4"), std::string("Compression Scheme: LZW"),
              std::string("Extra Samples: 1<assoc-alpha>"), std::string("Software: Zelto MultiLayer TIFF V1.1"),
              std::string("HostComputer: ") + f.layers + ","}) {
            EXPECT_NE(info.find(expected), std::string::npos) << f.file << ": " << expected << "\n" << info;
        }
        EXPECT_EQ(info.find("Predictor"), std::string::npos) << f.file;
    }
    expectNoLeftovers("save");
}

TEST_F(AnimPackageTest, SavingAgainReplacesThePackageWhole)
{
    makeFlipbook({1, 5, 9});
    ASSERT_TRUE(save());
    // With key 9 gone the second save has one frame file fewer. If it added to the old archive
    // instead of replacing it, frame003.tiff would still be listed below.
    ASSERT_TRUE(m_frames->deleteFrame(9, false));
    m_frames->setBackgroundColor(PaintColor(0, 0, 0, 0), false, false);
    ASSERT_TRUE(save());
    std::string listing;
    ASSERT_EQ(runProgram({"zipinfo", "-1", m_package}, &listing), 0);
    EXPECT_EQ(listing, "manifest.xml\nbackground.tiff\nframe001.tiff\nframe002.tiff\n");
    // The colour is written in hex without padding: all four channels at zero give "0x0", while
    // the white of a new flipbook gives eight digits.
    EXPECT_EQ(manifestValue(m_package, "string(/content/background/@color)"), "0x0");
    expectNoLeftovers("second save");
}

TEST_F(AnimPackageTest, RoundTripKeepsFramesAndLayers)
{
    makeFlipbook({1, 5, 9}, 12, 8);
    ASSERT_TRUE(save());
    // Element 0 describes the background and element k + 1 key frame k; the comparisons after the
    // open rely on this shift.
    std::vector<std::string> saved{layersOf(m_engine.stack())};
    for (int k = 0; k < m_frames->getKeyFrameCount(); ++k)
        saved.push_back(layersOf(m_frames->getKeyFrameAt(k)->getLayerStackHandle()));

    AnimFrames opened;
    int stack = -1;
    ASSERT_TRUE(open(opened, stack));
    EXPECT_TRUE(m_layersLoaded);
    EXPECT_EQ(m_openedSize.x, kWidth);
    EXPECT_EQ(m_openedSize.y, kHeight);
    EXPECT_EQ(opened.getFps(), 8u);
    EXPECT_EQ(opened.getFrameCount(), 12u);
    EXPECT_EQ(opened.getBackgroundLayerStackHandle(), stack);
    // Loading the frames must not leave one of their stacks current; the background stack is.
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
    ASSERT_EQ(opened.getKeyFrameCount(), 3);
    const unsigned int indices[] = {1, 5, 9};
    EXPECT_EQ(layersOf(stack), saved[0]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(opened.getKeyFrameAt(k)->getFrameIndex(), indices[k]);
        EXPECT_EQ(layersOf(opened.getKeyFrameAt(k)->getLayerStackHandle()), saved[size_t(k) + 1]) << k;
    }

    qoFileMetadata summary;
    ASSERT_TRUE(metadata(summary));
    EXPECT_EQ(summary.m_width, kWidth);
    EXPECT_EQ(summary.m_height, kHeight);
    // The metadata reports one layer for an animation, although the background here has two and
    // each frame three.
    EXPECT_EQ(summary.m_layerCount, 1);
    EXPECT_TRUE(summary.m_isAnimation);
    EXPECT_EQ(summary.m_formatVersion, 2);
    expectNoLeftovers("open");
}

// Packages written by hand: what each manifest opens as, and that nothing is
// left in the working folder or written beside it.
TEST_F(AnimPackageTest, ManifestsOpenAsTheySay)
{
    // A file with one layer serves as background and as frames 1 and 2, so a second layer in a
    // frame can only have been added by the open. The file with two layers is used only for extra
    // entries.
    const Bytes one = tiffOf(1, 3), two = tiffOf(2, 5);
    const std::string size = "width=\"16\" height=\"12\"";
    const std::string background = "file=\"background.tiff\" numLayers=\"1\"";
    struct Case
    {
        const char* name;
        std::string manifest;
        std::vector<Entry> extra; // entries after the manifest, background and frames 1 and 2
        bool opens;
        const char* keys;   // key-frame indices and layer counts: "1:2 5:2"
        unsigned int fps;
        int version;        // of the metadata; 0 where it fails
    };
    // The version column tells where a failure belongs. With 0 the manifest itself is refused, so
    // the metadata fails too. With 2 the metadata still answers, because the fault shows only when
    // the frames are loaded: an entry that is not in the archive, an index used twice, a file that
    // is no TIFF. Refused names such as "../x" and "frame0001.tiff" come with a matching extra
    // entry, so that the refusal is due to the name and not to an absent file. The count 1001 is
    // one above the limit set in SetUp.
    const Case cases[] = {
        {"a first-version frame gets an empty layer below",
         manifest("1.0", size + " fps=\"12\" frameNumber=\"10\"", background,
                  {"index=\"1\" file=\"frame001.tiff\" numLayers=\"1\"",
                   "index=\"5\" file=\"frame002.tiff\" numLayers=\"1\""}),
         {}, true, "1:2 5:2", 12, 1},
        {"the second version adds nothing",
         manifest("2.0", size + " fps=\"12\" frameNumber=\"10\"", background,
                  {"index=\"1\" file=\"frame001.tiff\" numLayers=\"1\"",
                   "index=\"5\" file=\"frame002.tiff\" numLayers=\"1\""}),
         {}, true, "1:1 5:1", 12, 2},
        {"a missing fps is 24",
         manifest("2.0", size + " frameNumber=\"10\"", background, {"index=\"3\" file=\"frame001.tiff\""}), {},
         true, "3:1", 24, 2},
        {"an index above the frame count is passed over",
         manifest("2.0", size + " frameNumber=\"10\"", background,
                  {"index=\"1\" file=\"frame001.tiff\"", "index=\"12\" file=\"frame002.tiff\""}),
         {}, true, "1:1", 24, 2},
        {"element names in any case, unknown ones passed over, frames outside frames too",
         "<CONTENT Version='2.0'><Summary WIDTH='16' height='12' frameNumber='4' extra='x'/>"
         "<frame index='2' file='frame002.tiff'/><note/><Background FILE='background.tiff'/>"
         "<FRAMES><Frame INDEX='4' File='frame001.tiff'/></FRAMES></CONTENT>",
         {}, true, "4:1", 24, 2},
        {"a manifest without a summary fails",
         manifest("2.0", "", background, {"index=\"1\" file=\"frame001.tiff\""}), {}, false, "", 0, 0},
        {"a width beyond the largest canvas fails",
         manifest("2.0", "width=\"30001\" height=\"12\" frameNumber=\"10\"", background, {}), {}, false, "", 0, 0},
        {"more frames than a flipbook holds fail",
         manifest("2.0", size + " frameNumber=\"1001\"", background, {}), {}, false, "", 0, 0},
        {"no frames a second fails", manifest("2.0", size + " fps=\"0\" frameNumber=\"10\"", background, {}), {},
         false, "", 0, 0},
        {"a negative fps fails", manifest("2.0", size + " fps=\"-24\" frameNumber=\"10\"", background, {}), {},
         false, "", 0, 0},
        {"a frame count past int fails",
         manifest("2.0", size + " frameNumber=\"99999999999999999999\"", background, {}), {}, false, "", 0, 0},
        {"a frame going up a folder is refused",
         manifest("2.0", size + " frameNumber=\"10\"", background, {"index=\"1\" file=\"../x\""}),
         {{"x", two}}, false, "", 0, 0},
        {"a frame named as an unzip option is refused",
         manifest("2.0", size + " frameNumber=\"10\"", background,
                  {"index=\"1\" file=\"-d" + m_folder.path() + "/out\""}),
         {}, false, "", 0, 0},
        {"a frame with an absolute name is refused",
         manifest("2.0", size + " frameNumber=\"10\"", background,
                  {"index=\"1\" file=\"" + m_folder.path() + "/walk.ikva\""}),
         {}, false, "", 0, 0},
        {"a frame named unlike ours is refused",
         manifest("2.0", size + " frameNumber=\"10\"", background, {"index=\"1\" file=\"frame0001.tiff\""}),
         {{"frame0001.tiff", two}}, false, "", 0, 0},
        {"a background going up a folder is refused",
         manifest("2.0", size + " frameNumber=\"10\"", "file=\"../background.tiff\"", {}), {}, false, "", 0, 0},
        {"a frame missing from the archive fails",
         manifest("2.0", size + " frameNumber=\"10\"", background, {"index=\"1\" file=\"frame009.tiff\""}), {},
         false, "", 0, 2},
        {"the same index twice fails",
         manifest("2.0", size + " frameNumber=\"10\"", background,
                  {"index=\"2\" file=\"frame001.tiff\"", "index=\"2\" file=\"frame002.tiff\""}),
         {}, false, "", 0, 2},
        {"a frame that is no layered TIFF fails",
         manifest("2.0", size + " frameNumber=\"10\"", background, {"index=\"1\" file=\"frame003.tiff\""}),
         {{"frame003.tiff", bytesOf("not a tiff")}}, false, "", 0, 2},
    };
    for (const Case& c : cases) {
        std::vector<Entry> entries{{"manifest.xml", bytesOf(c.manifest)},
                                   {"background.tiff", one},
                                   {"frame001.tiff", one},
                                   {"frame002.tiff", one}};
        entries.insert(entries.end(), c.extra.begin(), c.extra.end());
        // Each case overwrites the package of the one before, so a single file stays in the
        // folder.
        ASSERT_TRUE(writeFileBytes(m_package, storedZip(entries))) << c.name;
        AnimFrames opened;
        int stack = -1;
        EXPECT_EQ(open(opened, stack), c.opens) << c.name;
        std::string keys;
        // Builds the same text as the table, such as "1:2 5:2" for keys 1 and 5 with two layers
        // each. It is compared after a failed open too, where it must be empty: a refused package
        // leaves no key frames behind.
        for (int k = 0; k < opened.getKeyFrameCount(); ++k) {
            const AnimFrame* frame = opened.getKeyFrameAt(k);
            keys += (k ? " " : "") + std::to_string(frame->getFrameIndex()) + ":" +
                    std::to_string(PaintCore.GetLayerCount(frame->getLayerStackHandle(), true));
        }
        EXPECT_EQ(keys, c.keys) << c.name;
        if (c.opens) {
            EXPECT_EQ(opened.getFps(), c.fps) << c.name;
            // The background keeps its single layer in the first version as well; only frames get
            // one added.
            EXPECT_EQ(PaintCore.GetLayerCount(stack, true), 1) << c.name;
        }
        qoFileMetadata summary;
        EXPECT_EQ(metadata(summary), c.version != 0) << c.name;
        // Where the metadata fails, the version must still be 0, so a refused package does not
        // leave a half-filled summary.
        EXPECT_EQ(summary.m_formatVersion, c.version) << c.name;
        expectNoLeftovers(c.name);
    }
}

TEST_F(AnimPackageTest, FirstVersionFramesKeepTheirCurrentLayer)
{
    // Its only layer is named "L1", which is how the frame's own layer is told from the added one
    // below.
    const Bytes one = tiffOf(1, 3);
    ASSERT_TRUE(writeFileBytes(
        m_package, storedZip({{"manifest.xml", bytesOf(manifest("1.0", "width='16' height='12' frameNumber='3'",
                                                                 "file='background.tiff'",
                                                                 {"index='2' file='frame001.tiff'"}))},
                              {"background.tiff", one},
                              {"frame001.tiff", one}})));
    AnimFrames opened;
    int stack = -1;
    ASSERT_TRUE(open(opened, stack));
    ASSERT_EQ(opened.getKeyFrameCount(), 1);
    LayerStack* layers = PaintCore.GetLayerStack(opened.getKeyFrameAt(0)->getLayerStackHandle());
    // One layer from the file and one that the open adds for version 1.0.
    ASSERT_EQ(layers->GetLayerCount(true), 2);
    // The added layer is empty and lies below the frame's own, which stays current.
    EXPECT_TRUE(LayerImages::bounds(layers->GetLayerFromIndex(1, true)->GetImage()).isEmpty());
    EXPECT_EQ(std::string(layers->GetLayerFromIndex(2, true)->GetLayerName().asUTF8()), "L1");
    EXPECT_EQ(layers->GetCurrentLayer(), 2);
    // The background is read as it is.
    EXPECT_EQ(PaintCore.GetLayerCount(stack, true), 1);
}

TEST_F(AnimPackageTest, CancelledJobsLeaveNothing)
{
    makeFlipbook({1, 5});
    ASSERT_TRUE(save());
    const Bytes before = readFileBytes(m_package);

    // A cancelled save answers true and keeps the package as it was.
    {
        qoUtil::AsyncTaskProgress progress;
        // Cancelled before the job starts, so the result does not depend on timing.
        progress.cancel();
        qoFileIOContext context;
        context.m_animFrames = m_frames.get();
        context.m_image = new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved);
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_package.c_str()));
        context.m_workingPath = qoOS::fromUTF8(m_work.c_str());
        context.m_progress = &progress;
        // Makes the flipbook differ from the package on disk. Without the new key, a save that
        // ignored the cancel could write the same bytes and go unnoticed.
        ASSERT_TRUE(m_frames->addKeyFrame(3, -1, nullptr, false, false));
        EXPECT_TRUE(qoIKAnimFileIO().save(context));
        EXPECT_TRUE(readFileBytes(m_package) == before);
        expectNoLeftovers("cancelled save");
    }
    // A cancelled open answers true and leaves the flipbook without frames.
    {
        qoUtil::AsyncTaskProgress progress;
        progress.cancel();
        AnimFrames opened;
        int stack = -1;
        EXPECT_TRUE(open(opened, stack, &progress));
        EXPECT_EQ(opened.getKeyFrameCount(), 0);
        // Since a cancelled open also answers true, this flag is what tells it from one that
        // loaded the layers.
        EXPECT_FALSE(m_layersLoaded);
        expectNoLeftovers("cancelled open");
    }
}

TEST_F(AnimPackageTest, FailedSaveKeepsThePackage)
{
    makeFlipbook({1, 5});
    ASSERT_TRUE(save());
    const Bytes before = readFileBytes(m_package);
    struct Case { const char* name; bool withImage; const char* work; };
    // Each case withholds one thing the save needs, the composite image or the working path, and
    // supplies the other. An empty text means that m_workingPath is not set at all.
    for (const Case& c : {Case{"no composite", false, "work"}, Case{"no working folder", true, ""}}) {
        qoFileIOContext context;
        context.m_animFrames = m_frames.get();
        if (c.withImage)
            context.m_image = new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved);
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_package.c_str()));
        if (*c.work)
            context.m_workingPath = qoOS::fromUTF8(m_folder.file(c.work).c_str());
        EXPECT_FALSE(qoIKAnimFileIO().save(context)) << c.name;
        EXPECT_TRUE(readFileBytes(m_package) == before) << c.name;
        expectNoLeftovers(c.name);
    }
}

// A disk that fails or fills half-way through a save (a frame file in the
// working folder or the package itself) leaves the previous package as it
// was and no temporary file, and the save answers false.
TEST_F(AnimPackageTest, ADiskThatFailsHalfWayLeavesThePackage)
{
    makeFlipbook({1, 5});
    // m_folder holds both the package and the working folder, so this one path covers the two
    // places a save writes to.
    expectFailedSavesLeaveThePreviousFiles(m_folder.path(), [this] { return save(); });
}

TEST_F(AnimPackageTest, TheRegistryKnowsTheFormat)
{
    qoIKAnimFileIO format;
    // Arbitrary start values: finding them again after the call shows that a refusal leaves the
    // caller's variables untouched.
    int width = 7, height = 9;
    EXPECT_FALSE(format.getFlattenedImageSize(qoOS::Filename(qoOS::fromUTF8(m_package.c_str())), width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
    EXPECT_TRUE(format.supportMultiFrames());
    EXPECT_FALSE(format.willLoseData(0));

    qoImageFileManager* manager = qoImageFileManager::theOne();
    EXPECT_TRUE(manager->canReadImageFileType("IKVA"));
    EXPECT_TRUE(manager->canWriteMultilayerImageFileType("IKVA"));
    EXPECT_EQ(manager->getIKTiffFileIO(), qoLayeredTiffIO::Instance_());
    // Counts the registered handlers of this type; a format registered twice would offer its
    // filter twice.
    int found = 0;
    for (const qo::Reference<qoImageFileIO>& io : manager->getFileIOs()) {
        if (dynamic_cast<qoIKAnimFileIO*>(io.get())) {
            ++found;
            ASSERT_EQ(int(io->getReadFilters().size()), 1);
            EXPECT_EQ(std::string(io->getReadFilters()[0].asUTF8()),
                      "Brenvik Inkmoor Animation Files (*.ikva)|*.ikva|");
        }
    }
    EXPECT_EQ(found, 1);

    // Through the manager's layered open and metadata.
    makeFlipbook({1, 4});
    ASSERT_TRUE(save());
    AnimFrames opened;
    // One context serves both calls, so the metadata query must leave it fit for the open that
    // follows.
    qoFileIOContext context;
    context.m_animFrames = &opened;
    context.m_layerStack = PaintCore.AddLayerStack(FakeHost::viewerParms(kWidth, kHeight));
    context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_package.c_str()));
    context.m_workingPath = qoOS::fromUTF8(m_work.c_str());
    qoFileMetadata summary;
    ASSERT_TRUE(manager->getFileMetadata(context, summary));
    EXPECT_TRUE(summary.m_isAnimation);
    qo::Reference<ilVQMemoryImg> canvas = manager->openImageIntoLayerStack(context);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->getWidth(), kWidth);
    EXPECT_EQ(opened.getKeyFrameCount(), 2);
}

TEST(AnimPackageNames, OnlyOurFrameNamesAreTaken)
{
    // This test has no fixture, so it sets the limit that decides between frame1000 and frame1001
    // itself.
    AnimFrames::setFrameMaxCount(1000);
    struct Case { const wchar_t* name; bool taken; };
    // A name is taken only if it is exactly what frameFileName would write for a number from 1 to
    // the limit. Numbers are padded to three digits, so 1 has the single spelling "frame001.tiff",
    // and "frame1", "frame01" and "frame0001" are refused. The plus sign and the space matter
    // because common number parsers skip them and would read 1. Case, ending and the whole length
    // count too, which keeps out folders and leading dashes.
    const Case cases[] = {
        {L"frame001.tiff", true},   {L"frame999.tiff", true},    {L"frame1000.tiff", true},
        {L"frame000.tiff", false},  {L"frame1001.tiff", false},  {L"frame0001.tiff", false},
        {L"frame01.tiff", false},   {L"frame1.tiff", false},     {L"frame00a.tiff", false},
        {L"Frame001.tiff", false},  {L"frame001.tif", false},    {L"frame001.tiff/", false},
        {L"../frame001.tiff", false}, {L"-dframe001.tiff", false}, {L"frame+01.tiff", false},
        {L"frame 01.tiff", false},  {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qoIKAnimFileIO::isFrameFileName(qoString::IString(c.name)), c.taken)
            << qoString::IString(c.name).asUTF8();
    }
    // Padding sets a least width and cuts nothing: 7 gets two zeros, 1000 keeps its four digits.
    EXPECT_EQ(std::string(qoIKAnimFileIO::frameFileName(7).asUTF8()), "frame007.tiff");
    EXPECT_EQ(std::string(qoIKAnimFileIO::frameFileName(1000).asUTF8()), "frame1000.tiff");
}
