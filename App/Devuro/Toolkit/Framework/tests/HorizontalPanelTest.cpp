/*
 * Drives a small horizontal panel with synthetic mouse events and checks its layout, edge
 * resizing, mouse capture, docking captions and grip highlight. Each test takes a realized panel
 * from shownPanel, 136 x 30 with its corner at (300, 300), and feeds it events built by at or
 * onScreen. The width is the sum of two grips of 18 and a content of 100, and most expected
 * numbers follow from that. The control in the content records what reaches it, which shows where
 * an event was routed and in which coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpHorizontalPanel.h"
#include "TpPaneController.h"
#include "TpPanLayoutItem.h"
#include "qoUIDockAttribute.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using qoUI::Rectangle;
using qoUI::WindowLayoutItem;
using State = qoUI::WindowLayoutItemRep;
using Dock = qoUI::DockAttribute;

// An item that keeps the events it is given.
class RecordingItem : public TpPanLayoutItem
{
public:
    explicit RecordingItem(const char* name) : TpPanLayoutItem(name) {}
    bool onMouseEvent(MouseEvent& event) override
    {
        // A copy is kept, since the event belongs to the sender and is gone by the time the test
        // looks.
        events.push_back(event);
        return true;
    }
    std::vector<MouseEvent> events;
};

// A bar 30 high whose content holds one control of 100 x 30; its content
// may be 50 to 300 wide.
class TestPanel : public TpHorizontalPanel
{
public:
    int contentHeight() const override { return 30; }
    bool resizable() const override { return m_resizable; }
    void contentWidthRange(int& min, int& max) const override
    {
        min = 50;
        max = 300;
    }
    // Collects every report, so a test can tell one report at the end of a drag from one per step.
    void onContentResized(int width) override { resized.push_back(width); }
    void onInit() override
    {
        TpHorizontalPanel::onInit();
        control = new RecordingItem("control");
        control->setSize(100, 30);
        contentLayout()->addItem(control.get());
        setContentLayoutDirty();
    }

    bool m_resizable = false;
    qo::Reference<RecordingItem> control;
    std::vector<int> resized;
};

class PanelController : public TpPaneController
{
public:
    // Registers itself with the pane on construction. In the tests it is declared after the panel,
    // and so is destroyed before it.
    explicit PanelController(TpPane* pane) : m_pane(pane) { pane->setController(this); }
    TpPane* pane() override { return m_pane; }

private:
    TpPane* m_pane;
};

class HorizontalPanelTest : public PaneFixture
{
protected:
    qo::Reference<TestPanel> shownPanel(bool resizable)
    {
        qo::Reference<TestPanel> panel(new TestPanel());
        // Set before the window is realized, so the panel has its final answer from the start.
        panel->m_resizable = resizable;
        panel->realizeWindow();
        panel->raiseWindow();
        // Moves the panel to a known corner but keeps the size it worked out from its content.
        panel->setFrame(Rectangle(300, 300, panel->getFrame().width(), panel->getFrame().height()));
        return panel;
    }
    static MouseEvent at(const TpPane& pane, double x, double y, int newButton, int buttons)
    {
        const Rectangle f = pane.getFrame();
        // The same point three times: in the pane with y up, in the pane with y down, and on the
        // screen. The buttons are the one that changed and the ones held: 1, 1 is a left press, 0,
        // 1 a drag, 1, 0 the release and 0, 0 a plain move.
        return MouseEvent(qoLinear::Point2(x, y), qoLinear::Point2(x, f.height() - y),
                          qoLinear::Point2(f.x() + x, f.y() + y), newButton, buttons, 1, 0);
    }
    static MouseEvent onScreen(const TpPane& pane, double sx, double sy, int newButton, int buttons)
    {
        const Rectangle f = pane.getFrame();
        // Worked out from the frame as it is now. While a drag moves or narrows the panel, a fixed
        // screen point has a new local point at each step, so drags are sent through here and not
        // through at.
        return at(pane, sx - f.x(), sy - f.y(), newButton, buttons);
    }
    // Taken by value because onMouseEvent wants a reference it may change, to which the
    // temporaries of the tests could not bind.
    static bool send(TpPane& pane, MouseEvent event) { return pane.onMouseEvent(event); }
    static std::string imageOf(WindowLayoutItem* item)
    {
        auto* rep = TpPaneGenericItemRep::asMe(item->itemRep());
        return rep ? rep->imageName(State::kNormal).asUTF8(nullptr) : "";
    }
};

TEST_F(HorizontalPanelTest, GripsContentAndCloseButtonStandLeftToRight)
{
    qo::Reference<TestPanel> panel = shownPanel(false);
    EXPECT_EQ(panel->getFrame(), Rectangle(300, 300, 136, 30));
    EXPECT_EQ(panel->leftGrip()->getFrame(), Rectangle(0, 0, 18, 30));
    EXPECT_EQ(panel->contentLayout()->getFrame(), Rectangle(18, 0, 100, 30));
    EXPECT_EQ(panel->rightGrip()->getFrame(), Rectangle(118, 0, 18, 30));
    // Relative to the grip: 15 + 13 ends at 28 of 30, hence the 2 left above it.
    EXPECT_EQ(panel->closeButton()->getFrame(), Rectangle(3, 15, 13, 13)) << "in the right grip, 2 below its top";
    EXPECT_EQ(imageOf(panel->leftGrip()), "toolbar_handleL.png");
    EXPECT_EQ(imageOf(panel->contentLayout()), "tool_pane_background.png");
    EXPECT_TRUE(qoUI::GenericLayoutItemRep::asGenericLayoutItemRep(panel->contentLayout()->itemRep())->isTiledImage());
}

TEST_F(HorizontalPanelTest, ALeftEdgeDragNarrowsThePanelAndKeepsItsRightEdge)
{
    qo::Reference<TestPanel> panel = shownPanel(true);
    // Presses at 302 on the screen, with the panel's right edge at 436. That edge is what each
    // step below has to keep.
    EXPECT_TRUE(send(*panel, at(*panel, 2, 15, 1, 1)));
    EXPECT_TRUE(panel->isResizing());
    EXPECT_FALSE(panel->deferEnabled()) << "every drag arrives";

    const struct {
        double screenX;
        Rectangle frame;
        const char* name;
    } steps[] = {
        {322, Rectangle(320, 300, 116, 30), "20 to the right: 20 narrower"},
        {402, Rectangle(350, 300, 86, 30), "past the least content width: held at 50"},
        {250, Rectangle(248, 300, 188, 30), "back, and 52 to the left of the press"},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(send(*panel, onScreen(*panel, s.screenX, 315, 0, 1))) << s.name;
        EXPECT_EQ(panel->getFrame(), s.frame) << s.name;
        EXPECT_EQ(panel->rightGrip()->getFrame().x(), s.frame.width() - 18) << s.name;
    }
    send(*panel, onScreen(*panel, 250, 315, 1, 0));
    EXPECT_FALSE(panel->isResizing());
    // One report for the whole drag, with the content's width: 188 less two grips of 18.
    EXPECT_EQ(panel->resized, std::vector<int>{152});
    EXPECT_TRUE(panel->deferEnabled());

    // Now 2 inside the right edge of a panel 188 wide. The left edge has to stay at 248 while the
    // content stops at 300, which makes 336 with the grips.
    send(*panel, at(*panel, 186, 15, 1, 1));
    send(*panel, onScreen(*panel, 1000, 315, 0, 1));
    EXPECT_EQ(panel->getFrame(), Rectangle(248, 300, 336, 30)) << "the right edge, held at 300";
    send(*panel, onScreen(*panel, 1000, 315, 1, 0));
}

TEST_F(HorizontalPanelTest, APanelThatIsNotResizableNeverStartsAnEdgeDrag)
{
    qo::Reference<TestPanel> panel = shownPanel(false);
    send(*panel, at(*panel, 2, 15, 1, 1));
    EXPECT_FALSE(panel->isResizing());
    send(*panel, onScreen(*panel, 322, 315, 0, 1));
    // Only the width is compared, so the test says nothing about whether the grip moved the panel.
    EXPECT_EQ(panel->getFrame().width(), 136);
    EXPECT_EQ(panel->hoverItem(), panel->leftGrip()) << "the edge is the grip's";
}

TEST_F(HorizontalPanelTest, AddingAControlGrowsTheRealizedPanelAboutItsCentre)
{
    qo::Reference<TestPanel> panel = shownPanel(false);
    qo::Reference<WindowLayoutItem> more(new WindowLayoutItem("more"));
    more->setSize(40, 30);
    panel->contentLayout()->addItem(more.get());
    panel->setContentLayoutDirty();
    // The content grows from 100 to 140 and the panel from 136 to 176; the extra 40 is split
    // evenly, so x goes from 300 to 280. The frame is expected right after the call, without an
    // update pass.
    EXPECT_EQ(panel->getFrame(), Rectangle(280, 300, 176, 30));
    EXPECT_EQ(panel->rightGrip()->getFrame().x(), 158);
    EXPECT_EQ(more->getFrame().x(), 100) << "after the first control";
}

TEST_F(HorizontalPanelTest, WithAMouseCaptureEveryEventGoesToTheCaptureItem)
{
    qo::Reference<TestPanel> panel = shownPanel(true);
    PanelController controller(panel.get());
    panel->setMouseCapture(panel->control.get());
    const struct {
        const char* name;
        double x;
    } presses[] = {{"on the left grip", 10}, {"on the content", 60}, {"at the edge of a resizable panel", 1}};
    // The three places would otherwise mean a grip, the content and an edge drag. With the capture
    // each of them must deliver press, drag and release to the control and leave the frame alone.
    for (const auto& p : presses) {
        panel->control->events.clear();
        EXPECT_TRUE(send(*panel, at(*panel, p.x, 15, 1, 1))) << p.name;
        send(*panel, onScreen(*panel, 340 + p.x, 315, 0, 1));
        send(*panel, onScreen(*panel, 340 + p.x, 315, 1, 0));
        ASSERT_EQ(panel->control->events.size(), 3u) << p.name;
        const MouseEvent& press = panel->control->events[0];
        // The content starts 18 in from the left, so points left of it come out negative: a press
        // at 10 arrives as -8.
        EXPECT_EQ(press.getLocalXY(), qoLinear::Point2(p.x - 18, 15)) << p.name << ": in the content's space";
        EXPECT_TRUE(press.isLocalPosValid());
        EXPECT_EQ(panel->getFrame(), Rectangle(300, 300, 136, 30)) << p.name << ": nothing moved";
        EXPECT_FALSE(panel->isResizing());
    }
    panel->releaseMouseCapture();
    panel->control->events.clear();
    // At 60 the press is 42 into the content and so on the control, which gets it by the ordinary
    // route now.
    send(*panel, at(*panel, 60, 15, 1, 1));
    EXPECT_EQ(panel->control->events.size(), 1u) << "forwarded to the content";
}

TEST_F(HorizontalPanelTest, TheCaptionsFollowTheDockEdge)
{
    qo::Reference<TestPanel> panel = shownPanel(false);
    const struct {
        const char* name;
        Rectangle frame;
        const char* left;
        const char* right;
        const char* background;
        bool closeShown;
    } cases[] = {
        {"docked at the top", Rectangle(300, 748, 136, 30), "toolbar_handleL_top.png", "toolbar_handleR_top.png",
         "tool_pane_background_top.png", false},
        {"docked at the bottom", Rectangle(300, 0, 136, 30), "toolbar_handleL_bottom.png",
         "toolbar_handleR_bottom.png", "tool_pane_background_bottom.png", false},
        {"floating", Rectangle(300, 300, 136, 30), "toolbar_handleL.png", "toolbar_handleR.png",
         "tool_pane_background.png", true},
    };
    // One panel goes through all the cases, and floating comes last, so it also shows that the
    // plain images and the close button return after docking. 748 + 30 puts the top at 778, the
    // main window's inside top line.
    for (const auto& c : cases) {
        panel->setFrame(c.frame);
        EXPECT_EQ(imageOf(panel->leftGrip()), c.left) << c.name;
        EXPECT_EQ(imageOf(panel->rightGrip()), c.right) << c.name;
        EXPECT_EQ(imageOf(panel->contentLayout()), c.background) << c.name;
        EXPECT_EQ(panel->closeButton()->isVisible(), c.closeShown) << c.name;
    }
}

TEST_F(HorizontalPanelTest, AGripShowsOverWhileThePointerIsOnIt)
{
    qo::Reference<TestPanel> panel = shownPanel(false);
    send(*panel, at(*panel, 9, 15, 0, 0));
    EXPECT_EQ(panel->leftGrip()->itemRep()->state(), State::kOver);
    // The second move goes to the content, past the grip's 18, and must undo the highlight.
    send(*panel, at(*panel, 60, 15, 0, 0));
    EXPECT_EQ(panel->leftGrip()->itemRep()->state(), State::kNormal);
}

} // namespace
