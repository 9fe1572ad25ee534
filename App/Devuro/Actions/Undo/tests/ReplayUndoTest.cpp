// Undo of a replayed action is one step: a stroke, an opacity change and the
// user's undo and redo are recorded through the playback manager, saved,
// loaded into a fresh document and replayed.  Probes recorded between them
// see the canvas and the history as each action left them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManualActionClock.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StandInMessagePump.h"
#include "TestOpacityAction.h"
#include "TestStrokeAction.h"
#include "TpActionTypes.h"
#include "TpUndoRedoActions.h"
#include "UndoCanvas.h"
#include "qoActionFactory.h"
#include "qoActionIO.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoUndoManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

struct Seen
{
    StackFingerprint canvas;
    int steps;
};

std::vector<Seen> sSeen;

// Notes the current canvas and the number of undo steps when performed.
class ProbeAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary*, const qo::vector<qoActionEvent*>&) { return new ProbeAction(); }
    bool performAction() override
    {
        qoUndo::Manager* history = qoUndo::getInstalledManager();
        sSeen.push_back({fingerprintOf(*PaintCore.GetLayerStack(-2)), history ? history->getNumGroups(false) : -1});
        return true;
    }
    qoString::CString stringName() const override { return "ReplayProbe"; }
};

const bool sRegistered = (qoActionFactory::instance()->registerAction("ReplayProbe", &ProbeAction::createInstance), true);

TEST(ReplayedUndo, EachReplayedActionIsOneStepAndUndoTakesItBack)
{
    TestFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
    ManualActionClock clock;
    StandInMessagePump pump;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    const std::string path = folder.file("undo.xml");
    const auto next = [&](qoAction* action) {
        clock.advance(0.25);
        playback.addAction(action, true);
    };

    std::vector<std::string> live;
    {
        UndoCanvas canvas;
        playback.startRecording();
        next(new ProbeAction());
        clock.advance(0.25);
        TestStrokeAction::paint({{10, 10}, {20, 12}, {30, 14}, {40, 16}});
        next(new ProbeAction());
        next(new TestOpacityAction(0.4f, 1));
        next(new ProbeAction());
        next(new TpUndoAction());
        next(new ProbeAction());
        next(new TpRedoAction());
        next(new ProbeAction());
        clock.advance(0.25);
        playback.stopRecording();
        live = canvas.groups();
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
    }
    EXPECT_EQ(live, (std::vector<std::string>{"GenericPaintCore:1", "LayerTransparency:1"}));
    ASSERT_EQ(sSeen.size(), 5u);
    sSeen.clear();

    UndoCanvas fresh;
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(path.c_str(), qoString::UTF8)));
    ASSERT_EQ(playback.getActions().numItems(), 9);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    ASSERT_EQ(sSeen.size(), 5u);
    const Seen &start = sSeen[0], &stroked = sSeen[1], &faded = sSeen[2], &undone = sSeen[3], &redone = sSeen[4];
    EXPECT_EQ(start.steps, 0);
    EXPECT_EQ(stroked.steps, 1) << "the replayed stroke is one step";
    EXPECT_EQ(faded.steps, 2) << "the replayed opacity change is one step";
    EXPECT_EQ(undone.steps, 2);
    EXPECT_EQ(redone.steps, 2);
    EXPECT_NE(stroked.canvas, start.canvas);
    EXPECT_NE(faded.canvas, stroked.canvas);
    EXPECT_EQ(undone.canvas, stroked.canvas) << "the replayed Undo takes back the opacity change alone";
    EXPECT_EQ(redone.canvas, faded.canvas);
    EXPECT_EQ(fresh.groups(), live);
    sSeen.clear();
}

} // namespace
