// Adding image files as layers: a layered PSD made by ImageMagick pastes its
// layers merged, cut to its flattened size; a PNG pastes its picture; a file
// that does not open fails, with the alert outside a replay; onto a layer
// that takes no image nothing happens and nothing is shown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaintManager.h"
#include "RunProgram.h"
#include "TpActionTypes.h"
#include "TpAddImageAction.h"
#include "TpToolsLink.h"
#include "UndoCanvas.h"
#include "ilVQMemoryImg.h"
#include "qoAlertMessage.h"
#include "qoPlaybackManager.h"
#include "qoUserPreferenceTypes.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Stand-in for the transform tool: keeps what it is given to paste.
struct PastingTool : TpToolsLink
{
    PastingTool() { install(this); }
    ~PastingTool() override { install(nullptr); }
    bool performPaste(ilVQMemoryImg* image) override
    {
        pasted.push_back(qo::Reference<ilVQMemoryImg>(image));
        return true;
    }
    std::vector<qo::Reference<ilVQMemoryImg>> pasted;
};

struct CountingAlerts : qoAlertMessage::Presenter
{
    CountingAlerts() : previous(qoAlertMessage::setPresenter(this)) {}
    ~CountingAlerts() override { qoAlertMessage::setPresenter(previous); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        titles.push_back(alert.messageText.asUTF8());
        return 0;
    }
    qoAlertMessage::Presenter* previous;
    std::vector<std::string> titles;
};

bool convert(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"convert-im6.q16"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string out;
    return runProgram(command, &out) == 0;
}

// The RGBA of the image at (x, y).
std::vector<int> pixel(ilVQMemoryImg& image, int x, int y)
{
    unsigned char p[4] = {};
    image.getSubTile3D(x, y, 0, 1, 1, 1, p, x, y, 0, 1, 1, 1, nullptr);
    return {p[0], p[1], p[2], p[3]};
}

class AddImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // RGBA files, which the PSD writer keeps as RGB layers.
        ASSERT_TRUE(convert({"-size", "40x30", "xc:red", "PNG32:" + folder.file("a.png")}));
        ASSERT_TRUE(convert({"-size", "40x30", "xc:none", "-fill", "blue", "-draw", "rectangle 0,0 9,9",
                             "PNG32:" + folder.file("b.png")}));
    }
    TestFolder folder;
    UndoCanvas canvas;
    PastingTool tool;
    CountingAlerts alerts;
};

TEST_F(AddImage, APngPastesItsPicture)
{
    ASSERT_TRUE(TpAddImageAction(qoString::IString(folder.file("a.png").c_str(), qoString::UTF8)).performAction());
    ASSERT_EQ(tool.pasted.size(), 1u);
    EXPECT_EQ(tool.pasted[0]->getWidth(), 40);
    EXPECT_EQ(tool.pasted[0]->getHeight(), 30);
    EXPECT_TRUE(alerts.titles.empty());
}

TEST_F(AddImage, ALayeredPsdPastesItsLayersMerged)
{
    // The first image is the flattened one; the two after it the layers.
    const std::string psd = folder.file("layers.psd");
    ASSERT_TRUE(convert({folder.file("a.png"), folder.file("a.png"), folder.file("b.png"), psd}));
    ASSERT_TRUE(TpAddImageAction(qoString::IString(psd.c_str(), qoString::UTF8)).performAction());
    ASSERT_EQ(tool.pasted.size(), 1u);
    ilVQMemoryImg& merged = *tool.pasted[0];
    EXPECT_EQ(merged.getWidth(), 40);
    EXPECT_EQ(merged.getHeight(), 30);
    // The blue square lies at the top left of the file; image rows grow
    // upwards.
    EXPECT_EQ(pixel(merged, 2, 27), (std::vector<int>{0, 0, 255, 255})) << "the blue layer over the red one";
    EXPECT_EQ(pixel(merged, 20, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(PaintCore.GetLayerCount(canvas.stack(), true), 1) << "the file's layers went to a stack of their own";
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), canvas.stack());
}

TEST_F(AddImage, AFileThatDoesNotOpenFailsWithTheAlertOutsideAReplay)
{
    const std::string broken = folder.file("broken.psd");
    std::ofstream(broken) << "8BPS not really";
    const qoString::IString path(broken.c_str(), qoString::UTF8);
    EXPECT_FALSE(TpAddImageAction(path).performAction());
    EXPECT_TRUE(tool.pasted.empty());
    ASSERT_EQ(alerts.titles.size(), 1u);
    EXPECT_EQ(alerts.titles[0], "Couldn't add the image file \"" + broken + "\".");
    EXPECT_FALSE(TpAddImageAction(qoString::IString()).performAction()) << "no file";
}

TEST(AddImageOnto, ALayerThatTakesNoImageIsLeftAloneSilently)
{
    TestFolder folder;
    ASSERT_TRUE(convert({"-size", "40x30", "xc:red", folder.file("a.png")}));
    PastingTool tool;
    CountingAlerts alerts;
    const qoString::IString path(folder.file("a.png").c_str(), qoString::UTF8);
    int stack = -1;
    const std::vector<std::pair<const char*, std::function<void()>>> layers = {
        {"locked", [&] { PaintCore.SetLayerLocked(true, -2, stack); }},
        {"hidden", [&] { PaintCore.SetLayerActive(false, -2, stack, kLayerActiveUser); }},
        {"group", [&] {
             PaintCore.GroupLayers({1}, stack, true);
             for (int i = 1; i <= PaintCore.GetLayerCount(stack, true); ++i)
                 if (PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(i, stack, true), stack))
                     PaintCore.SetCurrentLayer(i, stack, false, false, true);
         }},
    };
    // The document's preference of added images in a new layer of their own.
    bool& intoNewLayer = *qoUserPreferenceBool::sCreate(L"Import a image into a new layer", true, 0);
    for (const auto& layer : layers) {
        UndoCanvas fresh;
        stack = fresh.stack();
        layer.second();
        intoNewLayer = false;
        EXPECT_FALSE(TpAddImageAction::canAddImage()) << layer.first;
        EXPECT_FALSE(TpAddImageAction(path).performAction()) << layer.first;
        intoNewLayer = true;
        EXPECT_TRUE(TpAddImageAction::canAddImage()) << layer.first << ", into a new layer";
    }
    EXPECT_TRUE(tool.pasted.empty());
    EXPECT_TRUE(alerts.titles.empty());
}

} // namespace
