// The fill actions from recordings: a solid fill's values and what it
// answers without the fill tool, a gradient's colour stops and tolerance
// through a recording, and its pen steps driving the gradient sub-tool.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpFillActions.h"
#include "TpFillOptionActions.h"
#include "TpFillToolLink.h"
#include "TpSimpleFloatEvent.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Calls = std::vector<std::string>;

// A fill tool that writes the calls it receives into a list of strings, so a test can compare both
// their content and their order. It is installed for exactly as long as it lives. Its destructor
// installs null instead of the previous tool, so two of them must not overlap.
struct StandInFillTool : TpFillToolLink
{
    StandInFillTool() { install(this); }
    ~StandInFillTool() override { install(nullptr); }
    bool hasFillTool() override { return true; }
    void setCurrentFillToolType(int type) override { current = type; }
    int currentFillToolType() override { return current; }
    bool doFloodFill(int x, int y, int tolerance, const PaintColor& c, bool all) override
    {
        // std::to_string writes six decimals, so a red of 1 reads "1.000000". Of the colour just
        // red and alpha are noted, and " all" appears only when every layer is sampled.
        calls.push_back("fill " + std::to_string(x) + "," + std::to_string(y) + " tolerance " +
                        std::to_string(tolerance) + " colour " + std::to_string(c.r) + " " + std::to_string(c.a) +
                        (all ? " all" : ""));
        return true;
    }
    void onStartAction(TpGradientFillAction&) override { calls.push_back("start " + std::to_string(current)); }
    void onFinishAction() override { calls.push_back("finish"); }
    void onDownAction(float x, float y) override { step("down", x, y); }
    void onDragAction(float x, float y) override { step("drag", x, y); }
    void onUpAction(float x, float y) override { step("up", x, y); }
    void updateUseAllLayers() override { calls.push_back("use all layers"); }
    bool isUseAllLayers() override { return ownUseAllLayers; }
    int getTolerance() override { return ownTolerance; }
    void setSubToolUseAllLayers(bool on) override { calls.push_back(on ? "sample all" : "sample one"); }
    void setSubToolTolerance(int t) override { calls.push_back("tolerance " + std::to_string(t)); }
    void onReverseColorSequence() override { calls.push_back("reverse"); }
    void step(const char* name, float x, float y)
    {
        // Coordinates are cut to whole numbers to keep the expected strings short. The suffix
        // records whether the playback manager had a gesture in progress at the moment of the
        // call.
        calls.push_back(std::string(name) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                        (qoPlaybackManager::instance()->gestureInProgress() ? " gesture" : ""));
    }
    int current = -1;
    // These two differ from the link's own answers without a tool, false and 1, so a test can tell
    // the tool's values from the fallback.
    bool ownUseAllLayers = true;
    int ownTolerance = 12;
    Calls calls;
};

// The caller passes the new array straight into a dictionary and does not release it.
qoArray* numbers(std::initializer_list<double> values)
{
    qoArray* array = new qoArray();
    for (double value : values)
        array->addValue(new qoNumberValue(value));
    return array;
}

// Makes the action through the factory by its recorded name, without events. The cast is
// unchecked, so the name must belong to Action or to a type derived from it.
template <class Action>
std::unique_ptr<Action> recorded(const char* name, qoDictionary* properties)
{
    std::unique_ptr<qoAction> action(qoActionFactory::instance()->createAction(name, properties, {}));
    // Gives up the caller's reference: a test must not use or release the dictionary after passing
    // it in.
    properties->release();
    return std::unique_ptr<Action>(static_cast<Action*>(action.release()));
}

TEST(FillActions, ASolidFillReadsItsValuesAndNeedsTheFillTool)
{
    qoDictionary* d = new qoDictionary();
    d->setValueForKey(L"seedX", new qoNumberValue(12));
    d->setValueForKey(L"seedY", new qoNumberValue(34));
    d->setValueForKey(L"tolerance", new qoNumberValue(37));
    // Three channels instead of four, leaving alpha out. The first and last lie just inside the
    // ends and must come out as exactly 1 and 0, not merely close to them.
    d->setValueForKey(L"fillColor", numbers({0.99995, 0.5, 0.00005}));
    auto solid = recorded<TpSolidFillAction>("SolidFillAction", d);
    EXPECT_EQ(solid->colour().r, 1.0f) << "0.99995 is 1";
    EXPECT_EQ(solid->colour().b, 0.0f) << "0.00005 is 0";
    EXPECT_EQ(solid->colour().a, 0.0f) << "a missing channel is 0";
    // No tool is installed yet, so this takes the link's own solid fill, which answers false
    // without a document.
    EXPECT_FALSE(solid->performAction()) << "no document: no fill";
    StandInFillTool tool;
    // Starts on the radial sub-tool, so the solid fill is asked for while another sub-tool is
    // current.
    tool.current = 2;
    ASSERT_TRUE(solid->performAction()) << "the fill tool is switched to its solid sub-tool";
    // There is no " all" at the end, because the recording has no "useAllLayer" key and the fill
    // then samples one layer.
    EXPECT_EQ(tool.calls, (Calls{"fill 12,34 tolerance 37 colour 1.000000 0.000000"}));
    qoDictionary* again = solid->properties();
    EXPECT_EQ(again->numberValueForKey(L"tolerance")->intValue(), 37);
    again->release();
}

TEST(FillActions, AGradientsStopsAndToleranceSurviveARecording)
{
    qoDictionary* stops = new qoDictionary();
    // Each stop is stored under its index as text, with red, green, blue and alpha first and the
    // position last.
    stops->setValueForKey(L"0", numbers({1, 0, 0, 1, 0.0}));
    stops->setValueForKey(L"1", numbers({0, 0, 0.99995, 1, 1.0}));
    qoDictionary* d = new qoDictionary();
    d->setValueForKey(L"colors", stops);
    d->setValueForKey(L"tolerance", new qoNumberValue(37));
    auto linear = recorded<TpLinearFillAction>("LinearFillAction", d);
    const ColorSequence& keys = linear->colours();
    ASSERT_EQ(keys.m_keys.size(), 2u);
    EXPECT_EQ(keys.m_keys[0].color, PaintColor(1, 0, 0, 1));
    EXPECT_EQ(keys.m_keys[1].color, PaintColor(0, 0, 1, 1));
    EXPECT_EQ(keys.m_keys[1].position, 1.0f);

    // Written and read again: the same stops and tolerance.
    qoDictionary* written = linear->properties();
    // Written by the linear action and read by the radial one, which shows that both share one
    // format. The helper releases the written dictionary.
    auto again = recorded<TpRadialFillAction>("RadialFillAction", written);
    EXPECT_EQ(again->colours().m_keys, keys.m_keys);
    EXPECT_EQ(again->tolerance(), 37);

    // A stop between the ends is added.
    qoDictionary* middle = new qoDictionary();
    middle->setValueForKey(L"0", numbers({0, 1, 0, 1, 0.5}));
    qoDictionary* d2 = new qoDictionary();
    d2->setValueForKey(L"colors", middle);
    // One recorded stop gives three: the stop at 0.5 and the two ends, which the recording does
    // not supply.
    EXPECT_EQ(recorded<TpLinearFillAction>("LinearFillAction", d2)->colours().m_keys.size(), 3u);
}

TEST(FillActions, AGradientsStepsDriveTheGradientSubTool)
{
    StandInFillTool tool;
    ManualActionClock clock;
    StandInMessagePump pump;
    // The event of kind 9 is none of the named kinds used here. It leaves no entry in the expected
    // calls, so an unknown step is skipped without ending the gesture.
    const qo::vector<qoActionEvent*> events = {
        new TpSimpleFloatEvent(TpSimpleFloatEvent::kBegin, 0, 0), new TpSimpleFloatEvent(TpSimpleFloatEvent::kDown, 10, 20),
        new TpSimpleFloatEvent(TpSimpleFloatEvent::kDrag, 30, 40), new TpSimpleFloatEvent(TpSimpleFloatEvent::kUp, 50, 60),
        new TpSimpleFloatEvent(9, 1, 1), new TpSimpleFloatEvent(TpSimpleFloatEvent::kFinish, 0, 0),
    };
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    qoActionList list;
    // The list takes the action, and the action its events.
    list.addAction(qoActionFactory::instance()->createAction("RadialFillAction", nullptr, events));
    loadAsRecording(list);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    EXPECT_EQ(tool.calls, (Calls{"start 2", "down 10,20", "drag 30,40 gesture", "up 50,60 gesture", "finish",
                                 "use all layers"}));
    // The up must have closed the gesture, or it would leak into whatever is played next.
    EXPECT_FALSE(playback.gestureInProgress());
}

// Played back, an option action applies what it recorded; performed live,
// the fill tool's own value, which it then records.  Without the fill tool,
// or a reverse without a gradient sub-tool, it does nothing and fails.
TEST(FillActions, OptionActionsApplyTheRecordedValueInAReplayAndTheToolsOwnLive)
{
    ManualActionClock clock;
    StandInMessagePump pump;
    const auto recordedAs = [](const char* name) {
        qoDictionary* d = new qoDictionary();
        d->setValueForKey(L"tolerance", new qoNumberValue(37));
        d->setValueForKey(L"useAllLayer", new qoNumberValue(0));
        return recorded<qoAction>(name, d);
    };
    const auto recordedTolerance = [&] { return recordedAs("ChangeFloodFillTolerance"); };
    const auto recordedSample = [&] { return recordedAs("ChangeFloodFillSampleOption"); };
    EXPECT_FALSE(recordedTolerance()->performAction()) << "no fill tool";
    StandInFillTool tool;

    // Live: the tool's values replace what the action was built with.
    TpFloodFillChangeToleranceAction live(200);
    ASSERT_TRUE(live.performAction());
    EXPECT_EQ(live.tolerance(), 12);
    TpFloodFillChangeSampleOptionAction liveSample(false);
    ASSERT_TRUE(liveSample.performAction());
    EXPECT_TRUE(liveSample.useAllLayers());

    // Replayed: tolerance 37 and one layer, as recorded, and 37 written back.
    qoActionList list;
    // The list takes ownership, so the unique_ptr has to let go or the action would be freed
    // twice.
    list.addAction(recordedTolerance().release());
    list.addAction(recordedSample().release());
    list.addAction(qoActionFactory::instance()->createAction("GradientFillReverseOption", nullptr, {}));
    // The linear sub-tool is made current so that the reverse action has a gradient to act on.
    tool.current = 1;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    loadAsRecording(list);
    qoPlaybackStats stats;
    // The live actions above also left their calls in the list; without this they would stand
    // before the replayed ones.
    tool.calls.clear();
    playback.playback(stats);
    EXPECT_EQ(tool.calls, (Calls{"tolerance 37", "sample one", "reverse"}));
    EXPECT_EQ(stats.numErrors(), 0);
    // Taken from an action that was never performed, so 37 can only come from what was read.
    qoDictionary* written = recordedTolerance()->properties();
    EXPECT_EQ(written->numberValueForKey(L"tolerance")->intValue(), 37);
    written->release();

    tool.current = 0;
    EXPECT_FALSE(TpGradientFillReverseAction().performAction()) << "the solid sub-tool has no stops to reverse";
}

} // namespace
