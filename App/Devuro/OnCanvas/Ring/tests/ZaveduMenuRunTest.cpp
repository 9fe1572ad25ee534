// A press on a menu button of the ring runs the real menu, driven by posted
// pointer events inside its loop, and runs what it returns.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "TpDevuroToolManager.h"
#include "ZaveduRig.h"
#include "qoCocoaMarkMenu.h"
#include "qoMarkItem.h"
#include "qoMarkMenu.h"
#include "qoMarkingMenu.h"

namespace {

// The pan, zoom and rotate tool, run over the active one while a key is held.
constexpr unsigned kPanZoomTool = 5;

// Shows a real window as the menus' host, since the posted mouse events need a widget to arrive
// at. The tool manager is reset at both ends, so a momentary tool started in one test is not
// carried into the next.
class ZaveduMenuRun : public ::testing::Test
{
protected:
    ZaveduMenuRun()
    {
        m_window.resize(800, 800);
        m_window.show();
        qoCocoaMarkMenu::setHostWindow(&m_window);
        TpDevuroToolManager::resetForTests();
        TpDevuroToolManager::instance();
    }
    ~ZaveduMenuRun() override
    {
        // The host pointer is cleared in the destructor body, while m_window still exists; members
        // are destroyed only after the body has run.
        qoCocoaMarkMenu::setHostWindow(nullptr);
        TpDevuroToolManager::resetForTests();
    }

    // A press on the button at (x, y) of the ring, with a flick of four steps
    // in the direction posted once the menu's loop runs (none: a release
    // where it opened).  `inside` runs in the loop before the flick.
    bool pressWithFlick(ZaveduRig& rig, int x, int y, QPoint direction, const std::function<void()>& inside = {})
    {
        const TpPenEvent event = rig.at(x, y);
        float sx = event.m_x, sy = event.m_y;
        rig.m_view.convertViewportToScreenCoord(sx, sy);
        // The pen event is in view coordinates, so it goes through the view's own conversion to
        // the screen and is rounded to whole pixels for QPoint.
        const QPoint centre(int(std::lround(sx)), int(std::lround(sy)));
        const auto post = [&](QEvent::Type type, const QPoint& offset) {
            // Offsets are in screen coordinates with y downward, so (0, -20) points north. The
            // event carries both the window's own position and the global one.
            const QPoint at = m_window.mapFromGlobal(centre + offset);
            QApplication::postEvent(&m_window, new QMouseEvent(type, at, at, centre + offset, Qt::LeftButton,
                                                               type == QEvent::MouseMove ? Qt::LeftButton
                                                                                         : Qt::NoButton,
                                                               Qt::NoModifier));
        };
        // A zero timer fires only once an event loop runs, here the menu's loop inside OnPenDown.
        // The lambda holds this function's locals by reference, so it has to run before the
        // function returns.
        QTimer::singleShot(0, &m_window, [&] {
            if (inside)
                inside();
            // For direction (0, -20) the moves land 20, 40, 60 and 80 pixels above the centre and
            // the release repeats the last point. For (0, 0) they all stay on the centre.
            for (int step = 1; step <= 4; ++step)
                post(QEvent::MouseMove, direction * step);
            post(QEvent::MouseButtonRelease, direction * 4);
        });
        const bool taken = rig.ring().OnPenDown(event);
        // The release inside the loop went to the window, so the ring is given its own pen up to
        // end the press it took.
        rig.ring().OnPenUp(event);
        return taken;
    }

    QWidget m_window;
};

TEST_F(ZaveduMenuRun, TheChosenCommandRunsWithTheNewSelectionTools)
{
    struct Case
    {
        const char* name;
        QPoint direction;
        // Command ids expected in the log, in order; empty when nothing is chosen.
        std::vector<int> run;
    };
    // Menu 3 holds 589 506 503 / 540 534 / 538 537 535.
    const Case cases[] = {
        {"north: 506 as the new selection tool's 688", QPoint(0, -20), {688}},
        {"north-east: 503 as 689", QPoint(14, -14), {689}},
        {"east: 534 as it is", QPoint(20, 0), {534}},
        {"released without choosing", QPoint(0, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZaveduRig rig;
        TpDevuroToolManager& tools = *TpDevuroToolManager::instance();
        // Started before the press, so that the check after it shows the press itself ended the
        // tool.
        tools.activateMomentaryTool(kPanZoomTool);
        ASSERT_TRUE(tools.hasMomentaryTool());
        EXPECT_TRUE(pressWithFlick(rig, 159, 56, c.direction));
        EXPECT_FALSE(tools.hasMomentaryTool()) << "the press ended the momentary tool";
        EXPECT_EQ(rig.takeRun(), c.run);
        EXPECT_EQ(rig.ring().rollOverId(), TpDevuroZavedu::sm_noButton);
        EXPECT_EQ(rig.ring().buttonOverlay(3, 0)->GetState(), TpZaveduOverlay::kNormal);
    }
}

TEST_F(ZaveduMenuRun, EdgeItemsAreHiddenWhileTheMenuIsOpen)
{
    struct Case
    {
        const char* name;
        bool left;
        unsigned int button;
        int x, y;
        std::vector<int> hidden;
    };
    const Case cases[] = {
        {"menu 5 of a right-handed ring", false, 5, 6, 141, {6, 8, 10}},
        {"menu 4", false, 4, 179, 18, {10, 12, 14}},
        {"menu 6 of a left-handed ring", true, 6, 245, 141, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZaveduRig rig(1, c.left);
        qoMarkMenu* menu = rig.m_menus->getMM(int(c.button))->markingMenu();
        const auto hiddenNow = [menu] {
            std::vector<int> hidden;
            // Steps over the even locations 0 to 14, so eight are looked at. One that holds no
            // item is skipped, not counted as hidden.
            for (int location = 0; location < 16; location += 2)
                if (qoMarkItem* item = menu->itemAtCompass(location); item && !item->isVisible())
                    hidden.push_back(location);
            return hidden;
        };
        std::vector<int> whileOpen;
        // The reading has to be taken inside the menu's loop, because the items are visible again
        // once the menu has closed. A zero direction closes it without a flick.
        pressWithFlick(rig, c.x, c.y, QPoint(0, 0), [&] { whileOpen = hiddenNow(); });
        EXPECT_EQ(whileOpen, c.hidden);
        EXPECT_EQ(hiddenNow(), std::vector<int>()) << "shown again after";
    }
}

} // namespace
