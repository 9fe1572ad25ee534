/*
 * Checks that a pane for developers appears with the tool bar only on request, and that its slider
 * and drop list do real work. Each case first sets or clears an environment variable, then shows
 * the bar, since it is the bar's showing that makes the pane. Input goes in as mouse events or
 * direct calls; results are read from the pane's frame, from captured standard output and from the
 * log of the fake ports.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ToolBarFixture.h"
#include "TpPaneDropList.h"
#include "TpTestPane.h"
#include "TpTestPaneController.h"
#include "qoUISlider.h"

namespace {

// The tool bar's fixture with the developer's variable set or not, and the
// test panes' controller gone again after each case.
class TestPaneTest : public ToolBarTest
{
protected:
    void TearDown() override
    {
        // The environment outlives a case, so the variable is cleared here. The test controller
        // goes before the base class takes down the pane manager and the toolkit.
        unsetenv(TpTestPaneController::kShowVariable);
        TpTestPaneController::resetInstance();
        ToolBarTest::TearDown();
    }
    static void ask(bool wanted)
    {
        if (wanted)
            setenv(TpTestPaneController::kShowVariable, "1", 1);
        else
            unsetenv(TpTestPaneController::kShowVariable);
    }
    // Null while the pane does not exist, which the first case relies on.
    TpTestPane* testPane()
    {
        return dynamic_cast<TpTestPane*>(TpPaneMgr::instance().existingPane(TpPaneMgr::kTestPane));
    }
    // The port calls of the selection tools since the last look.
    std::vector<std::string> selectionCalls()
    {
        // The log is not emptied here: a later look still finds earlier calls. Only entries that
        // begin with the prefix count, as rfind from position 0 can match nowhere else.
        std::vector<std::string> found;
        for (const std::string& call : calls())
            if (call.rfind("TpSelectNew::", 0) == 0)
                found.push_back(call);
        return found;
    }
};

TEST_F(TestPaneTest, OnlyTheDevelopersVariableMakesTheTestPaneShowWithTheToolBar)
{
    ask(false);
    shownBar();
    EXPECT_FALSE(TpTestPaneController::exists());
    EXPECT_EQ(testPane(), nullptr);

    // The variable takes effect at a showing, so the bar is hidden and shown once more after the
    // change.
    controller->hide();
    ask(true);
    shownBar();
    ASSERT_NE(testPane(), nullptr);
    EXPECT_TRUE(TpTestPaneController::instance()->isVisible());
    const qoUI::Rectangle f = testPane()->getFrame();
    EXPECT_EQ(f.x(), int((1000 - f.width()) / 2)) << "centred across the main window";
    // Half of the main window's height of 800.
    EXPECT_EQ(f.y(), 400) << "at its vertical middle";
    // Its close button hides it and leaves the tool bar alone.
    TpTestPaneController::instance()->onClose();
    EXPECT_FALSE(TpTestPaneController::instance()->isVisible());
    EXPECT_TRUE(controller->isVisible());
}

TEST_F(TestPaneTest, ADragOfTheSliderPrintsEachNewTick)
{
    ask(true);
    shownBar();
    TpTestPane& pane = *testPane();
    runUpdatePass(pane, nullptr, {});
    qoUI::Slider* slider = pane.horizontalSlider();
    qoUI::Rectangle r;
    TpPaneUtil::itemRegion(&pane, slider->mark(), r);
    const double y = r.y() + r.height() / 2;
    double x = r.x() + r.width() / 2;
    testing::internal::CaptureStdout();
    // One event carries the same spot three ways: on the pane, on the pane with y flipped, and on
    // the screen.
    auto send = [&](double at, int newButton, int buttons) {
        const qoUI::Rectangle f = pane.getFrame();
        qoUI::MouseEvent event(qoLinear::Point2(at, y), qoLinear::Point2(at, f.height() - y),
                               qoLinear::Point2(f.x() + at, f.y() + y), newButton, buttons, 1, 0);
        pane.onMouseEvent(event);
    };
    // A press, three moves of 10 points with the button held, then a release with no button left
    // down.
    send(x, qoUI::MouseEvent::kLeftButton, qoUI::MouseEvent::kLeftButton);
    for (int i = 0; i < 3; ++i)
        send(x += 10, 0, qoUI::MouseEvent::kLeftButton);
    send(x, qoUI::MouseEvent::kLeftButton, 0);
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();

    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = printed.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(printed.substr(from, end - from));
    // The press line and at least one tick. Three moves need not give three ticks, as a move may
    // stay within one.
    ASSERT_GE(lines.size(), 2u) << printed;
    EXPECT_EQ(lines[0], "you are pressing down the slider: ikz.testPane.h_slider");
    int last = -1;
    for (size_t i = 1; i < lines.size(); ++i) {
        int tick = 0;
        // Every line after the first must have this form, so the release may print nothing else.
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "the slider [ikz.testPane.h_slider] tick-position is %d", &tick), 1)
            << lines[i];
        EXPECT_NE(tick, last) << "one line per change";
        last = tick;
    }
    // The last line printed agrees with where the slider really stands.
    EXPECT_EQ(last, slider->tickPosition());
}

TEST_F(TestPaneTest, TheDropListSetsTheModeOfTheMaskSelectionToolAlone)
{
    ask(true);
    shownBar();
    TpPaneDropList& list = *testPane()->dropList();
    // Showing the pane must not itself set a mode, or the counts below would be off.
    ASSERT_TRUE(selectionCalls().empty());
    list.updateText(1);
    EXPECT_EQ(selectionCalls(), std::vector<std::string>{"TpSelectNew::setOperationMode(1)"}) << lines(calls());
    list.updateText(-1);
    // Still the one call from index 1, as the log keeps growing through the case.
    EXPECT_EQ(selectionCalls().size(), 1u) << "no choice, no call";
}

} // namespace
