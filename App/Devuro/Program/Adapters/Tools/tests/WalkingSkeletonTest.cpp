// The first painting program end to end, without its window: in private user
// folders, on the headless canvas view over a document of the program's own
// engine set-up, work is recorded (a colour choice, two strokes, Undo and
// Redo), and the start-up test harness replays the recording into a fresh
// document and saves the picture, which ImageMagick finds equal to the stored
// one, as the program made it and it was looked at.  Run with DEVURO_WRITE_PICTURE set, the test stores what it saved.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DocumentsOnDisk.h"
#include "EngineUndoBridge.h"
#include "ImageMagick.h"
#include "ManualActionClock.h"
#include "RunProgram.h"
#include "StandInMessagePump.h"
#include "TpActionsAdapter.h"
#include "TpBrush.h"
#include "TpBrushManager.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDocumentsAdapter.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpTestHarness.h"
#include "TpToolsAdapters.h"
#include "TpUndoRedoActions.h"
#include "TpViewActionNeighbours.h"
#include "qoActionFactory.h"
#include "qoActionIO.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoValue.h"

namespace {

qoString::IString wide(const std::string& text)
{
    return qoString::IString(text.c_str(), qoString::UTF8);
}

TpPenEvent pen(float x, float y, float pressure)
{
    return TpPenEvent(x, y, pressure, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1);
}

TEST(WalkingSkeleton, AReplayedRecordingSavesTheStoredPicture)
{
    DocumentsOnDisk world;
    EngineUndoBridge undo;
    ManualActionClock clock;
    StandInMessagePump pump;
    TpDevuroToolManager::resetForTests();
    TpBrush::resetForTests();
    TpBrushManager::theOne().resetForTests();
    TpServiceRegistry& registry = TpServiceRegistry::theOne();
    registerActionsAdapters(registry);
    registerDocumentAdapters(registry);
    registerToolsAdapters(registry);
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    const std::string recording = world.file("work.xml"), picture = world.file("work.png");
    const auto canvas = [&world] {
        bool opened = true;
        TpDevuroDocument& document = world.newDocument();
        document.setNewCanvasSize(160, 120);
        world.attach(document, 160, 120, opened);
        return &document;
    };
    const auto add = [&](qoAction* action) {
        clock.advance(0.2);
        playback.addAction(action, true);
    };

    {
        TpHeadlessRazereVivaController view(160, 120);
        view.init(nullptr);
        ASSERT_TRUE(view.setDocument(canvas(), false, false));
        TpDevuroToolManager::instance();
        playback.startRecording();
        qoValueOwner<qoDictionary> colour(new qoDictionary);
        auto* components = new qoArray;
        for (float c : {0.1f, 0.3f, 0.9f})
            components->addValue(new qoNumberValue(c));
        colour->setValueForKey(L"color", components);
        add(qoActionFactory::instance()->createAction("ChangeColor", colour.get(), {}));
        for (float y : {30.0f, 80.0f}) {
            clock.advance(0.1);
            view.onPenDown(pen(20, y, 0.3f));
            for (int i = 1; i <= 12; ++i) {
                clock.advance(0.016);
                view.onPenDrag(pen(20 + 10 * float(i), y + 2 * float(i), 0.3f + 0.05f * float(i)));
            }
            view.onPenUp(pen(140, y + 24, 0.9f));
        }
        add(new TpUndoAction());
        add(new TpRedoAction());
        clock.advance(0.2);
        playback.stopRecording();
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(wide(recording)));
        world.closeDocument();
    }

    TpDevuroToolManager::resetForTests();
    TpBrush::resetForTests();
    TpHeadlessRazereVivaController view(160, 120);
    view.init(nullptr);
    ASSERT_TRUE(view.setDocument(canvas(), false, false));
    TpDevuroToolManager::instance();
    // The canvas view draws the layers into the canvas image on its frame;
    // here, whenever the replay lets the user interface run.
    pump.setScript([&world](int) {
        world.composite();
        return false;
    });
    TpTestHarness& harness = TpTestHarness::instance();
    harness.setRecordingFile(wide(recording));
    harness.setSaveImageFile(wide(picture));
    // The program is told the recording's canvas size on its command line.
    harness.setCanvasSize(160, 120);
    harness.setSpeed(10);
    harness.setLoopCount(1);
    harness.setClock([&clock] { return clock.now(); });
    EXPECT_FALSE(harness.performTestAtStartup()) << "a picture to save ends the program";
    EXPECT_TRUE(harness.testSucceeded());

    const std::string stored = std::string(DEVURO_SKELETON_PICTURE);
    if (std::getenv("DEVURO_WRITE_PICTURE")) {
        ASSERT_EQ(runProgram({"cp", picture, stored}), 0);
    }
    EXPECT_EQ(magick::distortion(picture, stored, "AE"), 0) << "pixels that differ from " << stored;

    harness.setRecordingFile(qoString::IString());
    harness.setSaveImageFile(qoString::IString());
    world.closeDocument();
    TpDevuroToolManager::resetForTests();
    TpBrush::resetForTests();
    TpCanvasNeighbours::install(nullptr);
    TpViewActionNeighbours::install(nullptr);
    registry.clear();
}

} // namespace
