// The auto-save folder's two indexes: what they hold, that outside tools read
// them, and what a damaged or hostile index gives.

#include <gtest/gtest.h>

#include <string>

#include "FuzzDriver.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "TpAutoSaveRecords.h"
#include "TpDocumentInfoFileIO.h"
#include "TpFrameInfoFileIO.h"
#include "qoPathText.h"
#include "qoUtilError.h"

namespace {

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

FrameInfo sampleFrame()
{
    FrameInfo frame;
    frame.frameIndex = 3;
    frame.stack.canvas = ilTile(-4, 5, 0, 640, 480, 1);
    frame.stack.offsetX = 12;
    frame.stack.offsetY = -7;
    frame.stack.activeLayer = qoString::IString(L"2");
    frame.stack.backgroundColour = 0xff80c0ffu;
    frame.stack.backgroundShown = false;
    for (const auto& [id, parent] : {std::pair{L"0", -1}, std::pair{L"1", -1}, std::pair{L"2", 1}}) {
        LayerStackInfo::LayerInfo layer;
        layer.id = qoString::IString(id);
        layer.parent = parent;
        frame.stack.layers.push_back(layer);
    }
    return frame;
}

class IndexFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { PaintCore.SetCanvasLimits(30000, 67108864); }

    std::string written(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder.file(name);
        writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
        return path;
    }

    TestFolder m_folder;
};

TEST_F(IndexFiles, BothIndexesRoundTripAndAreWellFormed)
{
    DocumentInfo document;
    document.type = 1;
    document.name = wide("/home/someone/Flip <1> & \"2\".ika");
    document.frames = {7, 2, 40};
    document.animation = std::make_unique<DocumentInfo::AnimationSettings>();
    document.animation->width = 800;
    document.animation->height = 600;
    document.animation->fps = 12;
    document.animation->frameCount = 24;
    const std::string documentPath = m_folder.file("index");
    TpDocumentInfoFileIO(document).save(wide(documentPath));
    EXPECT_EQ(runProgram({"xmllint", "--noout", documentPath}), 0);
    DocumentInfo documentBack;
    TpDocumentInfoFileIO(documentBack).load(wide(documentPath));
    EXPECT_EQ(documentBack.type, 1);
    EXPECT_EQ(documentBack.name, document.name);
    EXPECT_EQ(documentBack.frames, document.frames);
    ASSERT_TRUE(documentBack.animation);
    EXPECT_EQ(documentBack.animation->width, 800);
    EXPECT_EQ(documentBack.animation->frameCount, 24);

    DocumentInfo devuro;
    devuro.frames = {0};
    TpDocumentInfoFileIO(devuro).save(wide(documentPath));
    DocumentInfo devuroBack;
    TpDocumentInfoFileIO(devuroBack).load(wide(documentPath));
    EXPECT_FALSE(devuroBack.animation) << "a devuro writes no animation settings";

    FrameInfo frame = sampleFrame();
    const std::string framePath = m_folder.file("frame-index");
    TpFrameInfoFileIO(frame).save(wide(framePath));
    EXPECT_EQ(runProgram({"xmllint", "--noout", framePath}), 0);
    FrameInfo back;
    TpFrameInfoFileIO(back).load(wide(framePath));
    EXPECT_EQ(back.frameIndex, 3);
    EXPECT_EQ(back.stack.canvas.x, -4);
    EXPECT_EQ(back.stack.canvas.ny, 480);
    EXPECT_EQ(back.stack.offsetY, -7);
    EXPECT_EQ(back.stack.activeLayer, qoString::IString(L"2"));
    EXPECT_EQ(back.stack.backgroundColour, 0xff80c0ffu);
    EXPECT_FALSE(back.stack.backgroundShown);
    ASSERT_EQ(back.stack.layers.size(), 3u);
    EXPECT_EQ(back.stack.layers[2].id, qoString::IString(L"2"));
    EXPECT_EQ(back.stack.layers[2].parent, 1);
}

// A document opened from a file whose name holds a byte of no encoding is
// still auto-saved: its index leaves the name out, so the restored document
// names no file.
TEST_F(IndexFiles, ANameInNoEncodingIsLeftOutOfTheIndex)
{
    DocumentInfo document;
    document.name = wide("/home/someone/bad\xFF_001.png");
    document.frames = {0};
    const std::string path = m_folder.file("index");
    TpDocumentInfoFileIO(document).save(wide(path));
    EXPECT_EQ(runProgram({"xmllint", "--noout", path}), 0);
    DocumentInfo back;
    back.name = wide("stale");
    TpDocumentInfoFileIO(back).load(wide(path));
    EXPECT_TRUE(back.name.isEmpty());
    EXPECT_EQ(back.frames, document.frames);
}

TEST_F(IndexFiles, AFrameIndexThatCannotBeRestoredFailsToLoad)
{
    const char* const layer = "<layers><layer id=\"0\" parent=\"-1\"/></layers>";
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"no layer", "<content version=\"1\"><layer_stack_info x=\"0\" y=\"0\" nx=\"10\" ny=\"10\"/></content>"},
        {"nx 0", std::string("<content><layer_stack_info nx=\"0\" ny=\"10\">") + layer + "</layer_stack_info></content>"},
        {"ny not a number", std::string("<content><layer_stack_info nx=\"10\" ny=\"ten\">") + layer +
                                "</layer_stack_info></content>"},
        {"beyond the canvas limits", std::string("<content><layer_stack_info nx=\"100000\" ny=\"100000\">") + layer +
                                         "</layer_stack_info></content>"},
        {"a number beyond int", std::string("<content><layer_stack_info nx=\"4294967306\" ny=\"10\">") + layer +
                                    "</layer_stack_info></content>"},
        {"not XML", "<content><layer_stack_info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameInfo frame;
        try {
            TpFrameInfoFileIO(frame).load(wide(written("index", c.text)));
            ADD_FAILURE() << "loaded";
        } catch (const qoUtil::Error& error) {
            EXPECT_EQ(error.code(), 1);
        }
    }
    DocumentInfo document;
    EXPECT_THROW(TpDocumentInfoFileIO(document).load(wide(m_folder.file("missing"))), qoUtil::Error);
    // A malformed number reads as 0; unknown elements are ignored.
    TpDocumentInfoFileIO(document).load(
        wide(written("doc", "<document type=\"x1\"><frames><frame id=\"-5\"/><frame id=\"9\"/><extra/></frames></document>")));
    EXPECT_EQ(document.type, 0);
    EXPECT_EQ(document.frames, (std::vector<unsigned int>{0, 9}));
}

TEST_F(IndexFiles, TheReadersSurviveMutatedIndexes)
{
    DocumentInfo document;
    document.frames = {0, 1};
    document.animation = std::make_unique<DocumentInfo::AnimationSettings>();
    FrameInfo frame = sampleFrame();
    TpDocumentInfoFileIO(document).save(wide(m_folder.file("document")));
    TpFrameInfoFileIO(frame).save(wide(m_folder.file("frame")));
    const std::vector<FuzzBytes> seeds = {readFileBytes(m_folder.file("document")), readFileBytes(m_folder.file("frame"))};
    const std::string input = m_folder.file("input");
    FuzzOptions options;
    options.seconds = fuzzSeconds(2);
    const int inputs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        try {
            DocumentInfo d;
            TpDocumentInfoFileIO(d).load(wide(input));
        } catch (const qoUtil::Error&) {
        }
        try {
            FrameInfo f;
            TpFrameInfoFileIO(f).load(wide(input));
        } catch (const qoUtil::Error&) {
        }
    }, options);
    EXPECT_GT(inputs, 2);
}

} // namespace
