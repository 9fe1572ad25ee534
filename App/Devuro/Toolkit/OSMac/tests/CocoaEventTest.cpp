/*
 * Checks how Qt mouse and wheel events become toolkit events, in their buttons, click counts,
 * modifiers, positions and wheel deltas. Most tests send events to the pane's view and read what
 * the test pane recorded; the others call the conversion directly, to cover buttons the view does
 * not pass on or a global position that disagrees with the panel. The fixture raises one pane at a
 * known frame, so expected coordinates follow from that frame and the 600 high screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "PaneQtTestSupport.h"
#include "qoUICocoaEventUtil.h"

namespace {

using qoUI::MouseEvent;

// A pane at a known frame: Qt's (200, 250, 100, 50) on the 800 x 600 screen.
const qoUI::Rectangle kPaneFrame(200, 300, 100, 50);

// The four numbers compared for an event, in the order the tables write them: new button, buttons
// held, click count, modifiers. Positions are left out and have tests of their own.
struct Converted
{
    int newButton, buttons, clickCount, modifiers;
    bool operator==(const Converted& o) const
    {
        return newButton == o.newButton && buttons == o.buttons && clickCount == o.clickCount &&
               modifiers == o.modifiers;
    }
};

// Lets a failed comparison print the numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Converted& c)
{
    return out << "(b " << c.newButton << ", m " << c.buttons << ", count " << c.clickCount << ", mods "
               << c.modifiers << ")";
}

Converted of(const MouseEvent& e)
{
    return {e.newButton(), e.getButtons(), e.getClickCount(), e.getModifiers()};
}

// Sends one event with the held buttons spelled out. As in Qt, held is the state after the event:
// a press includes its own button, a release does not, and a move names no button of its own.
void send(QWidget* view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
          Qt::KeyboardModifiers modifiers, QPoint at = QPoint(10, 20))
{
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(view, &event);
}

class CocoaEventTest : public testing::Test
{
protected:
    CocoaEventTest() : pane(toolkit.makePane(kPaneFrame))
    {
        pane->raiseWindow();
        // The view is borrowed from the pane and must not be used once the pane is gone.
        view = viewOf(*pane);
    }

    QtToolkit toolkit;
    qo::Reference<TestPane> pane;
    CocoaPaneView* view = nullptr;
};

// What each Qt event is as a toolkit event, and whether it reaches the pane:
// the pane's view takes left presses and releases, motion and left drags.
TEST_F(CocoaEventTest, PointerEventsAsTheToolkitSeesThem)
{
    using Script = std::function<void(QWidget*)>;
    // The left button is 1. Shift is 1, meta 2, alt 4 and control 8, so shift with control gives
    // 9. A release names its button but holds none, hence {1, 0, 1, 0}.
    struct Case
    {
        const char* name;
        Script script;
        std::vector<Converted> reaching;
    } cases[] = {
        {"a left press", [](QWidget* v) { QTest::mousePress(v, Qt::LeftButton, {}, QPoint(10, 20)); },
         {{1, 1, 1, 0}}},
        {"a left press and release",
         [](QWidget* v) {
             QTest::mousePress(v, Qt::LeftButton, {}, QPoint(10, 20));
             QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(10, 20));
         },
         {{1, 1, 1, 0}, {1, 0, 1, 0}}},
        {"a double click: press and release both count 2",
         [](QWidget* v) {
             // Qt sends the double click in place of the second press, so four events come out:
             // the double click counts as a press with count 2, and the release after it keeps
             // that count.
             QTest::mousePress(v, Qt::LeftButton, {}, QPoint(10, 20));
             QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(10, 20));
             QTest::mouseDClick(v, Qt::LeftButton, {}, QPoint(10, 20));
             QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(10, 20));
         },
         {{1, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 2, 0}, {1, 0, 2, 0}}},
        {"a shift and ctrl click",
         [](QWidget* v) { QTest::mousePress(v, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier); },
         {{1, 1, 1, 9}}},
        {"an alt click", [](QWidget* v) { QTest::mousePress(v, Qt::LeftButton, Qt::AltModifier); }, {{1, 1, 1, 4}}},
        {"a meta click", [](QWidget* v) { QTest::mousePress(v, Qt::LeftButton, Qt::MetaModifier); }, {{1, 1, 1, 2}}},
        {"a right press, drag and release never reach the pane",
         [](QWidget* v) {
             // Sent by hand, since the move must carry the right button as held. The expected list
             // is empty.
             send(v, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {});
             send(v, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {}, QPoint(12, 22));
             send(v, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {});
         },
         {}},
        {"a left drag holds the left button",
         [](QWidget* v) {
             QTest::mousePress(v, Qt::LeftButton, {}, QPoint(10, 20));
             // A drag has no new button but holds the left one, and it keeps the click count of
             // its press: {0, 1, 1, 0}.
             send(v, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {}, QPoint(30, 25));
             QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(30, 25));
         },
         {{1, 1, 1, 0}, {0, 1, 1, 0}, {1, 0, 1, 0}}},
    };
    for (const Case& c : cases) {
        // One pane serves all rows, so the events of the row before are dropped first.
        pane->mouseEvents.clear();
        c.script(view);
        // Waits for the expected number at most; with an empty list it returns at once. The whole
        // list is compared below, so an event too many that has arrived fails as well.
        runEventLoopUntil([&] { return pane->mouseEvents.size() >= c.reaching.size(); }, 2000);
        std::vector<Converted> reached;
        for (const MouseEvent& e : pane->mouseEvents)
            reached.push_back(of(e));
        EXPECT_EQ(reached, c.reaching) << c.name;
    }
}

// The conversion itself, for the buttons the pane's view does not take.
TEST_F(CocoaEventTest, OtherButtonsConvertByThePlatformRule)
{
    // Middle is 2 and right is 4 here. With left and right both held the result is 1 and not 5,
    // since the left button wins.
    struct Case
    {
        const char* name;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        Converted expected;
    } cases[] = {
        {"a right drag", QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {0, 4, 0, 0}},
        {"its release", QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {4, 0, 0, 0}},
        {"a middle press", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {2, 2, 0, 0}},
        {"a drag with left and right held is a left drag", QEvent::MouseMove, Qt::NoButton,
         Qt::LeftButton | Qt::RightButton, {0, 1, 0, 0}},
        {"motion", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // This constructor is given no global position, and Qt then takes the cursor's, so the
        // rows compare buttons and never positions.
        QMouseEvent event(c.type, QPointF(10, 20), c.button, c.held, {});
        EXPECT_EQ(of(qoUICocoaEventUtil::createMouseEvent(pane.get(), view, event, 0)), c.expected) << c.name;
    }
}

TEST_F(CocoaEventTest, OnePressInThreeSpaces)
{
    // The pane's bottom is at 300 and its height 50, so Qt's top is 600 - 300 - 50 = 250.
    ASSERT_EQ(panelOf(*pane)->geometry(), QRect(200, 250, 100, 50));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(10, 20));
    // Stops the test before the index below if the press did not arrive.
    ASSERT_EQ(pane->mouseEvents.size(), 1u);
    const MouseEvent& e = pane->mouseEvents[0];
    // The press is 20 below the top of a 50 high view, so 50 - 20 = 30 above its bottom. On the
    // screen that gives 200 + 10 = 210 and 300 + 30 = 330.
    EXPECT_EQ(e.getLocalXY(), qoLinear::Point2(10, 30)) << "y up from the pane's bottom";
    EXPECT_EQ(e.getWindowXY(), qoLinear::Point2(10, 20)) << "Qt's, from the top left";
    EXPECT_EQ(e.getScreenXY(), qoLinear::Point2(210, 330)) << "local plus the pane's origin";
}

// A drag read while the panel stood 40 points further left, as a panel moved
// by its own drag does: the screen position is where the pointer was, not
// where the panel now stands.
TEST_F(CocoaEventTest, AQueuedDragOfAMovedPanelKeepsItsScreenPosition)
{
    ASSERT_EQ(panelOf(*pane)->geometry(), QRect(200, 250, 100, 50));
    // The global position is given apart from the local one: 170 is 40 less than the 210 the
    // panel's present place would give. The expected y is 600 - 270 = 330.
    const QMouseEvent drag(QEvent::MouseMove, QPointF(10, 20), QPointF(10, 20), QPointF(170, 270), Qt::NoButton,
                           Qt::LeftButton, {});
    const MouseEvent e = qoUICocoaEventUtil::createMouseEvent(pane.get(), view, drag, 1);
    EXPECT_EQ(e.getLocalXY(), qoLinear::Point2(10, 30));
    EXPECT_EQ(e.getScreenXY(), qoLinear::Point2(170, 330));
}

TEST_F(CocoaEventTest, WheelsGiveTheDominantAxis)
{
    // An angle of 120 is one wheel step, so -240 gives -2 and -60 gives -0.5. For (120, 30) the
    // larger x wins and the y part is dropped, not added.
    struct Case
    {
        QPoint angle;
        double delta;
        bool vertical;
    } cases[] = {{{0, 120}, 1.0, true}, {{120, 30}, 1.0, false}, {{0, -240}, -2.0, true}, {{-60, 0}, -0.5, false}};
    for (const Case& c : cases) {
        pane->wheelEvents.clear();
        // The pixel delta is left empty, so the angle alone decides the result.
        QWheelEvent wheel(QPointF(10, 20), QPointF(view->mapToGlobal(QPoint(10, 20))), QPoint(), c.angle,
                          Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        ASSERT_EQ(pane->wheelEvents.size(), 1u);
        const qoUI::WheelEvent& w = pane->wheelEvents[0];
        EXPECT_DOUBLE_EQ(w.getDelta(), c.delta) << c.angle.x() << "," << c.angle.y();
        EXPECT_EQ(w.isVertical(), c.vertical) << c.angle.x() << "," << c.angle.y();
        EXPECT_EQ(w.getModifiers(), 1);
        EXPECT_EQ(w.getLocalXY(), qoLinear::Point2(10, 30));
    }
}

} // namespace
