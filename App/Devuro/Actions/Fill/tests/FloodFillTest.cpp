// A recording that holds "FloodFill" replays without it: the fill is not
// made, the reason is written, and the replay counts one error.

#include <gtest/gtest.h>

#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "StandInMessagePump.h"
// Names the library of the action, made here by name.
#include "TpFloodFillAction.h"
#include "TpActionTypes.h"
#include "UndoCanvas.h"
#include "qoAction.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

TEST(FloodFill, InAReplayCountsOneErrorAndChangesNothing)
{
    UndoCanvas canvas;
    canvas.stroke(20);
    const StackFingerprint before = canvas.fingerprint();
    const size_t steps = canvas.groups().size();
    ManualActionClock clock;
    StandInMessagePump pump;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    qoActionList list;
    list.addAction(qoActionFactory::instance()->createAction("FloodFill", nullptr, {}));
    loadAsRecording(list);
    qoPlaybackStats stats;
    testing::internal::CaptureStdout();
    playback.playback(stats);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Devuro: FloodFill is not replayed: the recording holds no seed, colour or tolerance\n");
    EXPECT_EQ(stats.numErrors(), 1);
    EXPECT_EQ(canvas.fingerprint(), before);
    EXPECT_EQ(canvas.groups().size(), steps);
}

} // namespace
