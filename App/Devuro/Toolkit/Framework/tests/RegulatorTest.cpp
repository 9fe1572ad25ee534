/*
 * Drives a TpRegulator in a realized pane with hand-made pointer events and compares what it
 * reports with whole expected logs. The events go straight to the regulator's onMouseEvent; its
 * signals come back through RegulatorLog as lines of text, so one comparison checks values, flags
 * and order together. A click also leaves work on the factory's manual clock: factory->advance(0)
 * has to run before the edit field is open, and impl()->setEditing(false) then ends the typing.
 * Tests that click do both before they go on, so that no open field is carried into the next step.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TestEditBoxImpl.h"
#include "TpPanEditableTextItem.h"
#include "TpPane.h"
#include "TpRegulator.h"
#include "qoRTBFunction.h"
#include "qoUICursor.h"
#include "qoUIMouseEvent.h"
#include "qoUINumEditBox.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using Log = std::vector<std::string>;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

// Every report of the regulator, in order.
struct RegulatorLog
{
    // The flags print as 0 or 1 in the order commit, finished, started. "value 50 1 0 1" is thus
    // value 50 with commit and started set, and "value 50 0 1 0" the same value with finished set.
    void value(int v, bool commit, bool finished, bool started)
    {
        std::ostringstream out;
        out << "value " << v << ' ' << commit << ' ' << finished << ' ' << started;
        log.push_back(out.str());
    }
    void editing(bool on) { log.push_back(on ? "editing on" : "editing off"); }
    void pressed(MouseEvent&) { log.push_back("press"); }
    void released(MouseEvent&) { log.push_back("release"); }
    // The callbacks hold this object's plain address, so it must stay where it is while the
    // regulator can still signal.
    void listen(TpRegulator& r)
    {
        r.sigValueChanged.addCallback(
            new qoRTB::Function4ArgsMember<int, bool, bool, bool, RegulatorLog>(this, &RegulatorLog::value), client);
        r.sigEditing.addCallback(new qoRTB::FunctionArgMember<bool, RegulatorLog>(this, &RegulatorLog::editing),
                                 client);
        r.sigPress.addCallback(new qoRTB::FunctionArgMember<MouseEvent&, RegulatorLog>(this, &RegulatorLog::pressed),
                               client);
        r.sigRelease.addCallback(
            new qoRTB::FunctionArgMember<MouseEvent&, RegulatorLog>(this, &RegulatorLog::released), client);
    }
    Log log;
    qoRTB::SignalClient client;
};

// A pointer event of the regulator's parent's space (the pane's root).
MouseEvent event(double x, double y, int newButton, int buttons)
{
    // The first point is the local one, and setLocalPosEventValid is what marks it as usable. A
    // press has the left button as both the new and a held button, a drag has it as held alone,
    // and a release as new with none held.
    MouseEvent e(qoLinear::Point2(x, y), qoLinear::Point2(x, y), qoLinear::Point2(x, y), newButton, buttons, 1, 0);
    e.setLocalPosEventValid();
    return e;
}
MouseEvent press(double x, double y)
{
    return event(x, y, MouseEvent::kLeftButton, MouseEvent::kLeftButton);
}
MouseEvent drag(double x, double y)
{
    return event(x, y, 0, MouseEvent::kLeftButton);
}
MouseEvent release(double x, double y)
{
    return event(x, y, MouseEvent::kLeftButton, 0);
}

// A regulator at (10, 10) of a realized pane: it covers 10 to 34 both ways.
class RegulatorTest : public PaneFixture
{
protected:
    // The cursor images are given to the resource manager before any press can ask for one.
    // Listening comes last, so that nothing the set-up reports gets into a log.
    RegulatorTest()
    {
        resources.add("fill_dragCursor.png", solidImage(16, 16, {10, 20, 30, 255}));
        resources.add("fill_dragCursor@2x.png", solidImage(32, 32, {10, 20, 30, 255}));
        pane->rootLayout()->setSize(200, 150);
        pane->realizeWindow();
        pane->raiseWindow();
        regulator = new TpRegulator(box.get(), pane.get());
        regulator->setPos(10, 10);
        pane->rootLayout()->addItem(regulator.get());
        reports.listen(*regulator);
    }
    bool send(MouseEvent e) { return regulator->onMouseEvent(e); }
    // Null if the box has another kind of implementation; the tests use the result unchecked.
    TestEditBoxImpl* impl() { return dynamic_cast<TestEditBoxImpl*>(box->getToolkitImpl()); }

    // The order matters: the box and the regulator are built with the pane, and members are
    // destroyed in reverse, so the reports go first and the pane last, all before the base fixture
    // takes the toolkit down.
    qo::Reference<TpPane> pane{new TpPane()};
    qo::Reference<qoUI::EditBox> box{new qoUI::NumEditBox("edit", pane.get())};
    qo::Reference<TpRegulator> regulator;
    RegulatorLog reports;
};

// Outside the regulator a step of 30 points up or down is worth 10, so a drag from y 22 to 52
// takes 50 to 60 and one to -8 takes it to 40. Sideways distance adds nothing: the drag down also
// moves 18 points across. Each step is turned into whole values by itself, which is why 30 steps
// of one point leave 50 where it was.
TEST_F(RegulatorTest, PressesDragsAndReleasesReportAsTheTableSays)
{
    // Away sideways first, so that the moves up start outside the press's
    // neighbourhood.
    std::vector<MouseEvent> smallSteps{press(22, 22), drag(40, 22)};
    for (int y = 23; y <= 52; ++y)
        smallSteps.push_back(drag(40, y));
    smallSteps.push_back(release(40, 52));
    Log smallLog{"value 50 1 0 1", "press"};
    // 32 reports: one for the move sideways, 30 for y from 23 to 52, and one for the release,
    // which counts as a step.
    for (int i = 0; i < 32; ++i)
        smallLog.push_back("value 50 0 0 0");
    smallLog.push_back("release");
    smallLog.push_back("value 50 0 1 0");

    // A release outside is one more drag step, of no move, before the
    // release is reported.
    const struct {
        const char* name;
        int start;
        std::vector<MouseEvent> script;
        Log log;
        int value;
    } cases[] = {
        {"one move 30 up outside raises by 10",
         50,
         {press(22, 22), drag(22, 52), release(22, 52)},
         {"value 50 1 0 1", "press", "value 60 0 0 0", "value 60 0 0 0", "release", "value 60 0 1 0"},
         60},
        {"30 moves of 1 point change nothing", 50, smallSteps, smallLog, 50},
        {"moving down lowers it", 50, {press(22, 22), drag(40, -8), release(40, -8)},
         {"value 50 1 0 1", "press", "value 40 0 0 0", "value 40 0 0 0", "release", "value 40 0 1 0"}, 40},
        {"past the limit the limit is sent again",
         95,
         {press(22, 22), drag(22, 52), drag(22, 82), release(22, 82)},
         {"value 95 1 0 1", "press", "value 100 0 0 0", "value 100 0 0 0", "value 100 0 0 0", "release",
          "value 100 0 1 0"},
         100},
        {"moves inside change nothing",
         50,
         {press(22, 22), drag(30, 30), drag(12, 12), release(12, 12)},
         {"value 50 1 0 1", "press", "release", "value 50 0 1 0"},
         50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared after the start value is set, so a report caused by setting it, or by the end of
        // the last case's typing, is not compared.
        regulator->updateCurrentValue(c.start, false);
        reports.log.clear();
        // Copied, since the table is const and a handler may be given the event by reference.
        for (MouseEvent e : c.script)
            send(e);
        EXPECT_EQ(reports.log, c.log);
        EXPECT_EQ(regulator->getCurrentValue(), c.value);
        EXPECT_FALSE(regulator->isDragging());
        factory->advance(0);
        impl()->setEditing(false); // a click case may have begun typing
    }
}

// Typed text is read when editing ends, not as it changes: the log then holds one value, with
// commit and finished set, before "editing off". 250 and the thirty digits are held at the maximum
// of 100, and text without digits leaves the 70 that was there.
TEST_F(RegulatorTest, AClickInsideOpensTheFieldAndTypingReportsItsEnd)
{
    const struct {
        const char* name;
        const char* typed;
        int value;
    } cases[] = {
        {"a number", "35", 35},
        {"above the range", "250", 100},
        {"no digits", "abc", 70},
        {"thirty digits", "999999999999999999999999999999", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        regulator->updateCurrentValue(70, false);
        reports.log.clear();
        send(press(22, 22));
        // One point away from the press but still inside, so it counts as a click.
        send(release(23, 21));
        EXPECT_EQ(reports.log, (Log{"value 70 1 0 1", "press", "release", "value 70 0 1 0"}));
        EXPECT_EQ(regulator->itemRep()->state(), qoUI::WindowLayoutItemRep::kOver);
        factory->advance(0);
        ASSERT_TRUE(regulator->textItem()->isEditing());
        EXPECT_EQ(reports.log.back(), "editing on");
        EXPECT_EQ(static_cast<qoUI::NumEditBox*>(box.get())->lastValue(), 70);
        reports.log.clear();
        box->notifyTextChanged(wide(c.typed));
        impl()->setEditing(false);
        std::ostringstream end;
        end << "value " << c.value << " 1 1 0";
        EXPECT_EQ(reports.log, (Log{end.str(), "editing off"}));
        EXPECT_EQ(regulator->getCurrentValue(), c.value);
        EXPECT_EQ(regulator->itemRep()->state(), qoUI::WindowLayoutItemRep::kNormal);
    }
}

TEST_F(RegulatorTest, ADisabledRegulatorIsNotHitAndFadesItsText)
{
    EXPECT_EQ(pane->hit(qoLinear::Point2(22, 22)), regulator.get());
    regulator->setDisabled(true);
    EXPECT_NE(pane->hit(qoLinear::Point2(22, 22)), regulator.get());
    EXPECT_EQ(regulator->itemRep()->state(), qoUI::WindowLayoutItemRep::kDisabled);
    // Zeroed first, so that an alpha of 100 or 255 can only have come from toInts.
    int rgba[4] = {0, 0, 0, 0};
    regulator->textItem()->textRep()->color()->values().toInts(rgba, 1);
    EXPECT_EQ(rgba[3], 100);
    regulator->setDisabled(false);
    regulator->textItem()->textRep()->color()->values().toInts(rgba, 1);
    EXPECT_EQ(rgba[3], 255);
}

// Compares addresses, not contents: a second press at the same scale must hand over the very same
// cursor, and going back from scale 2 to 1 must bring back the first one. The image widths, 16 and
// 32, tell which density each was made from.
TEST_F(RegulatorTest, ThePaneIsHandedOneKeptCursorForEachDensity)
{
    auto cursorAfterPress = [&] {
        send(press(22, 22));
        send(release(22, 22));
        factory->advance(0);
        impl()->setEditing(false);
        return pane->cursor();
    };
    qoUI::Cursor* standard = cursorAfterPress();
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(std::string(standard->getCursorName().asUTF8(nullptr)), "CirlceRegulator");
    EXPECT_EQ(standard->getHotspot(), qoLinear::Tuple2(4, 4));
    EXPECT_EQ(standard->memImage()->width(), 16);
    EXPECT_EQ(cursorAfterPress(), standard) << "the same object again";

    pane->setScaleFactor(2);
    qoUI::Cursor* high = cursorAfterPress();
    ASSERT_NE(high, nullptr);
    EXPECT_NE(high, standard);
    EXPECT_EQ(high->memImage()->width(), 32);
    EXPECT_EQ(cursorAfterPress(), high);
    pane->setScaleFactor(1);
    EXPECT_EQ(cursorAfterPress(), standard);
}

// A regulator removed while its pane lives on: the pane still shows the
// cursor the regulator handed it.
TEST_F(RegulatorTest, ThePaneKeepsTheCursorOfARegulatorThatIsGone)
{
    send(press(22, 22));
    send(release(22, 22));
    factory->advance(0);
    impl()->setEditing(false);
    ASSERT_NE(pane->cursor(), nullptr);

    // Both the layout's hold on the regulator and the fixture's are given up, so the cursor read
    // below can't depend on either.
    ASSERT_TRUE(pane->rootLayout()->removeItem(regulator.get()));
    regulator = nullptr;
    EXPECT_TRUE(pane->onCursorUpdate());
    EXPECT_EQ(std::string(pane->cursor()->getCursorName().asUTF8(nullptr)), "CirlceRegulator");
}

} // namespace
