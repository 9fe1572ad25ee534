/*
 * Checks screen frames and pane placement against Qt's offscreen screen, at the scale given by the
 * run's environment. Expected sizes are derived from that scale, so the same tests hold at 1 and
 * at 2.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "PaneQtTestSupport.h"
#include "qoUICocoaUtil.h"

namespace {

using qoUI::Rectangle;

// Run as it is and with QT_SCALE_FACTOR=2: the offscreen screen of 800 x 600
// pixels is then 400 x 300 points, and panes are made at scale 2.
double scaleOfRun()
{
    const QByteArray set = qgetenv("QT_SCALE_FACTOR");
    return set.isEmpty() ? 1.0 : set.toDouble();
}

TEST(CocoaScreenTest, ThePrimaryScreenInBothSpaces)
{
    const double s = scaleOfRun();
    qo::vector<Rectangle> frames;
    qoUICocoaUtil::allScreenFrame(frames);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], Rectangle(0, 0, 800 / s, 600 / s));
    int w = 0, h = 0;
    qoUICocoaUtil::screenSize(w, h);
    EXPECT_EQ(QSize(w, h), QSize(int(800 / s), int(600 / s)));
}

TEST(CocoaScreenTest, APaneLandsWhereItsFrameSaysAtTheScreensScale)
{
    QtToolkit toolkit(QRect(20, 20, 300, 200));
    const double s = scaleOfRun();
    const Rectangle frame(30, 40, 100, 50);
    qo::Reference<TestPane> pane = toolkit.makePane(frame);
    pane->raiseWindow();
    CocoaPaneImpl* panel = panelOf(*pane);
    // The toolkit measures y up from the bottom, so the pane's top edge is at 40 + 50 = 90. Qt's y
    // is 600 - 90 = 510 at scale 1 and 300 - 90 = 210 at scale 2.
    EXPECT_EQ(panel->geometry(), QRect(30, int(600 / s) - 90, 100, 50));
    EXPECT_EQ(qoUICocoaUtil::fromQtRect(panel->geometry()), frame);
    EXPECT_EQ(pane->scaleFactor(), float(s)) << "without the override, the screen's";
    EXPECT_EQ(viewOf(*pane)->image()->width(), int(100 * s));
    qoLinear::Point2 top(0, 0);
    pane->toScreenAtLeftUpper(top);
    EXPECT_EQ(top.y, 600 / s);
}

} // namespace
