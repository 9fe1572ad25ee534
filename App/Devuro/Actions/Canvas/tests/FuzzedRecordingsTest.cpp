// Every canvas and layer action built from damaged recordings: keys missing,
// of the wrong kind, NaN, the ends of the int range, negative and huge sizes
// and unknown codes, performed on a real canvas.  Nothing may crash, no
// canvas may pass the engine's limits, and an action that answers false
// leaves no undo step behind.  The mutations come from a fixed seed.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "StackFingerprint.h"
#include "StandInLayerTools.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpCropCommand.h"
#include "TpCropEvent.h"
#include "TpSelectEvent.h"
#include "TpSimpleFloatEvent.h"
#include "TpStrokeEvents.h"
#include "TpTransformLayerEvent.h"
#include "TpWarpEvent.h"
// Names the library of the fill actions, made here by name.
#include "TpFloodFillAction.h"
// Name the libraries of the selection, crop, guide and warp actions, made
// here by name.
#include "TpSelectActions.h"
#include "TpSnapActions.h"
#include "TpTransformLayerAction.h"
#include "TpWarpAction.h"
#include "UndoCanvas.h"
#include "ilVQMemoryImg.h"
#include "qoAction.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoAlertMessage.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoStringValue.h"
#include "qoUndoManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Hands a new array to the caller, holding one number value per element in the order given. That
// order matters to the readers of colours and stops.
qoArray* numbers(std::initializer_list<double> values)
{
    qoArray* array = new qoArray();
    for (double value : values)
        array->addValue(new qoNumberValue(value));
    return array;
}

// A recording of each action as the program writes it, before damage.
struct Recorded
{
    // The name under which the factory makes the action. It need not be unique in the table:
    // LayersEditorOperation stands there three times, with different operations.
    const char* name;
    // Each key comes with a function that makes its value, not with the value itself. The table is
    // built once and used in every round, while each dictionary needs values of its own that it
    // can hold and let go.
    std::vector<std::pair<const wchar_t*, std::function<qoValue*()>>> keys;
};

// The number is captured by copy, so the function stays usable for as long as the table lives.
std::function<qoValue*()> number(double value)
{
    return [value] { return new qoNumberValue(value); };
}

// Captures the pointer, not the characters, so the text must outlive the table. String literals
// and kTitle do; a temporary's buffer would not.
std::function<qoValue*()> text(const wchar_t* value)
{
    return [value] { return new qoStringValue(qoString::IString(value)); };
}

// A text as the stand-in text dialog writes it.
const wchar_t* const kTitle = L"{\\rtf1{\\fs72\\cf1,0,0,1 5469746c65}}";

// A gradient's stops: red at 0, green at 0.4 (with a fifth, ignored
// channel), and a stop of only a position.
qoValue* stops()
{
    // The keys are the stops' numbers written as text. In each array the position comes last,
    // after the channels, so the third stop has a position and no colour at all.
    qoDictionary* colours = new qoDictionary();
    colours->setValueForKey(L"0", numbers({1, 0, 0, 1, 0.0}));
    colours->setValueForKey(L"1", numbers({0, 1, 0, 1, 7, 0.4}));
    colours->setValueForKey(L"2", numbers({1.0}));
    return colours;
}

const std::vector<Recorded>& recordings()
{
    // The order matters: a round performs the entries from top to bottom on one canvas, so each
    // action meets the size, layers and selection that the earlier ones left. A new entry also
    // shifts the random draws of everything after it.
    static const std::vector<Recorded> all = {
        {"CanvasSize", {{L"width", number(80)}, {L"height", number(60)}, {L"anchorX", number(0)},
                        {L"anchorY", number(1)}}},
        {"GrowCanvas", {{L"dy", number(10)}}},
        {"ImageSize", {{L"width", number(96)}, {L"height", number(72)}, {L"resolution", number(72)},
                       {L"resolutionUnit", text(L"pixels/inch")}}},
        {"ImageColor", {{L"type", number(2)}, {L"parm1", number(0.1)}, {L"parm2", number(-0.2)},
                        {L"parm3", number(0.3)}, {L"parm4", number(1)}}},
        {"FlipCanvas", {{L"flipVertical", number(1)}, {L"flipLayerOnly", number(0)}}},
        {"RotateCanvas", {{L"rotateRight", number(1)}}},
        {"LayerTransparency", {{L"transparency", number(0.5)}, {L"oldTransparency", [] { return numbers({1}); }},
                               {L"layerIndex", [] { return numbers({1}); }}}},
        {"ChangeLayer", {{L"layerIndex", number(1)}, {L"oldLayerIndex", number(1)}, {L"makeCurrent", number(1)}}},
        {"ChangeBackground", {{L"newState", number(1)}, {L"newColor", number(0xff00ff00u)}, {L"oldState", number(1)},
                              {L"oldColor", number(0xffffffffu)}}},
        {"RenameLayer", {{L"layerText", text(L"Sky")}, {L"layerIndex", number(1)}, {L"layerImage", [] {
                             // Built inside the function, so each recording gets an image of its
                             // own.
                             return new qoImageValue(new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved));
                         }}}},
        {"LayersEditorOperation", {{L"operation", number(590)}, {L"layerIndex", [] { return numbers({1}); }},
                                   {L"LayerStackHandle", number(-2)}}},
        {"LayersEditorOperation", {{L"operation", number(602)}, {L"layerIndex", [] { return numbers({1}); }},
                                   {L"LayerStackHandle", number(-2)}, {L"textRtf", text(kTitle)}}},
        {"EditTextLayer", {{L"oldText", text(kTitle)}, {L"newText", text(kTitle)}}},
        {"LayersEditorOperation", {{L"operation", number(621)}, {L"layerIndex", [] { return numbers({2}); }},
                                   {L"LayerStackHandle", number(-2)}}},
        {"Copy", {{L"copyShallow", number(1)}}},
        {"Cut", {}},
        {"Clear", {}},
        {"TransformLayer", {{L"puckOffsetX", number(0)}, {L"puckOffsetY", number(0)}}},
        {"ReorderLayers", {{L"sourceLayerCount", number(1)}, {L"layer1", number(1)},
                           {L"destinationLayerIndex", number(1)}, {L"movingLayerStatus", number(0)}}},
        {"TpSelectLayer", {{L"ShiftSelectLayerIndex", number(1)}}},
        {"TpToggleSelectLayer", {{L"LayerIndex", number(1)}, {L"LayerStackHandle", number(-2)}}},
        {"AddImage", {{L"filePath", text(L"/nonexistent/picture.png")}}},
        {"SolidFillAction", {{L"seedX", number(10)}, {L"seedY", number(10)}, {L"tolerance", number(37)},
                             {L"fillColor", [] { return numbers({1, 0, 0, 1}); }}}},
        {"FloodFill", {}},
        {"ChangeFloodFillSampleOption", {{L"useAllLayer", number(1)}}},
        {"ChangeFloodFillTolerance", {{L"tolerance", number(37)}}},
        {"GradientFillReverseOption", {}},
        {"SnapSwitch", {{L"snap", number(0)}}},
        {"Symmetry", {{L"ActionType", number(0x80 | 0x2 | 0x8 | 0x200)}, {L"XSymmetry", number(1)},
                      {L"RadialSymmetry", number(1)}, {L"RadialSections", number(6)}, {L"CenterX", number(10)}}},
        {"LinearFillAction", {{L"useAllLayer", number(0)}, {L"tolerance", number(1)}, {L"colors", stops}}},
        {"RadialFillAction", {{L"useAllLayer", number(1)}, {L"tolerance", number(200)}, {L"colors", stops}}},
    };
    return all;
}

// Values at the edges of what an action can read: the two ends of the 32-bit int range, 2 to the
// 32nd, which no longer fits it, fractions on either side of zero, NaN and infinity. 30000 and
// 30001 lie at and just past the height where growing stops. Operation codes such as 590 are
// included so that a damaged code can still reach a real operation.
const double kNumbers[] = {
    0, 1, -1, 2, 3, 4, 15, 16, 17, 64, 100, 590, 595, 615, 713, 737, 738, 748, 999, 8193, 30000, 30001,
    2147483647.0, -2147483648.0, 4294967296.0, 1e30, -1e30, 0.5, -0.5, 0.99995,
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
};

// Makes a value without regard to the key it will stand under, so a number may be replaced by a
// text, an array, a dictionary or an image. The caller gets a new object.
qoValue* randomValue(std::mt19937& random)
{
    switch (random() % 6) {
    // The right kind and a valid unit for resolutionUnit, the wrong kind for keys that expect a
    // number.
    case 0: return new qoStringValue(qoString::IString(L"pixels/inch"));
    case 1: return new qoStringValue(qoString::IString(L"\xfffd not a value"));
    case 2: {
        qoArray* array = new qoArray();
        // Between none and three elements, so empty arrays turn up, and none is long enough for a
        // colour of four channels.
        const int n = int(random() % 4);
        for (int i = 0; i < n; ++i)
            array->addValue(new qoNumberValue(kNumbers[random() % std::size(kNumbers)]));
        return array;
    }
    case 3: return new qoDictionary();
    // Half of these image values hold no image, so an action must cope with a null inside a value
    // of the right kind.
    case 4: return new qoImageValue(random() % 2 ? new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved)
                                                 : nullptr);
    default: return new qoNumberValue(kNumbers[random() % std::size(kNumbers)]);
    }
}

// The recording with up to three keys left out or given another value.
qoDictionary* damaged(const Recorded& recorded, std::mt19937& random)
{
    qoDictionary* d = new qoDictionary();
    // The whole recording is written first and damaged afterwards, so the keys that are not hit
    // keep sensible values and the action gets past its first checks more often.
    for (const auto& key : recorded.keys)
        d->setValueForKey(key.first, key.second());
    // None to three damages; with none the recording is performed as written. Recordings without
    // keys, such as Cut, get zero, which also keeps the remainder by keys.size() below from
    // dividing by zero.
    const int damages = recorded.keys.empty() ? 0 : int(random() % 4);
    for (int i = 0; i < damages; ++i) {
        // The same key may be drawn twice. The later damage then replaces the earlier one, so
        // fewer keys may differ than there were damages.
        const qoString::IString key(recorded.keys[random() % recorded.keys.size()].first);
        // A null value leaves the key out, which happens in about one of four damages.
        d->setValueForKey(key, random() % 4 == 0 ? nullptr : randomValue(random));
    }
    return d;
}

// Answers every alert (a file that does not open) with its first button.
struct QuietAlerts : qoAlertMessage::Presenter
{
    // Installs itself and keeps the presenter it displaces, which the destructor puts back. Such
    // objects must therefore end in the reverse order of their making, as locals do.
    QuietAlerts() : previous(qoAlertMessage::setPresenter(this)) {}
    ~QuietAlerts() override { qoAlertMessage::setPresenter(previous); }
    // Answers at once, so that an alert, such as the one for AddImage's file that does not exist,
    // cannot hold up the run waiting for a click.
    int present(const qoAlertMessage::Alert&) override { return 0; }
    qoAlertMessage::Presenter* previous;
};

TEST(FuzzedRecordings, NeitherCrashNorPassTheLimitsNorLeaveStepsWhenRefused)
{
    QuietAlerts alerts;
    // The fixed seed makes the engine yield the same sequence in every run, so a failure can be
    // repeated. One generator serves all rounds, so each round gets different damage; a generator
    // made anew inside the loop would repeat the first round 40 times.
    std::mt19937 random(67);
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        // One canvas per round and not per action, so damage adds up: a canvas resized or a layer
        // removed by one recording is what the next one works on.
        UndoCanvas canvas(64, 48);
        // Declared after the canvas and so destroyed before it, which keeps the log it was given
        // alive for its whole life.
        StandInLayerTools texts(canvas.log);
        TpCropCommand::resizeCanvasImage(64, 48);
        canvas.stroke(20);
        // Drops the steps made while setting up, so the round starts with an empty undo history.
        canvas.manager().clearAllGroups();
        for (const Recorded& recorded : recordings()) {
            const char* name = recorded.name;
            qoDictionary* properties = damaged(recorded, random);
            std::unique_ptr<qoAction> action(qoActionFactory::instance()->createAction(name, properties, {}));
            // Gives up the test's own hold before the action is performed, so the action cannot
            // lean on its caller to keep the dictionary alive.
            properties->release();
            ASSERT_TRUE(action) << name;
            SCOPED_TRACE(std::string(name) + " in round " + std::to_string(round));
            // Counted right before performing, since earlier actions of the round may have left
            // steps of their own.
            const int steps = canvas.manager().getNumGroups(false);
            const bool done = action->performAction();
            // The step count is checked for refusals alone. An action that answers true may
            // rightly add no step, as a grow at the limit does.
            if (!done) {
                EXPECT_EQ(canvas.manager().getNumGroups(false), steps) << "refused, yet a step was made";
            }
            int x = 0, y = 0, w = 0, h = 0;
            // Read after every action, refused or not, because a refusal must not leave a canvas
            // of a bad size either.
            PaintCore.GetCanvasBounds(x, y, w, h, -2);
            EXPECT_TRUE(PaintCore.isValidSize(w, h)) << w << " x " << h;
            // The sizes start at 0, so these two checks also fail if the bounds were never filled
            // in.
            EXPECT_GE(w, 1);
            EXPECT_GE(h, 1);
        }
    }
}

// A recorded gesture of random steps: each of the kinds the actions' events
// come in (simple, selection, crop, warp and stroke steps), with any sub-type
// and any value.
qo::vector<qoActionEvent*> damagedSteps(std::mt19937& random)
{
    // The events are made here but not freed here: the caller hands them to an action, which takes
    // them over.
    qo::vector<qoActionEvent*> events;
    // From none to seven steps, so empty gestures occur, as do gestures that lack a beginning or
    // an end.
    const int n = int(random() % 8);
    for (int i = 0; i < n; ++i) {
        // Sub-types from -2 to 24. The remainder is made an int before 2 is taken away; in
        // unsigned arithmetic 0 - 2 would wrap to a huge number.
        const char type = char(int(random() % 27) - 2);
        // Narrowing to float rounds 2147483647 up to 2147483648, which no longer fits a 32-bit
        // int, so a plain conversion back in an action would overflow.
        const float x = float(kNumbers[random() % std::size(kNumbers)]);
        const float y = float(kNumbers[random() % std::size(kNumbers)]);
        switch (random() % 8) {
        case 0: events.append(new TpSimpleFloatEvent(type, x, y)); break;
        case 6: events.append(new TpCropEvent(type, x, y)); break;
        case 1: events.append(new TpSelectEvent(type, x, y)); break;
        case 2: events.append(new TpTransformLayerEvent(type, x, y)); break;
        case 3: {
            TpStrokeDownEvent* down = new TpStrokeDownEvent();
            down->m_x = x;
            down->m_y = y;
            down->m_pressure = uint16_t(random());
            events.append(down);
            break;
        }
        case 4: {
            TpStrokePointEvent* point = new TpStrokePointEvent();
            // The two coordinates are drawn from the whole 32-bit range, negative ones included,
            // unlike the other steps' values, which come from kNumbers.
            point->initFixed(int32_t(random()), int32_t(random()), uint16_t(random()), x, y, x, 0);
            events.append(point);
            break;
        }
        case 5: {
            TpStrokeUpEvent* up = new TpStrokeUpEvent();
            up->m_x = x;
            up->m_y = y;
            events.append(up);
            break;
        }
        // Takes the one remaining remainder, 7, so each of the eight kinds of step is equally
        // likely.
        default: events.append(new TpWarpEvent(type, x, y)); break;
        }
    }
    return events;
}

TEST(FuzzedRecordings, DamagedGesturesOfTheToolActionsReplayWithoutHarm)
{
    std::mt19937 random(67);
    ManualActionClock clock;
    StandInMessagePump pump;
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    for (int round = 0; round < 20; ++round) {
        UndoCanvas canvas(64, 48);
        TpCropCommand::resizeCanvasImage(64, 48);
        canvas.stroke(20);
        canvas.manager().clearAllGroups();
        // Taken after the stroke, so there are painted pixels whose loss or change the comparison
        // after the replay would notice.
        const StackFingerprint before = fingerprintOf(*PaintCore.GetLayerStack(-2));
        qoActionList list;
        for (const char* name : {"Select", "Lasso", "SelectNew", "Crop", "CropNew", "TpWarpAction",
                                 "TransformLayer", "LinearFillAction", "RadialFillAction", "SnapAction"}) {
            // The properties are null, so these actions run on their defaults and the random steps
            // are the one thing that varies. The kind of step is not matched to the action: a Crop
            // may be given stroke points.
            qoAction* action = qoActionFactory::instance()->createAction(name, nullptr, damagedSteps(random));
            ASSERT_TRUE(action) << name;
            // The list takes the action over, so it is not deleted here.
            list.addAction(action);
        }
        // All ten actions are replayed as one recording, so a gesture left open by one of them is
        // still open when the next begins.
        loadAsRecording(list);
        qoPlaybackStats stats;
        EXPECT_TRUE(playback.playback(stats)) << "round " << round;
        // A gesture cut short leaves its mark; the next round starts clean.
        playback.setGestureInProgress(false);
        // Without the tools, nothing is drawn, cut or kept.
        EXPECT_EQ(fingerprintOf(*PaintCore.GetLayerStack(-2)), before) << "round " << round;
        // The history was emptied at the start of the round, so zero means that none of the ten
        // gestures left an undo step.
        EXPECT_EQ(canvas.manager().getNumGroups(false), 0) << "round " << round;
    }
}

} // namespace
