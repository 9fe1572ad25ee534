// Action events: which codes the event factory makes and the hook for the
// kinds of other subsystems, each kind's properties written and read back,
// their description lines, and the layer-stack action that records pen steps
// in canvas coordinates and hands them back on the screen.

#include "PlaybackSupport.h"

#include <memory>

#include "FakeHost.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpCropEvent.h"
#include "TpEventFactory.h"
#include "TpPenEvent.h"
#include "TpSelectEvent.h"
#include "TpTransformLayerEvent.h"
#include "TpWarpEvent.h"
#include "qoDebugOutput.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

namespace {

// Takes ownership of the event the factory hands out, so a test need not delete it. A code without
// a creator gives an empty pointer.
std::unique_ptr<qoActionEvent> made(unsigned short code)
{
    return std::unique_ptr<qoActionEvent>(qoEventFactory::instance()->createEvent(code));
}

TEST(EventFactory, MakesItsOwnKindsWithDefaultFields)
{
    // Recording files store these codes as an event's typeid, so the numbers have to stay as they
    // are for saved recordings to load.
    const struct
    {
        unsigned short code;
        const char* name;
    } kinds[] = {{1, "Scroll"}, {3, "Select"}, {22, "SimpleFloat"}, {39, "Warp"}, {40, "Crop"},
                 {41, "TransformLayer"}};
    for (const auto& k : kinds) {
        const std::unique_ptr<qoActionEvent> event = made(k.code);
        ASSERT_NE(event, nullptr) << k.name;
        EXPECT_EQ(event->name(), k.code) << k.name;
        EXPECT_STREQ(event->stringName().asChar(), k.name);
        EXPECT_FALSE(event->isSkaterEvent()) << k.name;
    }
    // The names above do not prove the class, so the cast checks that code 22 gives a
    // TpSimpleFloatEvent, starting as type 0 with x at 0.
    const std::unique_ptr<qoActionEvent> twentyTwo = made(22);
    const auto* simple = dynamic_cast<TpSimpleFloatEvent*>(twentyTwo.get());
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->type(), 0);
    EXPECT_EQ(simple->x(), 0);

    // The brush tool's and the guide tools' codes make nothing until those register.
    for (const unsigned short code : {0, 2, 23, 43, 28, 29, 30, 31, 37, 38, 42, 65535})
        EXPECT_EQ(made(code), nullptr) << code;
}

// An event kind of another subsystem.
class StrokeDelta : public TpSimpleFloatEvent
{
public:
    // Has to equal the code the class is registered under, because an event is made again from the
    // number name() returned.
    unsigned short name() override { return 28; }
    qoString::CString stringName() const override { return "StrokeDelta"; }
    bool isSkaterEvent() override { return false; }
};

TEST(EventFactory, OtherSubsystemsAddTheirKindsButNotOverItsOwn)
{
    // The cast fixes the lambda's return type as TpActionEvent*; without it the lambda would
    // return StrokeDelta*.
    const TpEventFactory::Creator make = [] { return static_cast<TpActionEvent*>(new StrokeDelta); };
    // The test above expects code 28 to make nothing, so it has to run before this registration,
    // which nothing here takes back.
    EXPECT_TRUE(TpEventFactory::registerEventType(28, make));
    const std::unique_ptr<qoActionEvent> stroke = made(28);
    ASSERT_NE(dynamic_cast<StrokeDelta*>(stroke.get()), nullptr);

    // A refused registration must also leave the old creator in place: code 22 still makes
    // something other than a StrokeDelta. A null creator is refused even for a code that is free.
    EXPECT_FALSE(TpEventFactory::registerEventType(22, make)) << "its own kinds stay";
    EXPECT_EQ(dynamic_cast<StrokeDelta*>(made(22).get()), nullptr);
    EXPECT_FALSE(TpEventFactory::registerEventType(29, nullptr));
}

TEST(Events, SimpleFloatKindsKeepTheirFieldsAndHaveNoTime)
{
    // Where char is signed, char(200) is held as -56. The tests therefore compare through unsigned
    // char, and the stored property has to be 200 rather than -56.
    const struct
    {
        const char* name;
        std::function<TpSimpleFloatEvent*()> make;
    } kinds[] = {
        {"simple float", [] { return new TpSimpleFloatEvent(char(200), 1.5f, -2.25f); }},
        {"select", [] { return new TpSelectEvent(char(200), 1.5f, -2.25f); }},
        {"warp", [] { return new TpWarpEvent(char(200), 1.5f, -2.25f); }},
        {"crop", [] { return new TpCropEvent(char(200), 1.5f, -2.25f); }},
        {"transform layer", [] { return new TpTransformLayerEvent(char(200), 1.5f, -2.25f); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::unique_ptr<TpSimpleFloatEvent> event(k.make());
        // The stamp is set to 5 to show that these kinds drop it, not merely that it starts at 0.
        event->setTimeStamp(5.0);
        EXPECT_EQ(event->timeStamp(), 0) << "no time stamp";
        const qoValueOwner<qoDictionary> properties(event->properties());
        EXPECT_EQ(properties->numberValueForKey(L"type")->intValue(), 200) << "the kind byte as 0 to 255";
        // Making the copy from name() runs the same path as loading a file, so it also proves that
        // each kind reports a code the factory knows.
        const std::unique_ptr<qoActionEvent> back = made(event->name());
        back->setProperties(properties.get());
        const auto* read = static_cast<TpSimpleFloatEvent*>(back.get());
        EXPECT_EQ(static_cast<unsigned char>(read->type()), 200) << "read back unsigned";
        // 1.5 and -2.25 are exact in binary, so the floats can be compared for equality.
        EXPECT_EQ(read->x(), 1.5f);
        EXPECT_EQ(read->y(), -2.25f);
    }
}

TEST(Events, AKindOutsideAByteIsBroughtIntoIt)
{
    // The value is clamped, not wrapped: cutting 300 to a byte would give 44 and -1 would give
    // 255, where 255 and 0 are expected.
    for (const auto& c : {std::pair<int, int>{300, 255}, {-1, 0}, {7, 7}}) {
        qoValueOwner<qoDictionary> properties(new qoDictionary);
        properties->setValueForKey(L"type", new qoNumberValue(c.first));
        // Starts with fields unlike those in the dictionary, which holds the type alone, so x
        // shows whether an absent key overwrites anything.
        TpSimpleFloatEvent event(3, 9, 9);
        event.setProperties(properties.get());
        EXPECT_EQ(static_cast<unsigned char>(event.type()), c.second) << c.first;
        EXPECT_EQ(event.x(), 9) << "a missing key keeps the field";
    }
}

TEST(Events, AScrollEventKeepsItsFieldsAndTime)
{
    // Unlike the simple-float kinds, a scroll event carries its time stamp through the properties,
    // which is what lets a replay space scrolls out.
    TpScrollEvent event(1, 4, 0.75f);
    event.setTimeStamp(2.5);
    const qoValueOwner<qoDictionary> properties(event.properties());
    TpScrollEvent back;
    back.setProperties(properties.get());
    EXPECT_EQ(back.orientation(), 1);
    EXPECT_EQ(back.hitPart(), 4);
    EXPECT_EQ(back.position(), 0.75f);
    EXPECT_EQ(back.timeStamp(), 2.5);

    TpScrollEvent fromNothing;
    qoDictionary empty;
    fromNothing.setProperties(&empty);
    EXPECT_EQ(fromNothing.orientation(), 0);
    EXPECT_EQ(fromNothing.hitPart(), 0);
    EXPECT_EQ(fromNothing.position(), 0);
    EXPECT_EQ(fromNothing.timeStamp(), 0);
}

TEST(Events, DescribeThemselvesOnAnEnabledChannelOnly)
{
    TestFolder folder;
    const std::string path = folder.file("trace.txt");
    {
        // The inner scope ends the channel's life before the file is read back. The first describe
        // comes before setEnabled and must leave no line, so three lines are expected from four
        // calls.
        qoDebugTools::qoDebugOutput channel("actions", path.c_str());
        TpScrollEvent(1, 2, 0.5f).describe(channel);
        channel.setEnabled(true);
        TpScrollEvent(1, 2, 0.5f).describe(channel);
        TpSimpleFloatEvent(2, 1, 2).describe(channel);
        TpCropEvent(4, 3, 4).describe(channel);
    }
    const std::vector<unsigned char> bytes = readFileBytes(path);
    // A kind derived from TpSimpleFloatEvent names the base class in front of each inherited
    // field, and the type is printed as a number, not as a character.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "\tTpScrollEvent{int orientation = 1, int hitPart = 2, float position = 0.500000}\n"
              "\tTpSimpleFloatEvent{char type = 2, float x = 1.000000, float y = 2.000000}\n"
              "\tTpCropEvent(TpSimpleFloatEvent) {char TpSimpleFloatEvent::type = 4, float TpSimpleFloatEvent::x = "
              "3.000000, float TpSimpleFloatEvent::y = 4.000000}\n");
}

// The layer-stack action on a canvas shown at twice its size, moved by (10, 4).
class LayerStackAction : public PlaybackTest
{
protected:
    void SetUp() override
    {
        // The base set-up gives an empty recording and log first. The stack has to be added before
        // view(), which sets the transform of m_stack.
        PlaybackTest::SetUp();
        m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 48));
        view(10, 4);
    }
    // Takes the layer stack away again, so the next test starts without it.
    void TearDown() override { PaintCore.ResetForTests(); }

    void view(float offsetX, float offsetY)
    {
        LayerStackTransform t;
        t.m_scaleX = t.m_scaleY = 2;
        t.m_offsetX = offsetX;
        t.m_offsetY = offsetY;
        // The matrix is rebuilt from the scale and offsets just assigned, so this comes after them
        // and before the transform is handed over.
        t.RegenMatrix();
        PaintCore.SetLayerStackTransform(t, m_stack);
    }

    FakeHost m_host;
    // -1 until SetUp has added the stack.
    int m_stack = -1;
};

TEST_F(LayerStackAction, RecordsCanvasPointsAndHandsScreenPointsBack)
{
    TestPersistentAction action(false);
    // A pen at view point (15, 7) on a screen of scale 2 is at screen (30, 14),
    // canvas ((30 + 10) / 2, (14 + 4) / 2).
    const TpPenEvent pen(15, 7, 1, 0, 90, 0, 0, TpPenEvent::kInputStylus, 2);
    action.down(pen);
    action.drag(pen);
    action.up(pen);
    action.begin(30, 14); // already screen coordinates
    action.finish(30, 14);
    // Cutting at the bracket drops the type name and start time, leaving the steps alone to
    // compare.
    EXPECT_EQ(summary(&action).substr(summary(&action).find('[')), "[down drag up begin finish]");
    // All five events hold the same canvas point, (20, 9), although three came from view points
    // and two from screen points.
    for (qoActionEvent* event : action.events()) {
        EXPECT_FLOAT_EQ(static_cast<TpSimpleFloatEvent*>(event)->x(), 20);
        EXPECT_FLOAT_EQ(static_cast<TpSimpleFloatEvent*>(event)->y(), 9);
    }
    // Handing the points back undoes the mapping: 20 * 2 - 10 = 30 and 9 * 2 - 4 = 14.
    EXPECT_EQ(TestActionLog::entries(),
              (std::vector<std::string>{"down 30.0 14.0 @0.000", "drag 30.0 14.0 @0.000", "up 30.0 14.0 @0.000",
                                        "begin 30.0 14.0 @0.000", "finish 30.0 14.0 @0.000"}));

    // The replay follows the canvas: with the view moved, the same canvas
    // point is elsewhere on the screen.
    view(0, 0);
    TestActionLog::clear();
    manager().setGestureInProgress(true);
    action.performAction();
    // Entry 0 is the perform line, so the first step is entry 1. With offsets of 0 the canvas
    // point (20, 9) lands on (40, 18).
    EXPECT_EQ(TestActionLog::entries()[1], "down 40.0 18.0 @0.000");
}

TEST_F(LayerStackAction, KindsItDoesNotKnowAndOtherEventsAreIgnored)
{
    TestPersistentAction action(false);
    // The known steps are types 0 to 4, so 7 has no step to run and must log nothing.
    TpSimpleFloatEvent seven(7, 1, 1);
    action.executeEvent(&seven);
    TpPersistentLayerStackAction& base = action;
    TpScrollEvent scroll(0, 1, 0.5f);
    // The qualified name switches virtual dispatch off, so the base class's own handling of a
    // scroll is tested and not that of TestPersistentAction, which logs scrolls.
    base.TpPersistentLayerStackAction::executeEvent(&scroll);
    EXPECT_TRUE(TestActionLog::entries().empty());
}

} // namespace
