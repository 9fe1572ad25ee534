// The main window's other commands: add image, the image colour, canvas
// size and image size dialogs as actions, the recordings, full screen and
// the zoom in the title.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include "AnimFrames.h"
#include "BrushManagerPort.h"
#include "PanesPort.h"
#include "LayerStackTransform.h"
#include "RunProgram.h"
#include "ToolsPort.h"
#include "TpActionTypes.h"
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

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Reads the names from the playback manager's one shared list, in recorded order, so an index in
// the result is also the index to pass to getActions().at().
std::vector<std::string> recordedNames()
{
    std::vector<std::string> names;
    qoActionList& actions = qoPlaybackManager::instance()->getActions();
    for (int i = 0; i < actions.numItems(); ++i)
        names.push_back(actions.at(i)->stringName().asChar());
    return names;
}

// The return value and the recording are separate: a cancel gives false, a confirmation gives
// true, and an action is recorded only when a value differs from zero. One recorded name after
// three dialogs shows that the first two left nothing.
TEST(WindowCommands, AnImageColourDialogRecordsOnlyAChange)
{
    WindowTestWorld w;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    w.prompts.expect("image colour 0", 1);
    EXPECT_FALSE(w.window.onImageColor(0)) << "cancelled";
    w.prompts.expect("image colour 0", 0);
    EXPECT_TRUE(w.window.onImageColor(0)) << "confirmed with both values zero";
    // The values are counted from 0 and the recorded keys from 1, so index 1 comes back as "parm2"
    // below.
    w.window.m_colorValues[1] = 25;
    w.prompts.expect("image colour 1", 0);
    EXPECT_TRUE(w.window.onImageColor(1));
    playback.stopRecording();
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"ImageColor"});
    qoValueOwner<qoDictionary> properties(playback.getActions().at(0)->properties());
    EXPECT_EQ(properties->numberValueForKey(L"type")->intValue(), 1);
    EXPECT_EQ(properties->numberValueForKey(L"parm2")->floatValue(), 25);
}

// Runs the dialogs in one recording, so the list grows from step to step and the indexes used
// below depend on this order. The fields of w.window keep their values between dialogs, too.
TEST(WindowCommands, CanvasAndImageSizeDialogsRecordOnlyAChange)
{
    WindowTestWorld w;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    int width = 0, height = 0;
    w.window.canvasViewController()->getCanvasSize(width, height);
    ASSERT_GT(width, 16);
    playback.startRecording();
    w.prompts.expect("canvas size", 1);
    EXPECT_FALSE(w.window.onCanvasSize()) << "cancelled";
    w.prompts.expect("canvas size", 0);
    // The dialog returns a fraction that is rounded before it is compared: with a width of 200,
    // 200.4 becomes 200 again, which is no change.
    w.window.m_canvasWidth = float(width) + 0.4f;
    EXPECT_TRUE(w.window.onCanvasSize()) << "confirmed with a size that rounds to the same";
    w.prompts.expect("image size", 0);
    EXPECT_TRUE(w.window.onImageSize()) << "confirmed without a change";
    // Both confirmed dialogs returned true, so an empty list is what tells an unchanged
    // confirmation from a change.
    EXPECT_TRUE(recordedNames().empty());
    EXPECT_EQ(w.window.m_givenUnit, TpUnits::kPixelsPerInch) << "the document's resolution goes to the dialog";

    // A change of resolution only is recorded, and the view is fitted.
    w.window.m_imageResolution = 300;
    // The width and height fields are still -1, so the dialog hands back the size it was given and
    // the resolution is the one difference.
    w.prompts.expect("image size", 0);
    EXPECT_TRUE(w.window.onImageSize());
    ASSERT_EQ(recordedNames(), (std::vector<std::string>{"ImageSize", "ZoomToFit"}));
    {
        // The recorded action carries the whole setting, including the width that did not change.
        // The block ends the life of this dictionary before another one of the same name is made
        // below.
        qoValueOwner<qoDictionary> properties(playback.getActions().at(0)->properties());
        EXPECT_EQ(properties->numberValueForKey(L"width")->intValue(), width);
        EXPECT_EQ(properties->numberValueForKey(L"resolution")->floatValue(), 300);
        EXPECT_EQ(utf8(properties->stringValueForKey(L"resolutionUnit")), "pixels/inch");
    }

    // A new width, rounded, with the anchor the user chose.
    w.window.m_canvasWidth = float(width) + 10.6f;
    w.window.m_anchorX = 1;
    w.prompts.expect("canvas size", 0);
    EXPECT_TRUE(w.window.onCanvasSize());
    playback.stopRecording();
    ASSERT_EQ(recordedNames(), (std::vector<std::string>{"ImageSize", "ZoomToFit", "CanvasSize"}));
    // The canvas size is the third action, after ImageSize and the ZoomToFit that followed it. No
    // zoom is recorded after a canvas size.
    qoValueOwner<qoDictionary> properties(playback.getActions().at(2)->properties());
    // With a width of 200 the dialog returns 210.6, which rounds to 211, the old width plus 11.
    // The height field is still -1, so the height stays.
    EXPECT_EQ(properties->numberValueForKey(L"width")->intValue(), width + 11);
    EXPECT_EQ(properties->numberValueForKey(L"height")->intValue(), height);
    EXPECT_EQ(properties->numberValueForKey(L"anchorX")->intValue(), 1);
}

// A confirmed dialog can still fail: the command then returns false, unlike a confirmation without
// a change, and adds neither ImageSize nor ZoomToFit to the recording.
TEST(WindowCommands, AnImageSizeTheCanvasCannotTakeIsSaidAndNotRecorded)
{
    WindowTestWorld w;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    w.window.m_imageWidth = 11585;
    w.window.m_imageHeight = 5793;
    w.prompts.expect("image size", 0);
    // The second step is the message box that follows the dialog. Scripts match a box by its
    // title, so the size is checked here and the explanation under it through m_lastMessageText.
    w.prompts.expect("The image cannot be resized to 11585 x 5793 pixels.", qoAlertMessage::kOK);
    EXPECT_FALSE(w.window.onImageSize());
    EXPECT_EQ(w.window.m_lastMessageText, "The size is beyond what an image can have.");
    playback.stopRecording();
    EXPECT_TRUE(recordedNames().empty());
}

TEST(WindowCommands, TheImageSizeDialogWorksInItsOwnResolutionUnit)
{
    using U = TpUnits;
    // The dialog must be given the document's resolution converted to the unit it shows: 100
    // pixels/cm times 2.54 is 254 pixels/inch, and 127 pixels/inch divided by 25.4 is 5 pixels/mm.
    // Confirming the converted number must not count as a change. Rows with a null recordedUnit
    // expect an empty recording.
    const struct
    {
        const char* name;
        float resolution;
        U::ResolutionUnit unit;
        int shownIn; // -1: the document's unit
        float given;
        U::ResolutionUnit givenUnit;
        float typed; // -1: confirmed unchanged
        const char* recordedUnit;
    } cases[] = {
        {"in the document's unit", 100, U::kPixelsPerCm, -1, 100, U::kPixelsPerCm, -1, nullptr},
        {"pixels/cm shown per inch", 100, U::kPixelsPerCm, U::kPixelsPerInch, 254, U::kPixelsPerInch, -1, nullptr},
        {"pixels/inch shown per mm", 127, U::kPixelsPerInch, U::kPixelsPerMm, 5, U::kPixelsPerMm, -1, nullptr},
        {"a change in the shown unit", 100, U::kPixelsPerCm, U::kPixelsPerInch, 254, U::kPixelsPerInch, 300,
         "pixels/inch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so that neither the resolution nor the dialog fields of one
        // row reach the next.
        WindowTestWorld w;
        ASSERT_TRUE(w.document().setResolution(c.resolution, c.unit));
        w.window.m_imageShownUnit = c.shownIn;
        // A typed value of -1 makes the scripted dialog leave the resolution it was given, which
        // is the unchanged confirmation.
        w.window.m_imageResolution = c.typed;
        qoPlaybackManager& playback = *qoPlaybackManager::instance();
        playback.startRecording();
        w.prompts.expect("image size", 0);
        EXPECT_TRUE(w.window.onImageSize());
        playback.stopRecording();
        EXPECT_FLOAT_EQ(w.window.m_givenResolution, c.given);
        EXPECT_EQ(w.window.m_givenUnit, c.givenUnit);
        if (!c.recordedUnit) {
            EXPECT_TRUE(recordedNames().empty()) << "confirmed without a change";
            continue;
        }
        ASSERT_EQ(recordedNames(), (std::vector<std::string>{"ImageSize", "ZoomToFit"}));
        qoValueOwner<qoDictionary> properties(playback.getActions().at(0)->properties());
        // The number is recorded as typed, together with the unit it was typed in. In the last row
        // that is 300 pixels/inch, not converted back to the document's pixels/cm.
        EXPECT_FLOAT_EQ(properties->numberValueForKey(L"resolution")->floatValue(), c.typed);
        EXPECT_EQ(utf8(properties->stringValueForKey(L"resolutionUnit")), c.recordedUnit);
    }
}

// Goes from cancel to an unreadable file to a good one within one recording, so the single
// AddImage at the end also shows that the first two attempts recorded nothing.
TEST(WindowCommands, AddImageChecksTheFileAndRecordsIt)
{
    WindowTestWorld w;
    const std::string picture = w.saveAs("picture.tif");
    const std::string broken = w.world.file("broken.png");
    // The file exists but its two bytes are no image, so it is the content that is refused and not
    // the path.
    ASSERT_TRUE(writeFileBytes(broken, {'n', 'o'}));
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    w.prompts.expectPanel("open panel", "");
    EXPECT_FALSE(w.window.onAddImage()) << "cancelled";
    w.prompts.expectPanel("open panel", broken);
    // The title holds the full path, so the match also checks which file is named.
    w.prompts.expect("Couldn't open the file \"" + broken + "\".", 0);
    EXPECT_FALSE(w.window.onAddImage());
    EXPECT_TRUE(recordedNames().empty());

    w.prompts.expectPanel("open panel", picture);
    EXPECT_TRUE(w.window.onAddImage());
    playback.stopRecording();
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"AddImage"});
    qoValueOwner<qoDictionary> properties(playback.getActions().at(0)->properties());
    EXPECT_EQ(utf8(properties->stringValueForKey(L"filePath")), picture);
    // The next panel starts in the added file's folder.
    w.prompts.expectPanel("open panel", "");
    // The scripted panel stores the folder before it answers, so a cancelled panel is enough to
    // see where it would have started. The folder has no trailing slash, which is why one is added
    // in the comparison.
    EXPECT_FALSE(w.window.onAddImage());
    EXPECT_EQ(w.window.m_offeredFolder + "/picture.tif", picture);
}

// The tools as the add-image command finds them, with a log of what it asks
// of them.
class AddImageTools : public ToolsPort
{
public:
    int currentTool() override { return m_current; }
    bool lineShapeToolIsActive() override { return m_lineShape; }
    bool newSelectToolUsed() override { return m_newSelect; }
    // A call with commit false is logged as "?", which no expected list contains, so it fails the
    // comparison.
    void exitProblemModes(bool commit) override { m_log.push_back(commit ? "exitProblemModes" : "?"); }
    void deactivateEllipseRulerTools() override { m_log.push_back("deactivateEllipseRulerTools"); }
    void deactivateShapeTools() override { m_log.push_back("deactivateShapeTools"); }
    void activateTool(int id) override { m_log.push_back("activateTool " + std::to_string(id)); }

    int m_current = 0;
    bool m_lineShape = false, m_newSelect = true;
    std::vector<std::string> m_log;
};

// The calls are compared as one ordered list: the problem modes and the ellipse and ruler tools
// end first, then a shape tool if one is active, and last a selection tool is activated where one
// is needed.
TEST(WindowCommands, AddImageEndsTheShapeToolsAndTakesASelectionTool)
{
    const std::vector<std::string> always{"exitProblemModes", "deactivateEllipseRulerTools"};
    // The column after holds what follows the two calls made in each row. With newSelect false,
    // tools 0 and 3 are replaced by tool 2, while 6 is kept. With newSelect true, no tool is
    // activated.
    const struct
    {
        const char* name;
        bool lineShape, newSelect;
        int current;
        std::vector<std::string> after;
    } cases[] = {
        {"the brush with the mask-based selection", false, true, 0, {}},
        {"a shape tool active", true, true, 0, {"deactivateShapeTools"}},
        {"classic selection: the rectangle tool", false, false, 0, {"activateTool 2"}},
        {"classic selection with the lasso kept", false, false, 6, {}},
        {"both", true, false, 3, {"deactivateShapeTools", "activateTool 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTestWorld w;
        const std::string picture = w.saveAs("picture.tif");
        // The registry takes the tools over and the reference stays for setting them up and
        // reading the log. It must not be used after the remove at the end of the loop, which also
        // clears the place for the next row.
        AddImageTools& tools = TpServiceRegistry::theOne().install<ToolsPort>(std::make_unique<AddImageTools>());
        tools.m_lineShape = c.lineShape;
        tools.m_newSelect = c.newSelect;
        tools.m_current = c.current;
        w.prompts.expectPanel("open panel", picture);
        EXPECT_TRUE(w.window.onAddImage());
        std::vector<std::string> expected = always;
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(tools.m_log, expected);

        // A file that cannot be added leaves the tools alone.
        tools.m_log.clear();
        // This path was never written, so opening it fails. The log was emptied just before, so
        // any call made on the way to the failure would show.
        w.prompts.expectPanel("open panel", w.world.file("missing.png"));
        w.prompts.expect("Couldn't open the file \"" + w.world.file("missing.png") + "\".", 0);
        EXPECT_FALSE(w.window.onAddImage());
        EXPECT_TRUE(tools.m_log.empty());
        TpServiceRegistry::theOne().remove<ToolsPort>();
    }
}

// Saves a recording, then tries a damaged file and an impossible target before loading the saved
// one. The failing steps come while a recording is held, so that the test can see whether a failed
// load drops it.
TEST(WindowCommands, RecordingsGoThroughTheirFiles)
{
    WindowTestWorld w;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    TpFileNewAction* action = new TpFileNewAction(false, true);
    playback.addAction(action, true);
    playback.stopRecording();
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"FileNew"});

    const std::string saved = w.world.file("session.xml");
    w.prompts.expectPanel("save recording panel", saved);
    EXPECT_TRUE(w.window.onSaveRecording());
    EXPECT_FALSE(readFileBytes(saved).empty());

    const std::string bad = w.world.file("bad.xml");
    // An unfinished tag, so the file can be read but not parsed as XML.
    ASSERT_TRUE(writeFileBytes(bad, {'<', 'n', 'o'}));
    w.prompts.expectPanel("open recording panel", bad);
    w.prompts.expect("Recording Load Error", 0);
    EXPECT_FALSE(w.window.onLoadRecording());
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"FileNew"}) << "the recording stays";

    // The folder "missing" is not created by the test, so writing a file into it fails and the
    // error box must follow the panel.
    const std::string unsaved = w.world.file("missing/session.zip");
    w.prompts.expectPanel("save recording panel", unsaved);
    w.prompts.expect("Recording Save Error", 0);
    EXPECT_FALSE(w.window.onSaveRecording());

    w.prompts.expectPanel("open recording panel", saved);
    EXPECT_TRUE(w.window.onLoadRecording());
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"FileNew"});
}

TEST(WindowCommands, FullScreenAndTheZoomInTheTitle)
{
    WindowTestWorld w;
    // The pointer leads to the preference's stored value, so reading it later shows what
    // setFullScreen wrote without asking for the preference again.
    bool* stored = qoUserPreferenceBool::sCreate(L"IsFullScreen", false, 0);
    // When the window refuses, the controller must go back to its former state. Redrawing is
    // checked too, because a block left behind would freeze the canvas.
    w.window.m_fullScreenOK = false;
    EXPECT_FALSE(w.window.setFullScreen(true));
    EXPECT_FALSE(w.window.isFullScreen());
    EXPECT_FALSE(w.window.canvas().isRedrawBlocked());
    w.window.m_fullScreenOK = true;
    EXPECT_TRUE(w.window.setFullScreen(true));
    EXPECT_TRUE(w.window.isFullScreen());
    EXPECT_TRUE(*stored) << "the next start opens full screen";
    // Asking for the state the window is already in succeeds and is not an error.
    EXPECT_TRUE(w.window.setFullScreen(true)) << "already";
    EXPECT_TRUE(w.window.setFullScreen(false));
    EXPECT_FALSE(*stored);

    // Earlier steps may have updated the title already, so the count is compared with its value
    // here and must rise by exactly one.
    const int titles = w.window.m_titleUpdates;
    w.window.setZoomLevel(2.5f);
    EXPECT_EQ(w.window.zoomLevel(), 2.5f);
    EXPECT_EQ(w.window.m_titleUpdates, titles + 1);
}

// Brush management that loads and writes as told and logs what it is asked.
class ScriptedBrushManager : public BrushManagerPort
{
public:
    bool loadFromFile(const qoString::IString& path, qoString::IString& error) override
    {
        m_log.push_back("load " + utf8(path));
        // The reason is handed out on success as well, so the caller has to go by the return value
        // and not by whether the text is empty.
        error = wide(m_reason);
        return m_succeeds;
    }
    bool saveAs(const qoString::IString& path, qoString::IString& error) override
    {
        m_log.push_back("save " + utf8(path));
        error = wide(m_reason);
        return m_succeeds;
    }
    void setReloading(bool on) override { m_log.push_back(on ? "reloading" : "reloaded"); }

    bool m_succeeds = true;
    std::string m_reason;
    std::vector<std::string> m_log;
};

// Takes both commands through a cancelled panel, no brush manager, a working one and, for loading,
// a failing one. The service is installed halfway, so the order of the parts matters.
TEST(WindowCommands, BrushPresetsGoThroughTheBrushManager)
{
    WindowTestWorld w;
    const std::string file = w.world.file("Brushes.sqlite3");
    // Cancelled panels change nothing and say nothing.
    w.prompts.expectPanel("load brushes panel", "");
    EXPECT_FALSE(w.window.loadBrushPresets());
    w.prompts.expectPanel("export brushes panel", "");
    EXPECT_FALSE(w.window.exportBrushPresets());

    // Without brush management each says that it is missing.
    for (const bool load : {true, false}) {
        // The panel comes before the complaint: the missing manager is noticed only after a file
        // has been chosen, so the script needs both steps in this order.
        w.prompts.expectPanel(load ? "load brushes panel" : "export brushes panel", file);
        w.prompts.expect(load ? "It failed to load brushes!" : "It failed to export brushes!", 0);
        EXPECT_FALSE(load ? w.window.loadBrushPresets() : w.window.exportBrushPresets());
        EXPECT_EQ(w.window.m_lastMessageText, "Brush presets are not available: the brush library is missing.");
    }

    ScriptedBrushManager& manager =
        TpServiceRegistry::theOne().install<BrushManagerPort>(std::make_unique<ScriptedBrushManager>());
    w.prompts.expectPanel("load brushes panel", file);
    EXPECT_TRUE(w.window.loadBrushPresets());
    w.prompts.expectPanel("export brushes panel", file);
    EXPECT_TRUE(w.window.exportBrushPresets());
    // Loading puts "reloading" and "reloaded" after the load itself, while exporting adds nothing
    // but its save.
    EXPECT_EQ(manager.m_log, (std::vector<std::string>{"load " + file, "reloading", "reloaded", "save " + file}))
        << "the preferences are read again while the loaded presets are new";

    manager.m_succeeds = false;
    // The manager's own text must reach the message box unchanged, under the same title as for a
    // missing manager.
    manager.m_reason = "The brush library \"Brushes\" is damaged.";
    w.prompts.expectPanel("load brushes panel", file);
    w.prompts.expect("It failed to load brushes!", 0);
    EXPECT_FALSE(w.window.loadBrushPresets());
    EXPECT_EQ(w.window.m_lastMessageText, manager.m_reason);
    TpServiceRegistry::theOne().remove<BrushManagerPort>();
}

// Where a point of the drawing is on the screen.
std::pair<float, float> onScreen(WindowTestWorld& w, float x, float y)
{
    w.document().GetLayerStackTransform().XformCoords(x, y, LayerStackTransform::kDefaultScale, false);
    const float scale = w.window.canvas().viewScale();
    x /= scale;
    y /= scale;
    w.window.canvas().convertViewportToScreenCoord(x, y);
    return {x, y};
}

// When the view's corner moves on the screen, the canvas has to move the other way inside the
// view. In the first row the corner goes from (300, 400) to (0, 0), so the drawing must shift by
// 300 and 400 in the view. In the flipped rows y runs from 500 to 1080, a shift of 580 points,
// which at scale 2 is 1160 pixels.
TEST(WindowCommands, FullScreenKeepsTheDrawingWhereItIsOnTheScreen)
{
    const struct
    {
        const char* name;
        bool yFlipped;
        float normal[2], full[2];
        float viewScale;
    } cases[] = {
        {"the view's corner moves left and down", false, {300, 400}, {0, 0}, 1},
        {"it moves right and up", false, {10, 20}, {40, 700}, 1},
        {"a screen whose y grows downwards", true, {300, 500}, {0, 1080}, 1},
        {"two backing pixels a point", true, {300, 500}, {0, 1080}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTestWorld w;
        EngineCanvas& canvas = w.window.canvas();
        canvas.m_screenYFlipped = c.yFlipped;
        canvas.setViewScale(c.viewScale);
        // The canvas starts at the normal origin by hand, because makeWindowFullScreen sets it
        // only on a switch. The same values go into m_normalOrigin so that leaving full screen
        // brings the corner back.
        std::copy(c.normal, c.normal + 2, canvas.m_screenOrigin);
        std::copy(c.normal, c.normal + 2, w.window.m_normalOrigin);
        std::copy(c.full, c.full + 2, w.window.m_fullScreenOrigin);
        // Moves the drawing off its starting place first, so the test would notice a switch that
        // resets the position instead of adjusting it.
        canvas.moveCanvas(-7, -5);
        const auto before = onScreen(w, 30, 40);
        ASSERT_TRUE(w.window.setFullScreen(true));
        EXPECT_EQ(onScreen(w, 30, 40), before);
        ASSERT_TRUE(w.window.setFullScreen(false));
        EXPECT_EQ(onScreen(w, 30, 40), before) << "and back";
    }
}

} // namespace

namespace {

// The timeline, which counts its reloads.
class Timeline : public PanesPort
{
public:
    void reloadTimeline() override { ++m_reloads; }
    int m_reloads = 0;
};

// Imports one image into a new flipbook, then two into that same flipbook, then cancels. The later
// steps build on the flipbook and the reload count of the earlier ones.
TEST(WindowCommands, FlipbooksFromImages)
{
    WindowTestWorld w;
    Timeline& timeline = TpServiceRegistry::theOne().install<PanesPort>(std::make_unique<Timeline>());
    const std::string image = w.world.file("frame.png");
    // The test's own document serves as the image to import, so no picture file has to be
    // supplied.
    ASSERT_TRUE(w.document().saveCopyTo(wide(image), false));

    w.window.m_importFiles = {image};
    w.prompts.expect("import images", 0);
    TpImportImagesAction fromOne(true);
    EXPECT_TRUE(fromOne.performAction());
    TpAnimDocument* flipbook = TpDocumentManager::theOne()->currentAnimDocument();
    ASSERT_NE(flipbook, nullptr);
    EXPECT_EQ(flipbook->getFrameNumber(), 2u) << "one image gives two frames";
    EXPECT_EQ(timeline.m_reloads, 1);
    const int keys = flipbook->getFrameManager().getKeyFrameCount();
    EXPECT_GE(keys, 1);
    // The flipbook's changes redraw the canvas.
    w.window.canvas().takeLog();
    flipbook->activeFrameChanged.send(1);
    flipbook->updateImageChanged.send(true);
    const std::vector<std::string> redraws = w.window.canvas().takeLog();
    EXPECT_EQ(std::count(redraws.begin(), redraws.end(), "redrawAllNoDamage"), 2);

    w.window.m_importFiles = {image, image};
    w.prompts.expect("import images", 0);
    // With false the images go into the current flipbook, so its number of key frames must grow
    // beyond the count taken before.
    TpImportImagesAction added(false);
    EXPECT_TRUE(added.performAction());
    EXPECT_GT(flipbook->getFrameManager().getKeyFrameCount(), keys);
    EXPECT_EQ(timeline.m_reloads, 2);

    w.prompts.expect("import images", 1);
    TpImportImagesAction cancelled(false);
    // A cancel still returns true from performAction; outcome() is what tells it from a finished
    // import.
    EXPECT_TRUE(cancelled.performAction());
    EXPECT_EQ(cancelled.outcome(), TpSaveFileAsAction::kCancelled);
    EXPECT_EQ(timeline.m_reloads, 2) << "a cancel leaves the timeline";
    TpServiceRegistry::theOne().remove<PanesPort>();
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
    // getXFormState fills in the whole view state, of which the scale is enough to tell whether
    // the wheel zoomed.
    const auto scale = [&] {
        float s = 0, rotation = 0, cx = 0, cy = 0, ox = 0, oy = 0;
        w.window.canvasViewController()->getXFormState(s, rotation, cx, cy, ox, oy);
        return s;
    };
    const float before = scale();
    // The same wheel movement is sent twice, and the tool's state is the one thing that changes in
    // between. The first must leave the scale exactly as it was, the second must change it.
    w.window.onMouseWheel(50, 50, 3);
    EXPECT_EQ(scale(), before);
    tools.m_active = false;
    w.window.onMouseWheel(50, 50, 3);
    EXPECT_NE(scale(), before);
    TpServiceRegistry::theOne().remove<ToolsPort>();
}

} // namespace
