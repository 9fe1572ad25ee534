// A recorded session of the perspective guides, saved and loaded into a
// fresh document, replays at any speed to the same engine calls and layer
// bytes: snapped strokes in every mode, a horizon stroke, a point drag,
// mode changes and the snapping switch among them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrushPreset.h"
#include "GuideReplaySupport.h"
#include "GuideRig.h"
#include "GuideStrokeSink.h"
#include "ManualActionClock.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StackFingerprint.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpPerspGuides.h"
#include "TpPerspGuidesMode.h"
#include "qoPlaybackManager.h"

namespace {

// The comma expression runs registerAll() while the static is being initialised, so the action
// types are known before the test body records or loads anything.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::CallLog;
using GuideRig::Point;
using GuideRig::Rig;
using Data = TpPerspectiveGuidesData;

// What one pass leaves behind, in a form that compares with ==. The test holds a replay's three
// values against those of the live pass.
struct Outcome
{
    std::vector<std::string> calls;
    std::string layers;
    std::string record;
};

// A slanted path of the pen from a point.
std::vector<Point> slanted(Point from, float dx, float dy)
{
    std::vector<Point> path;
    // Counting from 1 leaves out the start point, which the pen-down already gives. From x 200
    // with dx 120 the points run 206, 212 and so on up to 320, so the last one lies exactly at the
    // full offset.
    for (int i = 1; i <= 20; ++i)
        path.push_back(Point(from.x + dx * float(i) / 20, from.y + dy * float(i) / 20));
    return path;
}

// Speed 0 is the live pass: it performs the gestures and writes the recording to the file. Another
// speed loads that file and plays it, so a live pass has to come first. Both build their own rig,
// clock, preset and tool state in the same order, which leaves the file as the only thing the test
// hands from one to the other.
Outcome session(const std::string& file, float speed)
{
    Rig rig(600, 400);
    for (const char* name : {"tool_handle.png", "tool_handle_over.png", "persp_vp_lock.png"})
        rig.m_resources.add(name, GuideRig::handlePicture());
    ManualActionClock clock;
    StandInMessagePump pump;
    qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
    preset->setRadius({2, 4});
    TpBrush::SetEffectiveBrushPreset(preset.get(), true);
    CallLog log;
    auto& tool = *dynamic_cast<TpPerspectiveGuides*>(TpDevuroToolManager::instance()->getTool(TpPerspectiveGuides::kToolId));
    rig.use(tool);
    tool.performInit();
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    if (speed == 0) {
        // Moves the action clock and the rig's clock by the same amount, so that the two agree on
        // how much time lies between gestures.
        const auto wait = [&](double seconds) {
            clock.advance(seconds);
            rig.m_clock.m_now += seconds;
        };
        // Looks up the vanish point in the current mode at the moment of the call and turns its
        // canvas position into screen coordinates, which is what the pen events use.
        const auto handle = [](unsigned int index) {
            const Data& data = *Data::fromCurrentDocument();
            return TpPerspectiveGuidesMode::canvasToScreenCoord(data.getVanishPointPosition(data.getCurrentMode(), index));
        };
        // Spells out a stroke event by event because each of its events must carry the shift
        // modifier. The pen up goes out through the tool manager's signal, not as a call on the
        // tool.
        const auto shifted = [&](Point from, float dx, float dy) {
            tool.OnPenDown(TpPenEvent(from.x, from.y, 0.5f, 0, 90, 0, TpPenEvent::kShift, TpPenEvent::kInputStylus, 1));
            for (const Point& p : slanted(from, dx, dy))
                tool.OnPenDrag(TpPenEvent(p.x, p.y, 0.5f, 0, 90, 0, TpPenEvent::kShift, TpPenEvent::kInputStylus, 1));
            TpDevuroToolManager::instance()->sigPenUp.send(
                TpPenEvent(from.x + dx, from.y + dy, 0.5f, 0, 90, 0, TpPenEvent::kShift, TpPenEvent::kInputStylus, 1));
        };
        playback.startRecording();
        wait(1);
        rig.drag(Point(200, 150), slanted(Point(200, 150), 120, 30));
        wait(1);
        // Taken right before the drag, so that the press lands on the handle wherever the view
        // shows it. The two path points are offsets from that place, and the drag ends 30 to the
        // left and 12 down.
        const Point vp = handle(1);
        rig.drag(vp, {Point(vp.x - 10, vp.y + 5), Point(vp.x - 30, vp.y + 12)});
        wait(1);
        rig.drag(Point(220, 260), slanted(Point(220, 260), -20, 90));
        wait(1);
        shifted(Point(260, 120), 100, 25);
        // A stroke follows each mode change, so a change that a replay lost would also have to
        // leave that stroke's calls the same to go unnoticed. The loop ends on kFishEye, the mode
        // the saved record is expected to begin with.
        for (Data::_mode mode : {Data::kOnePoint, Data::kThreePoints, Data::kFishEye}) {
            wait(1);
            tool.onChangeMode(mode);
            wait(1);
            rig.drag(Point(330, 230), slanted(Point(330, 230), 90, 35));
        }
        wait(1);
        tool.onToggleSnap();
        wait(1);
        rig.drag(Point(300, 180), slanted(Point(300, 180), 80, 60));
        GuideRig::saveRecording(file);
    } else {
        GuideRig::replayRecording(file, speed);
    }
    char record[Data::kTextSize];
    Data::fromCurrentDocument()->serialize(record, 0, 0);
    // Calls, layer bytes and guide record are gathered while the tool is still set up;
    // performExit() comes after, so nothing it does gets into the comparison.
    Outcome out{log.m_calls, GuideRig::layerBytes(rig.m_canvas.fingerprint()), record};
    tool.performExit();
    // The brush preset is a static of TpBrush and would otherwise outlast this pass, while the
    // next one makes its own.
    TpBrush::m_brushPreset = nullptr;
    return out;
}

TEST(PerspectiveReplay, ASavedSessionReplaysToTheLiveCallsAndLayerBytesAtAnySpeed)
{
    TestFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
    const std::string file = folder.file("perspective.xml");
    const Outcome live = session(file, 0);
    // Without a lower bound, two empty call lists would compare equal and the test would pass with
    // nothing drawn.
    ASSERT_GT(live.calls.size(), 60u);
    EXPECT_EQ(live.record.substr(0, 2), "3,") << "the last mode chosen";
    for (const float speed : {1.0f, 10.0f}) {
        SCOPED_TRACE(speed);
        const Outcome replay = session(file, speed);
        EXPECT_EQ(replay.calls, live.calls);
        EXPECT_EQ(replay.layers, live.layers);
        EXPECT_EQ(replay.record, live.record) << "the moved point and the modes";
    }
}

} // namespace
