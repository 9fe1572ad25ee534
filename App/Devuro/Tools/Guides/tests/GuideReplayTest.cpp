// A recorded session on each guide, saved and loaded into a fresh document,
// replays at any speed to the same engine calls and layer bytes: strokes,
// handle drags and the double-click resets among them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "GuideReplaySupport.h"
#include "GuideRig.h"
#include "GuideStrokeSink.h"
#include "ManualActionClock.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StackFingerprint.h"
#include "StandInMessagePump.h"
#include "StrokeParameters.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpEllipseTool.h"
#include "TpFrenchCurveTool.h"
#include "TpRulerTool.h"
#include "TpStrokeSink.h"
#include "qoPlaybackManager.h"

namespace {

// The comma expression runs the registration while the file's statics are built, before a test can
// start recording, and leaves true in the constant.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Point;
using GuideRig::CallLog;
using GuideRig::Rig;

// One row per guide. The session drags the handle at dragged and double-clicks the one at reset;
// the template row uses one handle for both.
struct Session
{
    const char* name;
    unsigned tool;
    int dragged, reset;  // handle indices
    // A plain function pointer, so the lambdas in the table must not capture. Each casts without a
    // check and relies on the tool id in its own row.
    TpManipulator* (*handle)(TpSnapTool&, int);
};
const Session kSessions[] = {
    {"ruler", TpRulerTool::kToolId, TpRulerTool::kCenter, TpRulerTool::kEndA,
     [](TpSnapTool& g, int i) { return static_cast<TpRulerTool&>(g).handle(TpRulerTool::eRulerObjects(i)); }},
    {"ellipse", TpEllipseTool::kToolId, TpEllipseTool::kRotate, TpEllipseTool::kScale,
     [](TpSnapTool& g, int i) { return static_cast<TpEllipseTool&>(g).handle(TpEllipseTool::eHandles(i)); }},
    {"template", TpFrenchCurveTool::kToolId, TpFrenchCurveTool::kRotate, TpFrenchCurveTool::kRotate,
     [](TpSnapTool& g, int i) { return static_cast<TpFrenchCurveTool&>(g).handle(TpFrenchCurveTool::eHandles(i)); }},
};

// One run of a session: a live recording, or a replay of the file.
struct Outcome
{
    std::vector<std::string> calls;
    std::string layers;
};

// Speed 0 performs the session live and saves it to the file; other speeds replay that file. The
// rig, clocks, preset and log are built anew on each call, so a replay gets nothing from the
// recording but the file.
Outcome session(const Session& s, const std::string& file, float speed)
{
    Rig rig(600, 400);
    ManualActionClock clock;
    StandInMessagePump pump;
    qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
    preset->setRadius({2, 4});
    // As the program does: the engine gets the preset's brush too.
    TpBrush::SetEffectiveBrushPreset(preset.get(), true);
    CallLog log;
    auto& guide = *dynamic_cast<TpSnapTool*>(TpDevuroToolManager::instance()->getTool(s.tool));
    rig.use(guide);
    guide.performInit();
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    if (speed == 0) {
        // Moves the action clock and the tools' clock by the same amount, so the two never drift
        // apart within a recording.
        const auto wait = [&](double seconds) {
            clock.advance(seconds);
            rig.m_clock.m_now += seconds;
        };
        // Asks for the handle's place at the moment of use, after the stroke before it.
        const auto at = [&](int index) {
            const TpManipulator::Point p = s.handle(guide, index)->position();
            return Point(float(p.x), float(p.y));
        };
        playback.startRecording();
        wait(1);
        std::vector<Point> path;
        // 21 points: x runs from 150 to 550 while y cycles through 120, 160, 200 and 240.
        for (int i = 0; i <= 20; ++i)
            path.push_back(Point(150 + 20.0f * i, 120 + float(i % 4) * 40));
        rig.drag(Point(140, 110), path);
        wait(1);
        const Point from = at(s.dragged);
        rig.drag(from, {Point(from.x + 10, from.y + 25), Point(from.x + 20, from.y + 40)});
        wait(1);
        rig.drag(Point(160, 130), path);
        wait(1);
        rig.click(*s.handle(guide, s.reset));
        // A tenth of a second keeps the two clicks close enough for a double-click; the other
        // steps are a full second apart.
        wait(0.1);
        rig.click(*s.handle(guide, s.reset));
        wait(1);
        // Drawn after the reset, so a replay that missed it would give other points here.
        rig.drag(Point(170, 140), path);
        GuideRig::saveRecording(file);
    } else {
        GuideRig::replayRecording(file, speed);
    }
    // Taken while the guide is active and the canvas still exists; the outcome owns its copies.
    Outcome out{log.m_calls, GuideRig::layerBytes(rig.m_canvas.fingerprint())};
    guide.performExit();
    // The preset pointer is static and would otherwise carry over into the next session.
    TpBrush::m_brushPreset = nullptr;
    return out;
}

TEST(GuideReplay, ASavedSessionReplaysToTheLiveCallsAndLayerBytesAtAnySpeed)
{
    TestFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
    for (const Session& s : kSessions) {
        SCOPED_TRACE(s.name);
        const std::string file = folder.file(std::string(s.name) + ".xml");
        // The live run has to come first, as it writes the file both replays load.
        const Outcome live = session(s, file, 0);
        // Two empty logs would compare equal, so a session that drew next to nothing must stop the
        // test here.
        ASSERT_GT(live.calls.size(), 40u);
        for (const float speed : {1.0f, 10.0f}) {
            SCOPED_TRACE(speed);
            const Outcome replay = session(s, file, speed);
            EXPECT_EQ(replay.calls, live.calls);
            EXPECT_EQ(replay.layers, live.layers);
        }
    }
}

} // namespace
