/*
 * Checks the dock proxy without a display: its starting state, which frame setter reports a
 * change, the flip of screen points, and the docked signal as the frame reaches and leaves an
 * edge. Small recorder structs are connected to the signals, and the expectations read what they
 * collected. A move is simulated by setting the frame silently and then calling onMoved by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpQDockableObject.h"
#include "qoUIDockAttribute.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIPanelWindow.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowPosDockAlg.h"

namespace {

using qoUI::DockAttribute;
using qoUI::Rectangle;

// The proxy on the test factory with the application's fake main window at
// (0, 0, 1000, 800), without a display.
class DockableObjectTest : public PaneFixture
{
protected:
    // Made anew for each test, as gtest builds a fresh fixture object every time.
    qo::Reference<TpQDockableObject> proxy{new TpQDockableObject(nullptr)};
};

struct FrameCount
{
    int sent = 0;
    void changed(qoUI::Window*) { ++sent; }
};

struct DockLog
{
    // Kept in order of arrival, so a dock can be told from the undock after it.
    std::vector<std::pair<DockAttribute*, bool>> docks;
    void docked(DockAttribute* dock, bool on) { docks.emplace_back(dock, on); }
};

TEST_F(DockableObjectTest, StartsAsAVisibleUnitFrameOnTheMainWindow)
{
    EXPECT_EQ(proxy->getFrame(), Rectangle(0, 0, 1, 1));
    EXPECT_TRUE(proxy->isVisible());
    EXPECT_EQ(proxy->parent(), factory->fakeMainWindow());
    EXPECT_EQ(proxy->parent(), main);
    ASSERT_EQ(proxy->posAlgs().count(), 1);
    EXPECT_NE(dynamic_cast<qoUI::WindowPosDockAlg*>(proxy->posAlgs().at(0)), nullptr);
    EXPECT_EQ(proxy->getDefaultDockPos(), 0);
    EXPECT_EQ(proxy->getDefaultDockKind(), 0);
    EXPECT_EQ(proxy->getDefaultDockTarget(), main);
    EXPECT_FALSE(proxy->isDocked());
    // Realized first, so the null below shows that realizing makes no platform window, not merely
    // that nobody had asked for one.
    proxy->realizeWindow();
    EXPECT_EQ(factory->windowImpl(proxy.get()), nullptr) << "no platform window";
}

TEST_F(DockableObjectTest, OnlySetFrameReportsTheChange)
{
    FrameCount count;
    qoRTB::SignalClient client;
    proxy->sigFrameChanged.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Window*, FrameCount>(&count, &FrameCount::changed), client);
    proxy->setFrameSilent(Rectangle(10, 20, 200, 300));
    EXPECT_EQ(count.sent, 0);
    EXPECT_EQ(proxy->getFrame(), Rectangle(10, 20, 200, 300));
    proxy->setFrame(Rectangle(30, 40, 200, 300));
    EXPECT_EQ(count.sent, 1);
    EXPECT_EQ(proxy->getFrame(), Rectangle(30, 40, 200, 300));
}

TEST_F(DockableObjectTest, ScreenPointsAreTruncatedAndFlipped)
{
    // Each row holds the height, the point and the expected point. Truncation comes before the
    // flip: 20.2 becomes 20 and 800 - 20 is 780, where flipping first would give 779. The row with
    // -3.5 expects -3, so truncation goes towards zero, not down to -4.
    const struct
    {
        double height, x, y, wantX, wantY;
    } cases[] = {
        {800, 10.7, 20.2, 10, 780},  {1080, 10.7, 20.2, 10, 1060}, {800, -3.5, 799.9, -3, 1},
        {1080, 0, 0, 0, 1080},       {800, 500, 800, 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", point " << c.x << ", " << c.y);
        qoLinear::Point2 point;
        point.x = c.x;
        point.y = c.y;
        // The point is converted in place, so each case fills a new one.
        TpQDockableObject::toScreenAtLeftUpper(point, c.height);
        EXPECT_EQ(point.x, c.wantX);
        EXPECT_EQ(point.y, c.wantY);
    }
}

TEST_F(DockableObjectTest, ADockRecordedAtTheEndOfAMoveComesBackOnce)
{
    qo::Reference<qoUI::PanelWindow> other(new qoUI::PanelWindow());
    // Only the main window's inner left and right edges are offered as targets, so the frames
    // below differ only in x.
    proxy->dockStyle()->addDockMainWnd(DockAttribute::kInside, DockAttribute::kRight | DockAttribute::kLeft);
    DockLog log;
    qoRTB::SignalClient client;
    proxy->sigDocked.addCallback(
        new qoRTB::Function2ArgsMember<DockAttribute*, bool, DockLog>(&log, &DockLog::docked), client);

    // This frame spans x 400 to 600 in a main window 1000 wide, 400 away from either side.
    proxy->setFrameSilent(Rectangle(400, 100, 200, 300));
    proxy->onMoved(proxy.get());
    EXPECT_TRUE(log.docks.empty()) << "nowhere near an edge";
    EXPECT_FALSE(proxy->isDocked());

    // With a width of 200, x 800 puts the frame's right side at 1000, exactly on the edge.
    proxy->setFrameSilent(Rectangle(800, 100, 200, 300)); // against the right edge
    proxy->onMoved(proxy.get());
    ASSERT_EQ(log.docks.size(), 1u);
    DockAttribute* recorded = proxy->dockToTargets()->findDockAttribute(main);
    ASSERT_NE(recorded, nullptr);
    // Compared by pointer: the signal must carry the very attribute stored for the main window,
    // not an equal copy.
    EXPECT_EQ(log.docks[0].first, recorded);
    EXPECT_TRUE(log.docks[0].second);
    EXPECT_TRUE(proxy->isDocked());
    EXPECT_EQ(proxy->getDockPos(main), 8);
    // The position is asked per target, so a window the proxy is not docked to gives 0 even while
    // it is docked elsewhere.
    EXPECT_EQ(proxy->getDockPos(other.get()), 0);

    proxy->setFrameSilent(Rectangle(400, 100, 200, 300));
    proxy->onMoved(proxy.get());
    // The log is not cleared between moves, so the undock is the second entry.
    ASSERT_EQ(log.docks.size(), 2u);
    EXPECT_FALSE(log.docks[1].second) << "undocked";
    EXPECT_FALSE(proxy->isDocked());
    EXPECT_EQ(proxy->getDockPos(main), 0);
}

} // namespace
