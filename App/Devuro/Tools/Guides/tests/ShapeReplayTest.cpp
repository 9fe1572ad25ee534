// A recorded session with each shape and with symmetry changes, saved and
// loaded into a fresh document, replays at any speed to the same engine calls
// and layer bytes.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GuideReplaySupport.h"
#include "GuideRig.h"
#include "ManualActionClock.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "ShapeRig.h"
#include "StackFingerprint.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpLineTool.h"
#include "TpOvalTool.h"
#include "TpPolylineTool.h"
#include "TpRectangleTool.h"
#include "TpShapeToolsEntry.h"
#include "TpSymmetryAction.h"
#include "TpSymmetryTool.h"
#include "qoPlaybackManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Runs one drawing session live while recording it, saves it to a file, then replays that file in
// new rigs and compares the results. The session function serves both ways, and nothing but the
// file and the process's static and stored state passes from one run to the next. A logging sink
// between the shapes and the engine turns strokes into text, and the layer bytes are taken at the
// end of each run. This initializer registers the action types before any test body runs.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Rig;
using ShapeRig::Point;

// What the shapes hand the engine, as text, handed on to the paint manager.
class CallLog : public ShapeRig::Sink
{
public:
    void BeginBrushStroke() override
    {
        char begin[64];
        std::snprintf(begin, sizeof begin, "begin %d", m_interpolation);
        // The interpolation is the one last given to SetStrokeParameters, or -1 if none was, so a
        // stroke begun before its parameters shows up as a difference.
        m_calls.push_back(begin);
        Sink::BeginBrushStroke();
    }
    void AddStrokePoint(const npc::DrawStampParams& p, bool first, bool last) override
    {
        char point[160];
        // Nine significant digits tell any two different floats apart, so equal text means equal
        // values, not merely close ones.
        std::snprintf(point, sizeof point, "point %.9g %.9g r %.9g f %.9g o %.9g a %.9g s %.9g q %.9g", p.x, p.y,
                      p.radius, p.flow, p.strokeOpacity, p.rotation, p.stretch, p.squish);
        m_calls.push_back(point);
        Sink::AddStrokePoint(p, first, last);
    }
    std::vector<std::string> m_calls;
};

// Mirrored copies add no logged points, so the layer bytes are what shows them.
struct Outcome
{
    std::vector<std::string> calls;
    std::string layers;
};

// A live recording (speed 0) or a replay of the file.
Outcome session(const std::string& file, float speed)
{
    Rig rig(600, 400);
    ManualActionClock clock;
    StandInMessagePump pump;
    const qo::Reference<BrushPreset> preset = ShapeRig::usePreset();
    CallLog log;
    auto& entry =
        *dynamic_cast<TpShapeToolsEntry*>(TpDevuroToolManager::instance()->getTool(TpShapeToolsEntry::kToolId));
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    if (speed == 0) {
        // Both clocks are moved by hand and by the same amount, so the gaps between steps don't
        // depend on how fast the test runs.
        const auto wait = [&](double seconds) {
            clock.advance(seconds);
            rig.m_clock.m_now += seconds;
        };
        auto tool = [](unsigned id) {
            return dynamic_cast<TpShapeTool*>(TpDevuroToolManager::instance()->getTool(id));
        };
        playback.startRecording();
        entry.init();
        wait(1);
        ShapeRig::drag(*tool(TpLineTool::kToolId), {100, 100}, {{150, 130}, {220, 160}});
        wait(1);
        entry.activateTool(1);
        ShapeRig::drag(*tool(TpRectangleTool::kToolId), {300, 100}, {{350, 180}}, TpPenEvent::kShift);
        wait(1);
        entry.activateTool(2);
        // The press is the centre and the release gives the radii, here 60 and 40. A point every 2
        // degrees from 0 to 360, both ends included, makes 181.
        ShapeRig::drag(*tool(TpOvalTool::kToolId), {300, 300}, {{340, 320}, {360, 340}});
        wait(1);
        entry.activateTool(3);
        for (const Point& p : {Point(50, 300), Point(120, 350), Point(200, 310), Point(200, 310)}) {
            // An empty path is a click. The fourth click repeats the third's place 0.2 seconds
            // later, a double click that ends the polyline with three vertices.
            ShapeRig::drag(*tool(TpPolylineTool::kToolId), p, {});
            wait(0.2);
        }
        wait(1);
        // The line and a rectangle mirrored: Y symmetry about a moved centre,
        // then radial symmetry in 8 sections.
        auto& symmetry =
            *dynamic_cast<TpSymmetryTool*>(TpDevuroToolManager::instance()->getTool(TpSymmetryTool::kToolId));
        // The axes are set first because init turns the tool on with them.
        symmetry.setLastXSymmetry(false);
        symmetry.setLastYSymmetry(true);
        symmetry.setLastRadialSymmetry(false);
        symmetry.init();
        wait(0.5);
        symmetry.moveCenter(Point(250, 210));
        wait(0.5);
        entry.activateTool(0);
        ShapeRig::drag(*tool(TpLineTool::kToolId), {80, 60}, {{200, 90}});
        wait(1);
        TpSymmetryAction::SymmetryActionParms radial;
        radial.actionType = TpSymmetryAction::kRadialSymmetry | TpSymmetryAction::kRadialSections;
        radial.radialSymmetry = true;
        // This count also goes into the stored sections preference, which outlives the rig; the
        // test sets it back to 6 at its end.
        radial.radialSections = 8;
        playback.addAction(new TpSymmetryAction(radial), true);
        wait(0.5);
        entry.activateTool(1);
        ShapeRig::drag(*tool(TpRectangleTool::kToolId), {320, 220}, {{360, 260}});
        wait(1);
        symmetry.exit();
        wait(0.5);
        entry.exit();
        GuideRig::saveRecording(file);
    } else {
        GuideRig::replayRecording(file, speed);
    }
    Outcome out{log.m_calls, GuideRig::layerBytes(rig.m_canvas.fingerprint())};
    // The brush's preset is static, so it is cleared before the next session sets its own.
    TpBrush::m_brushPreset = nullptr;
    return out;
}

TEST(ShapeReplay, ASavedSessionOfEachShapeAndSymmetryReplaysToTheLiveCallsAndLayerBytesAtAnySpeed)
{
    TestFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
    const std::string file = folder.file("shapes.xml");
    // The count checked below is 207, so a replay can't match merely because both logs are empty.
    const Outcome live = session(file, 0);
    // Two points, five, 181 and the polyline's three vertices twice, then
    // the mirrored line and rectangle, each stroke begun.
    ASSERT_EQ(live.calls.size(), 6u + 2 + 5 + 181 + 6 + 2 + 5);
    for (const float speed : {1.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        const Outcome replay = session(file, speed);
        EXPECT_EQ(replay.calls, live.calls);
        EXPECT_EQ(replay.layers, live.layers);
    }
    *qoUserPreferenceInt::sCreate(L"Radial Symmetry Sections", 6, 0) = 6;
}

} // namespace
