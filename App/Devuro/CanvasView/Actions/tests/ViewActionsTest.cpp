#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ManualActionClock.h"
#include "StandInCanvasNeighbours.h"
#include "StandInMessagePump.h"
#include "StandInViewActionNeighbours.h"
#include "TestFactory.h"
#include "TpActionTypes.h"
#include "TpBrushActions.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpScrollEvent.h"
#include "TpSimpleFloatEvent.h"
#include "TpViewActions.h"
#include "qoActionFactory.h"
#include "qoAlertMessage.h"
#include "qoActionList.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Log = std::vector<std::string>;

qoPlaybackManager& manager() { return *qoPlaybackManager::instance(); }

// A fresh playback manager on the manual clock, a headless controller of a
// 1000 × 1000 view on a stand-in document, and the scripted neighbours.
class ViewActions : public ::testing::Test
{
protected:
    // The controller is declared last, so the clock, pump, factory, neighbours and document exist
    // before it is built and outlive it on teardown. Moving its declaration up would change both.
    ViewActions() : controller(std::make_unique<TpHeadlessRazereVivaController>(1000, 1000))
    {
        // The manager is a shared instance, so playback, gesture flag, speed and duration left by
        // an earlier test are reset here.
        manager().stopPlayback();
        manager().setGestureInProgress(false);
        manager().startRecording();
        manager().stopRecording();
        manager().setPlaybackSpeed(1);
        manager().setDuration(0);
        controller->setDocument(&document, false, false);
        // Attaching the document may log calls of its own; clearing both logs lets a test see just
        // what its actions cause.
        canvas.m_log.clear();
        controller->m_log.clear();
    }

    // Plays the actions as a loaded recording does; the errors counted.
    int replay(const std::vector<qoAction*>& actions, float duration = 0)
    {
        qoActionList list;
        for (qoAction* a : actions)
            list.addAction(a);
        // The actions and the duration are set between the start and the stop of a load, as for a
        // recording read from a file. The duration must be in place before playback() starts.
        manager().startLoadFromFile();
        manager().setActions(list);
        manager().setDuration(duration);
        manager().stopLoadFromFile();
        qoPlaybackStats stats;
        manager().playback(stats);
        return stats.numErrors();
    }

    // Goes through the factory by name, so the tests also cover the registration and each type's
    // createInstance(). Null properties are allowed and reach the action type as such.
    static qoAction* make(const char* name, qoDictionary* properties, const qo::vector<qoActionEvent*>& events = {})
    {
        return qoActionFactory::instance()->createAction(name, properties, events);
    }

    ManualActionClock clock;
    StandInMessagePump pump;
    TestFactory factory;
    StandInCanvasNeighbours canvas;
    StandInViewActionNeighbours tools;
    StandInDocument document;
    std::unique_ptr<TpHeadlessRazereVivaController> controller;
};

// One complete gesture: begin, down, drag, up, finish. The events are new on each call, so two
// actions in one replay never share them. The zero coordinates of begin and finish are ignored by
// the pan-zoom action.
qo::vector<qoActionEvent*> panSteps()
{
    qo::vector<qoActionEvent*> events;
    events.push_back(new TpSimpleFloatEvent(TpSimpleFloatEvent::kBegin, 0, 0));
    events.push_back(new TpSimpleFloatEvent(TpSimpleFloatEvent::kDown, 10, 20));
    events.push_back(new TpSimpleFloatEvent(TpSimpleFloatEvent::kDrag, 15, 25));
    events.push_back(new TpSimpleFloatEvent(TpSimpleFloatEvent::kUp, 15, 25));
    events.push_back(new TpSimpleFloatEvent(TpSimpleFloatEvent::kFinish, 0, 0));
    return events;
}

TEST_F(ViewActions, PanZoomDrivesTheToolWithTheGestureAroundIt)
{
    qoValueOwner<qoDictionary> puck(new qoDictionary);
    puck->setValueForKey(L"puckOffsetX", new qoNumberValue(3));
    // A negative offset, so that a lost sign would show.
    puck->setValueForKey(L"puckOffsetY", new qoNumberValue(-4));
    qoAction* withPuck = make("PanZoom", puck.get(), panSteps());
    qoValueOwner<qoDictionary> none(new qoDictionary);
    qoAction* withoutPuck = make("PanZoom", none.get(), panSteps());
    // Both gestures run in one replay; the second must begin with 0 0, which shows that the first
    // action's offsets do not carry over.
    EXPECT_EQ(replay({withPuck, withoutPuck}), 0);
    // The down step logs gesture 0 because the action raises the flag after calling the tool; the
    // up step logs 1 because the flag falls after the call.
    const Log gesture = {"panZoomDown 10 20 gesture 0", "panZoomDrag 15 25 gesture 1", "panZoomUp 15 25 gesture 1",
                         "panZoomFinish"};
    Log expected = {"panZoomBegin 3 -4"};
    expected.insert(expected.end(), gesture.begin(), gesture.end());
    expected.push_back("panZoomBegin 0 0");
    expected.insert(expected.end(), gesture.begin(), gesture.end());
    EXPECT_EQ(tools.m_log, expected);
    EXPECT_FALSE(manager().gestureInProgress());

    TpPanZoomAction live(false);
    // An action that was never given properties still stores both keys, with the value 0.
    qoValueOwner<qoDictionary> recorded(live.properties());
    EXPECT_EQ(dynamic_cast<qoNumberValue*>(recorded->valueForKey(L"puckOffsetX"))->intValue(), 0);
    EXPECT_EQ(dynamic_cast<qoNumberValue*>(recorded->valueForKey(L"puckOffsetY"))->intValue(), 0);
}

TEST_F(ViewActions, ScrollReplaysEachStepAtItsTime)
{
    qo::vector<qoActionEvent*> events;
    // Time stamps count from the action's start. With a start time of 1 the steps are due at 1,
    // 1.25 and 2.5 seconds, inside the duration of 3 passed to replay().
    const double times[] = {0, 0.25, 1.5};
    for (double t : times) {
        auto* step = new TpScrollEvent(TpScrollBar::kVertical, TpScrollBar::kLineBack, 0);
        step->setTimeStamp(t);
        events.push_back(step);
    }
    qoAction* scroll = make("Scroll", nullptr, events);
    scroll->setStartTime(1);
    // Taken before the replay, because the logged times are absolute clock readings and just their
    // distance from this one is checked.
    const double start = clock.seconds();
    EXPECT_EQ(replay({scroll}, 3), 0);
    ASSERT_EQ(tools.m_log.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The line is parsed rather than compared as text, since its last number is a time that is
        // allowed to be off by up to 0.02.
        std::istringstream line(tools.m_log[i]);
        std::string name;
        double orientation, part, position, at;
        line >> name >> orientation >> part >> position >> at;
        EXPECT_EQ(name, "performScroll");
        EXPECT_EQ(orientation, 1);
        EXPECT_EQ(part, 1);
        EXPECT_NEAR(at - start, 1 + times[i], 0.02) << "step " << i;
    }
}

TEST_F(ViewActions, ActualSizeAndZoomToFitGiveTheControllersNumbers)
{
    controller->setCanvasSize(2000, 500);
    // The actual size comes second, so the transform checked next is its result and not that of
    // the fit.
    EXPECT_EQ(replay({make("ZoomToFit", nullptr), make("ActualSize", nullptr)}), 0);
    EXPECT_FLOAT_EQ(document.m_transform.m_scaleX, 1);
    EXPECT_FLOAT_EQ(document.m_transform.m_offsetX, 0) << "wider than the view: left edge at the left";
    // The canvas is 500 high in a view of 1000: (500 - 1000) / 2 = -250, which centres it
    // vertically.
    EXPECT_FLOAT_EQ(document.m_transform.m_offsetY, -250);
    EXPECT_EQ(replay({make("ZoomToFit", nullptr)}), 0);
    // The width decides: 1000 / 2000 is 0.5, and the expected 0.495 is 99 % of that, which leaves
    // a small margin.
    EXPECT_FLOAT_EQ(document.m_transform.m_scaleX, 0.495f);
    // At 0.495 the canvas is 990 wide, and (990 - 1000) / 2 = -5.
    EXPECT_FLOAT_EQ(document.m_transform.m_offsetX, -5);
    // The height becomes 247.5, and (247.5 - 1000) / 2 = -376.25; the offset is expected as the
    // whole number -376.
    EXPECT_FLOAT_EQ(document.m_transform.m_offsetY, -376);
}

// The cast is unchecked, so the argument must be a ChangeColor action.
PaintColor colourOf(qoAction* action) { return static_cast<TpChangeColorAction*>(action)->colour(); }

// Covers reading the "color" array, writing it back, and the effect of a fully transparent colour.
// The float comparison tolerates a few units in the last place, far less than 0.00005, so the
// first case passes only if the values really snap. Three numbers leave alpha at 1.
TEST_F(ViewActions, ChangeColorPropertiesAndEffect)
{
    const struct
    {
        const char* name;
        std::vector<double> numbers;
        PaintColor expected;
    } reads[] = {
        {"near 1 and near 0 snap", {0.99995, 0.00005, 0.5}, {1, 0, 0.5f, 1}},
        {"six numbers use the first four", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"none is opaque black", {}, {0, 0, 0, 1}},
    };
    for (const auto& c : reads) {
        qoValueOwner<qoDictionary> d(new qoDictionary);
        // The last case stores an empty array under the key, which differs from leaving the key
        // out.
        auto* array = new qoArray;
        for (double v : c.numbers)
            array->addValue(new qoNumberValue(v));
        d->setValueForKey(L"color", array);
        // Owned here, because this action is inspected and never handed to replay().
        std::unique_ptr<qoAction> action(make("ChangeColor", d.get()));
        const PaintColor got = colourOf(action.get());
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.name;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.name;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.name;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.name;
    }
    for (float alpha : {1.0f, 0.5f}) {
        TpChangeColorAction action(PaintColor(0.2f, 0.4f, 0.6f, alpha), nullptr);
        qoValueOwner<qoDictionary> stored(action.properties());
        auto* array = dynamic_cast<qoArray*>(stored->valueForKey(L"color"));
        ASSERT_NE(array, nullptr);
        // An opaque colour is stored as three numbers and any other alpha as a fourth, matching
        // the reader, which takes alpha as 1 when it is absent.
        EXPECT_EQ(array->count(), alpha == 1 ? 3 : 4) << "alpha " << alpha;
    }

    // Alpha 0 is what switches the controller to eraser mode. The brush and the paint colour are
    // set before the colour pad and the editors are notified.
    TpChangeColorAction eraser(PaintColor(0, 0, 0, 0), nullptr);
    EXPECT_TRUE(eraser.performAction());
    EXPECT_TRUE(controller->isEraserMode());
    EXPECT_EQ(tools.m_log, (Log{"setBrushColor 0 0 0 0", "setPaintColor 0 0 0 0", "setLastNonEraser",
                                "notifyColorChanged", "notifyColorEditors"}));
}

TEST_F(ViewActions, ChangeColorJitterWithoutKeysClearsTheJitter)
{
    // Starts from a jitter other than 0, so that the final check proves a reset and not just an
    // untouched default.
    controller->setInitialColorJitterH(40);
    qoValueOwner<qoDictionary> empty(new qoDictionary);
    EXPECT_EQ(replay({make("ChangeColorJitter", empty.get())}), 0);
    EXPECT_EQ(tools.m_log, (Log{"setBrushColorJitter 0 0 0", "notifyColorJittersChanged 0 0 0",
                                "setShowRandomSymbol 0"}));
    EXPECT_EQ(controller->initialColorJitterH(), 0);
}

TEST_F(ViewActions, ChangeBrushInCaptureModeFailsWithoutADialogDuringPlayback)
{
    tools.m_captureMode = 1;
    qoValueOwner<qoDictionary> d(new qoDictionary);
    d->setValueForKey(L"brushType", new qoNumberValue(12u));
    d->setValueForKey(L"flags", new qoNumberValue(1));
    // The failure shows up as one playback error instead of a message, so a replay is not held up
    // by a modal warning.
    EXPECT_EQ(replay({make("ChangeBrush", d.get())}), 1);
    EXPECT_TRUE(tools.m_log.empty()) << "no warning box, no brush change";

    TpChangeBrushAction live(12, 1);
    EXPECT_FALSE(live.performAction());
    EXPECT_EQ(tools.m_log, Log{"showCaptureWarning"}) << "a live change still warns";

    tools.m_log.clear();
    tools.m_captureMode = 0;
    // The same object is performed again once the capture is over, so the earlier failure leaves
    // nothing behind that blocks it. Flags of 1 have bit 0 set, hence the reportBrushEvent line.
    EXPECT_TRUE(live.performAction());
    EXPECT_EQ(tools.m_log, (Log{"setAndEnqueueBrush 12", "notifyBrushChanged 1", "resetPenPressureController",
                                "reportBrushEvent 12"}));
}

TEST_F(ViewActions, DisplayEditorsRecordsItsDecision)
{
    tools.m_visibleEditors = {1};
    // Both are built with just the editor number; whether to show or hide is settled when each is
    // performed. The first finds pane 1 visible and hides it, so the second finds it hidden and
    // shows it.
    TpDisplayEditorsAction first(1), second(1);
    EXPECT_TRUE(first.performAction());
    EXPECT_TRUE(second.performAction());
    EXPECT_FALSE(first.show());
    EXPECT_TRUE(second.show());
    EXPECT_EQ(tools.m_log, (Log{"hideEditor 1", "showEditor 1"}));

    // Replayed, each applies its recorded decision whatever the pane shows.
    const struct
    {
        const char* name;
        bool visibleBefore, show, visibleAfter;
    } cases[] = {
        {"a recorded hide hides a visible pane", true, false, false},
        {"a recorded hide leaves a hidden pane hidden", false, false, false},
        {"a recorded show shows a hidden pane", false, true, true},
    };
    for (const auto& c : cases) {
        // Each case sets its own starting visibility, since the previous replay has changed the
        // set.
        tools.m_visibleEditors.clear();
        if (c.visibleBefore)
            tools.m_visibleEditors.insert(1);
        qoValueOwner<qoDictionary> d(new qoDictionary);
        d->setValueForKey(L"whichEditor", new qoNumberValue(1));
        d->setValueForKey(L"show", new qoNumberValue(c.show));
        EXPECT_EQ(replay({make("DisplayEditors", d.get())}), 0) << c.name;
        EXPECT_EQ(tools.m_visibleEditors.count(1) > 0, c.visibleAfter) << c.name;
    }
    qoValueOwner<qoDictionary> outside(new qoDictionary);
    outside->setValueForKey(L"whichEditor", new qoNumberValue(6));
    // One error from two actions: the number outside 1 to 5 is accepted, and the action without
    // properties is the one that fails.
    EXPECT_EQ(replay({make("DisplayEditors", outside.get()), make("DisplayEditors", nullptr)}), 1)
        << "6 does nothing and succeeds; no editor fails";
}

TEST_F(ViewActions, NubAndBrushSwitches)
{
    canvas.m_flaggedTools = {13};
    TpNubAction nub(true, false, true);
    EXPECT_TRUE(nub.performAction());
    EXPECT_EQ(canvas.m_log,
              (Log{"setFullScreen 0", "zaveduSetHandedness 1", "zaveduSetNubMode 1", "updateSymmetry 1"}));
    // Looks at the last entry alone, so other controller calls before the redraw are permitted.
    EXPECT_EQ(controller->m_log.back(), "redrawAllNoDamage");

    TpLastBrushAction refresh(false), toggle(true);
    EXPECT_TRUE(refresh.performAction());
    // Refreshing notifies and resets the pressure controller but does not toggle the brush; a
    // toggleBrush line would fail the comparison.
    EXPECT_EQ(tools.m_log, (Log{"notifyBrushChanged 1", "resetPenPressureController"}));
    tools.m_hasBrushTool = false;
    EXPECT_FALSE(toggle.performAction()) << "no brush tool to toggle";
    TpFlipBrushAction flip(true), unflip(false);
    tools.m_log.clear();
    flip.performAction();
    unflip.performAction();
    EXPECT_EQ(tools.m_log, (Log{"doFlip", "doUnflip"}));
}

} // namespace

namespace {

// Counts the message boxes shown.
class CountingPresenter : public qoAlertMessage::Presenter
{
public:
    // Keeps the presenter it replaces and restores it on destruction, so nested instances must be
    // destroyed in reverse order.
    CountingPresenter() { m_previous = qoAlertMessage::setPresenter(this); }
    ~CountingPresenter() override { qoAlertMessage::setPresenter(m_previous); }
    // The comma expression counts the alert and then returns 0 as the answer, without opening a
    // box.
    int present(const qoAlertMessage::Alert&) override { return ++shown, 0; }
    int shown = 0;

private:
    qoAlertMessage::Presenter* m_previous;
};

// A recorded operation that runs into the canvas's empty-layer warning.
class WarningAction : public qoAction
{
public:
    bool performAction() override
    {
        // Dereferenced without a check, so a controller must be current while this runs; the
        // fixture's controller serves.
        TpRazereVivaController::currentRazereVivaController()->warnEmptyLayer();
        // Succeeds whatever the warning did, so the replay's error count stays 0 and the box count
        // alone tells the result.
        return true;
    }
    qoString::CString stringName() const override { return "WarningAction"; }
};

TEST_F(ViewActions, CanvasWarningsShowNoBoxDuringAReplay)
{
    // A local of the test, so the former presenter is back before the fixture is torn down.
    CountingPresenter boxes;
    EXPECT_EQ(replay({new WarningAction}), 0);
    EXPECT_EQ(boxes.shown, 0) << "a replay goes on unattended";
    // The same call outside playback, which shows that the replay was the reason for the silence
    // and not the canvas or the presenter.
    controller->warnEmptyLayer();
    EXPECT_EQ(boxes.shown, 1) << "live, the user is told";
}

} // namespace
