// The shell's actions port as the actions subsystem registers it: descriptors
// become real actions that the playback manager performs and records, a
// recording loads and replays, and the engine's undo records reach the undo
// bridge.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ActionsPort.h"
#include "ManualActionClock.h"
#include "RunProgram.h"
#include "PaintManager.h"
#include "ScopedEnvironment.h"
#include "StandInMessagePump.h"
#include "TpActionsAdapter.h"
#include "StandInViewActionNeighbours.h"
#include "TpDevuroDocument.h"
#include "TpSelectToolLink.h"
#include "TpUndoRedoActions.h"
#include "TpServiceRegistry.h"
#include "UndoCanvas.h"
#include "qoAction.h"
#include "qoActionIO.h"
#include "qoActionList.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

// Each case starts with the actions adapters registered in the one service registry and ends with
// that registry cleared, so no installed port is left for the next case. The members are built
// before SetUp runs, so registration already finds the cache folder, the clock and the message
// pump in place.
class ActionsAdapter : public ::testing::Test
{
protected:
    void SetUp() override { registerActionsAdapters(TpServiceRegistry::theOne()); }
    void TearDown() override { TpServiceRegistry::theOne().clear(); }

    ActionsPort& port() { return tpPort<ActionsPort>(); }

    // Reads the playback manager's own list, not the port, so a case checks the port's effect from
    // outside. The names are the actions' own: the descriptor TpUndoAction is listed as "Undo".
    std::vector<std::string> recordedNames()
    {
        std::vector<std::string> names;
        qoActionList& list = qoPlaybackManager::instance()->getActions();
        for (int i = 0; i < list.numItems(); ++i)
            names.push_back(list.at(i)->stringName().asChar());
        return names;
    }

    // Declaration order matters: m_caches takes the folder's path when it is built, and since
    // members are destroyed in reverse, it ends before the folder does.
    TestFolder m_folder;
    ScopedEnvironment m_caches{"XDG_CACHE_HOME", m_folder.path()};
    ManualActionClock m_clock;
    StandInMessagePump m_pump;
};

// The fingerprints taken before and after one stroke are the measure here: undo must give back the
// first and redo the second, so the actions are judged by the canvas and not only by the list.
TEST_F(ActionsAdapter, PerformsAndRecordsTheActionsTheShellNames)
{
    UndoCanvas canvas;
    const StackFingerprint blank = canvas.fingerprint();
    canvas.stroke(10);
    const StackFingerprint painted = canvas.fingerprint();

    port().startRecording();
    m_clock.advance(0.5);
    port().addAction({"TpUndoAction", {}});
    EXPECT_EQ(canvas.fingerprint(), blank);
    m_clock.advance(0.5);
    port().addAction({"TpRedoAction", {}});
    EXPECT_EQ(canvas.fingerprint(), painted);
    port().stopRecording();
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"Undo", "Redo"}));

    port().setPlaybackSpeed(2);
    EXPECT_FLOAT_EQ(qoPlaybackManager::instance()->playbackSpeed(), 2);
    // Undone directly, so the replay starts from a blank canvas. From a painted one the recorded
    // Undo and Redo would end painted as well, and a replay that did nothing would pass.
    TpUndoAction::OnUndo();
    EXPECT_TRUE(port().playback());
    EXPECT_EQ(canvas.fingerprint(), painted) << "with nothing to undo the replay's redo painted it again";
    // The playback manager is reached through instance(), so a speed of 2 left behind could reach
    // later cases.
    port().setPlaybackSpeed(1);
}

TEST_F(ActionsAdapter, HandsTheSelectionEditsToTheSelectionTool)
{
    // Puts itself in as the kSelectNew tool while it lives and takes itself out in its destructor,
    // so no pointer to this local object stays installed after the case.
    struct LoggingSelection : TpSelectToolLink
    {
        LoggingSelection() { install(kSelectNew, this); }
        ~LoggingSelection() override { install(kSelectNew, nullptr); }
        void onCut() override { calls.push_back("cut"); }
        void onCopy() override { calls.push_back("copy"); }
        void onDeepCopy() override { calls.push_back("copy merged"); }
        void onClear() override { calls.push_back("clear"); }
        std::vector<std::string> calls;
    } selection;
    UndoCanvas canvas;
    port().startRecording();
    // The argument of TpCopyAction picks the call: true reaches onCopy, false reaches onDeepCopy.
    // Both are recorded under the name "Copy", so only the log of calls tells them apart.
    for (const TpActionDescriptor& descriptor : {TpActionDescriptor{"TpCutAction", {}},
                                                 TpActionDescriptor{"TpCopyAction", {true}},
                                                 TpActionDescriptor{"TpCopyAction", {false}},
                                                 TpActionDescriptor{"TpClearAction", {}}}) {
        m_clock.advance(0.5);
        port().addAction(descriptor);
    }
    port().stopRecording();
    EXPECT_EQ(selection.calls, (std::vector<std::string>{"cut", "copy", "copy merged", "clear"}));
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"Cut", "Copy", "Copy", "Clear"}));
}

TEST_F(ActionsAdapter, DropsWhatItCannotMakeAndSaysSo)
{
    UndoCanvas canvas;
    // The stroke gives the refused undo something it could have undone; on a blank canvas the
    // fingerprint would stay equal either way.
    canvas.stroke(10);
    const StackFingerprint painted = canvas.fingerprint();
    const struct
    {
        const char* name;
        TpActionDescriptor descriptor;
        // The whole line expected on standard output, with the arguments as the adapter prints
        // them: {true, false} becomes (true, false) and {1} becomes (1).
        const char* said;
    } cases[] = {
        {"a class the adapter does not know", {"TpNoSuchAction", {true, false}},
         "Devuro: no action for TpNoSuchAction(true, false)\n"},
        {"arguments the class does not take", {"TpUndoAction", {1}}, "Devuro: no action for TpUndoAction(1)\n"},
    };
    for (const auto& c : cases) {
        // Capture is opened and closed around each descriptor, so that each case is compared with
        // its own line alone.
        testing::internal::CaptureStdout();
        port().addAction(c.descriptor);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said) << c.name;
        EXPECT_EQ(canvas.fingerprint(), painted) << c.name;
    }
}

TEST_F(ActionsAdapter, LoadsRecordingsThroughTheActionFileReader)
{
    const std::string path = m_folder.file("undo.xml");
    port().startRecording();
    m_clock.advance(0.5);
    port().addAction({"TpUndoAction", {}});
    port().stopRecording();
    ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)));
    // Starting and stopping with no action between empties the list. The "Undo" found after the
    // load can then come only from the file.
    port().startRecording();
    port().stopRecording();
    EXPECT_TRUE(recordedNames().empty());

    EXPECT_TRUE(port().loadActionsFromFile(qoString::IString(path.c_str(), qoString::UTF8)));
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"Undo"});
    EXPECT_FALSE(port().loadActionsFromFile(qoString::IString(m_folder.file("none.xml").c_str(), qoString::UTF8)));
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"Undo"}) << "a failed load keeps the list";
    port().stopPlayback();
}

TEST_F(ActionsAdapter, HandsTheEnginesRecordsToTheUndoBridge)
{
    UndoCanvas canvas;
    // An id 1000 past the bridge's newest stands for a record the bridge has not seen yet.
    EXPECT_TRUE(port().addUndoOperCallback(int(canvas.bridge.newestID()) + 1000));
    EXPECT_EQ(canvas.groups(), std::vector<std::string>{"GenericPaintCore:1"});
    EXPECT_FALSE(port().addUndoOperCallback(-1));
    // Comes last, because the checks above need the manager. Without one even a valid id such as 7
    // is refused.
    qoUndo::installManager(nullptr);
    EXPECT_FALSE(port().addUndoOperCallback(7));
}

TEST_F(ActionsAdapter, AnswersForTheCanvasAndItsLayers)
{
    // Must be asked before the UndoCanvas is made, as the answer turns true once there is a
    // canvas.
    EXPECT_FALSE(port().canAddImage()) << "no document";
    UndoCanvas canvas;
    EXPECT_TRUE(port().canAddImage()) << "added images go to a layer of their own";
    port().resizeCanvasImage(64, 48);
    // The sizes start at 0, so 64 and 48 can only come from the call; x and y are filled but not
    // compared.
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
}

} // namespace

namespace {

TEST_F(ActionsAdapter, TheShellsViewAndBrushDescriptorsBecomeTheirActions)
{
    StandInViewActionNeighbours tools;
    port().startRecording();
    port().addAction({"TpChangeColorAction", {0.2, 0.4, 0.6, 1.0}});
    port().addAction({"TpChangeBrushAction", {12, 1}});
    port().addAction({"TpNubAction", {true, false, true}});
    port().addAction({"TpDisplayEditorsAction", {2}});
    port().addAction({"TpLastBrushAction", {false}});
    port().addAction({"TpActualSizeAction", {}});
    port().addAction({"TpZoomToFitAction", {}});
    port().stopRecording();
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"ChangeColor", "ChangeBrush", "Nub", "DisplayEditors",
                                                         "LastBrush", "ActualSize", "ZoomToFit"}));
    // The list keeps the order of the calls, so index 0 is the colour change.
    qoActionList& list = qoPlaybackManager::instance()->getActions();
    qoValueOwner<qoDictionary> colour(list.at(0)->properties());
    // The cast gives null for a missing key as well as for a value of another type, and the
    // assertion stops the case before it is used. The array belongs to the dictionary that colour
    // holds, so colour must stay in scope while it is read.
    auto* components = dynamic_cast<qoArray*>(colour->valueForKey(L"color"));
    ASSERT_NE(components, nullptr);
    EXPECT_EQ(components->count(), 3) << "an opaque colour keeps three reals";
    EXPECT_FLOAT_EQ(components->numberValueAtIndex(1)->floatValue(), 0.4f);
    // The recorded form leaves out the alpha of 1, yet the tool still receives all four
    // components.
    EXPECT_EQ(tools.m_log[0], "setBrushColor 0.2 0.4 0.6 1");
    // Counted over the whole log, so other calls may stand around it, but a brush set twice would
    // fail.
    EXPECT_EQ(std::count(tools.m_log.begin(), tools.m_log.end(), "setAndEnqueueBrush 12"), 1);
    EXPECT_EQ(std::count(tools.m_log.begin(), tools.m_log.end(), "showEditor 2"), 1);
}

} // namespace
