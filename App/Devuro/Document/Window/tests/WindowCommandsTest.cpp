// The main window's other commands: the image colour dialogs as actions,
// the recordings, full screen and the zoom in the title.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "AnimFrames.h"
#include "RunProgram.h"
#include "ToolsPort.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "TpFileActions.h"
#include "TpRazereVivaController.h"
#include "TpServiceRegistry.h"
#include "WindowTestWorld.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Reads the playback manager's shared list of actions in order, so a test sees whatever the last
// recording or load left there.
std::vector<std::string> recordedNames()
{
    std::vector<std::string> names;
    qoActionList& actions = qoPlaybackManager::instance()->getActions();
    for (int i = 0; i < actions.numItems(); ++i)
        names.push_back(actions.at(i)->stringName().asChar());
    return names;
}

TEST(WindowCommands, AnImageColourDialogRecordsOnlyAChange)
{
    WindowTestWorld w;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    // The number given to expect() is the scripted answer: 1 cancels the dialog and 0 confirms it.
    w.prompts.expect("image colour 0", 1);
    EXPECT_FALSE(w.window.onImageColor(0)) << "cancelled";
    w.prompts.expect("image colour 0", 0);
    EXPECT_TRUE(w.window.onImageColor(0)) << "confirmed with both values zero";
    // With one value at 25 the confirmed dialog has a change to record. The 25 comes back below as
    // "parm2", and the dialog's number 1 as "type".
    w.window.m_colorValues[1] = 25;
    w.prompts.expect("image colour 1", 0);
    EXPECT_TRUE(w.window.onImageColor(1));
    playback.stopRecording();
    // Three dialogs ran but a single action is listed: the cancelled one and the one confirmed
    // with zeros left nothing.
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"ImageColor"});
    qoValueOwner<qoDictionary> properties(playback.getActions().at(0)->properties());
    EXPECT_EQ(properties->numberValueForKey(L"type")->intValue(), 1);
    EXPECT_EQ(properties->numberValueForKey(L"parm2")->floatValue(), 25);
}

TEST(WindowCommands, RecordingsGoThroughTheirFiles)
{
    WindowTestWorld w;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    TpFileNewAction* action = new TpFileNewAction(false, true);
    playback.addAction(action, true);
    playback.stopRecording();
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"FileNew"});

    // This file is written here and read again at the end of the test, so its path is kept.
    const std::string saved = w.world.file("session.xml");
    w.prompts.expectPanel("save recording panel", saved);
    EXPECT_TRUE(w.window.onSaveRecording());
    EXPECT_FALSE(readFileBytes(saved).empty());

    // Three bytes that break off inside a tag cannot be parsed as XML, so the load must report its
    // error box and return false.
    const std::string bad = w.world.file("bad.xml");
    ASSERT_TRUE(writeFileBytes(bad, {'<', 'n', 'o'}));
    w.prompts.expectPanel("open recording panel", bad);
    w.prompts.expect("Recording Load Error", 0);
    EXPECT_FALSE(w.window.onLoadRecording());
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"FileNew"}) << "the recording stays";

    // Nothing creates the folder "missing", so the file cannot be written and the save must end in
    // its error box.
    const std::string unsaved = w.world.file("missing/session.zip");
    w.prompts.expectPanel("save recording panel", unsaved);
    w.prompts.expect("Recording Save Error", 0);
    EXPECT_FALSE(w.window.onSaveRecording());

    // The list already held FileNew before this load, so the true result is what shows that the
    // file was accepted.
    w.prompts.expectPanel("open recording panel", saved);
    EXPECT_TRUE(w.window.onLoadRecording());
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"FileNew"});
}

TEST(WindowCommands, FullScreenAndTheZoomInTheTitle)
{
    WindowTestWorld w;
    // The pointer stays on the preference's live value, so the later reads through it see what
    // setFullScreen() stored.
    bool* stored = qoUserPreferenceBool::sCreate(L"IsFullScreen", false, 0);
    // When the window refuses the switch, the state must stay windowed and the canvas must not be
    // left with its redraw blocked, or it would stop painting.
    w.window.m_fullScreenOK = false;
    EXPECT_FALSE(w.window.setFullScreen(true));
    EXPECT_FALSE(w.window.isFullScreen());
    EXPECT_FALSE(w.window.canvas().isRedrawBlocked());
    w.window.m_fullScreenOK = true;
    EXPECT_TRUE(w.window.setFullScreen(true));
    EXPECT_TRUE(w.window.isFullScreen());
    EXPECT_TRUE(*stored) << "the next start opens full screen";
    EXPECT_TRUE(w.window.setFullScreen(true)) << "already";
    EXPECT_TRUE(w.window.setFullScreen(false));
    EXPECT_FALSE(*stored);

    // Counted from here because the full screen switches above may have updated the title too. One
    // zoom change must add exactly one update.
    const int titles = w.window.m_titleUpdates;
    w.window.setZoomLevel(2.5f);
    EXPECT_EQ(w.window.zoomLevel(), 2.5f);
    EXPECT_EQ(w.window.m_titleUpdates, titles + 1);
}

} // namespace

namespace {

TEST(WindowCommands, FlipbooksFromImages)
{
    WindowTestWorld w;
    const std::string image = w.world.file("frame.png");
    // A copy of the test's own document serves as the image to import, so no picture file has to
    // come with the test.
    ASSERT_TRUE(w.document().saveCopyTo(wide(image), false));

    w.window.m_importFiles = {image};
    w.prompts.expect("import images", 0);
    TpImportImagesAction fromOne(true);
    EXPECT_TRUE(fromOne.performAction());
    TpAnimDocument* flipbook = TpDocumentManager::theOne()->currentAnimDocument();
    ASSERT_NE(flipbook, nullptr);
    EXPECT_EQ(flipbook->getFrameNumber(), 2u) << "one image gives two frames";
    // Kept as the starting point for the second import, which is checked for growth and not for an
    // exact number.
    const int keys = flipbook->getFrameManager().getKeyFrameCount();
    EXPECT_GE(keys, 1);
    // The flipbook's changes redraw the canvas.
    w.window.canvas().takeLog();
    // The log was emptied just before, so the 2 expected below is one full redraw for each of
    // these two signals.
    flipbook->activeFrameChanged.send(1);
    flipbook->updateImageChanged.send(true);
    const std::vector<std::string> redraws = w.window.canvas().takeLog();
    EXPECT_EQ(std::count(redraws.begin(), redraws.end(), "redrawAllNoDamage"), 2);

    w.window.m_importFiles = {image, image};
    w.prompts.expect("import images", 0);
    // False adds to the current flipbook, where true above made a new one. Listing the same file
    // twice is accepted.
    TpImportImagesAction added(false);
    EXPECT_TRUE(added.performAction());
    EXPECT_GT(flipbook->getFrameManager().getKeyFrameCount(), keys);

    w.prompts.expect("import images", 1);
    TpImportImagesAction cancelled(false);
    // Cancelling is not a failure: performAction() still returns true, and only outcome() tells
    // the two apart.
    EXPECT_TRUE(cancelled.performAction());
    EXPECT_EQ(cancelled.outcome(), TpSaveFileAsAction::kCancelled);
}

} // namespace

namespace {

// The tools with the brush-resize tool (9) active or not.
class ResizeTool : public ToolsPort
{
public:
    bool isToolActive(int id) override { return id == 9 && m_active; }
    bool m_active = true;
};

TEST(WindowCommands, TheWheelZoomsUnlessTheBrushIsBeingResized)
{
    WindowTestWorld w;
    ResizeTool& tools = TpServiceRegistry::theOne().install<ToolsPort>(std::make_unique<ResizeTool>());
    const auto scale = [&] {
        float s = 0, rotation = 0, cx = 0, cy = 0, ox = 0, oy = 0;
        w.window.canvasViewController()->getXFormState(s, rotation, cx, cy, ox, oy);
        return s;
    };
    // Both wheel calls use the same point and amount, so the tool's state is the only difference
    // between the scale staying and changing.
    const float before = scale();
    w.window.onMouseWheel(50, 50, 3);
    EXPECT_EQ(scale(), before);
    tools.m_active = false;
    w.window.onMouseWheel(50, 50, 3);
    EXPECT_NE(scale(), before);
    TpServiceRegistry::theOne().remove<ToolsPort>();
}

} // namespace
