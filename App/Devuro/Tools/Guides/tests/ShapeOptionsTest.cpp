// The shape entry's buttons and the steady-stroke slider in the tool options
// bar, through a bar that records what the tools put in it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuideRig.h"
#include "RecordingOptionsBar.h"
#include "ShapeRig.h"
#include "TpActionTypes.h"
#include "TpPolylineTool.h"
#include "TpShapeToolsEntry.h"
#include "TpSmoothTool.h"
#include "qoUserPreferenceTypes.h"

namespace {

const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Rig;

using RecordingBar = RecordingOptionsBar;

// Reads the active flag of a tool by its id. The ids used here are 15 plus the button's number:
// the line is 15, the rectangle 16, the oval 17 and the polyline 18.
bool active(unsigned id)
{
    return TpDevuroToolManager::instance()->getTool(id)->isActiveFlagSet();
}

TEST(ShapeOptions, TheEntryShowsAButtonPerShapeAndAClickTurnsThatShapeOn)
{
    Rig rig;
    RecordingBar bar;
    auto& entry =
        *dynamic_cast<TpShapeToolsEntry*>(TpDevuroToolManager::instance()->getTool(TpShapeToolsEntry::kToolId));
    // Chosen before init(), so the bar is filled with button 1 already marked " on" and tool 16 is
    // the one that starts.
    entry.setCurrentShapeTool(1);
    entry.init();
    EXPECT_EQ(bar.m_items, (std::vector<std::string>{"0 Line tool_line.png g0", "1 Rectangle tool_rectangle.png g0 on",
                                                     "2 Oval tool_oval.png g0", "3 Polyline tool_polyline.png g0"}));
    EXPECT_TRUE(bar.m_shown);
    EXPECT_TRUE(active(16));

    // A click is played by calling the delegate that the entry set on the bar in init().
    bar.m_delegate->onButtonClicked(2);
    EXPECT_EQ(entry.currentShapeTool(), 2);
    EXPECT_FALSE(active(16));
    EXPECT_TRUE(active(17));
    // Only 0 to 3 are shapes, so 5 falls back to 0 and tool 15 becomes active.
    bar.m_delegate->onButtonClicked(5);
    EXPECT_EQ(entry.currentShapeTool(), 0) << "an unknown button chooses the line";
    EXPECT_TRUE(active(15));

    // The current shape's button starts it afresh: a clicked polyline goes.
    bar.m_delegate->onButtonClicked(3);
    auto& polyline = *dynamic_cast<TpPolylineTool*>(TpDevuroToolManager::instance()->getTool(TpPolylineTool::kToolId));
    polyline.OnPenDown(ShapeRig::sample({100, 100}));
    // Pen down and up at the same point place one corner, which leaves the polyline pending;
    // without that the second click on its button would have nothing to drop.
    TpDevuroToolManager::instance()->sigPenUp.send(ShapeRig::pen({100, 100}));
    ASSERT_TRUE(polyline.isPending());
    bar.m_delegate->onButtonClicked(3);
    EXPECT_FALSE(polyline.isPending());
    EXPECT_TRUE(active(18));

    // Off and on keeps the shape.
    entry.exit();
    EXPECT_FALSE(active(18));
    EXPECT_FALSE(bar.m_shown);
    // After exit() the bar has no delegate, so a click may be played again only once init() has
    // run.
    EXPECT_EQ(bar.m_delegate, nullptr);
    entry.init();
    EXPECT_TRUE(active(18));
    EXPECT_EQ(bar.m_items.back(), "3 Polyline tool_polyline.png g0 on");
    entry.exit();
}

TEST(ShapeOptions, TheSteadyStrokeSliderShowsAndSetsTheTrailingDistance)
{
    Rig rig;
    RecordingBar bar;
    // Refers to the stored preference itself: writing to it changes what the tool reads at its
    // next init().
    float& smoothness = *qoUserPreferenceFloat::sCreate(L"Steady Stroke Smoothness", 0.2f);
    auto& smooth = *TpDevuroToolManager::instance()->getTool(TpSmoothTool::kToolId);
    // The slider shows the stored value times 200, held within 0 to 200: 0.555 gives 111, 1.5
    // would give 300 and stops at 200, and -0.3 would give -60 and stops at 0.
    const struct
    {
        float stored;
        int shown;
    } cases[] = {{0.2f, 40}, {0.555f, 111}, {1.5f, 200}, {-0.3f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        smoothness = c.stored;
        smooth.init();
        EXPECT_TRUE(smooth.isActiveFlagSet()) << "steady stroke on";
        // The same bar serves all four rounds, so a single item also shows that the previous
        // round's slider was cleared away.
        EXPECT_EQ(bar.m_items, (std::vector<std::string>{"0 Smooth"}));
        ASSERT_TRUE(bar.m_regulator);
        EXPECT_EQ(bar.m_regulator->m_range, "0..200");
        EXPECT_EQ(bar.m_regulator->m_value, c.shown);
        EXPECT_FALSE(bar.m_regulator->m_hud);
        smooth.exit();
        EXPECT_FALSE(smooth.isActiveFlagSet());
        EXPECT_EQ(bar.m_delegate, nullptr);
    }
    smooth.init();
    for (const int value : {0, 200, 57}) {
        // The way back divides by 200, so 57 is stored as 0.285. Regulator 0 is the smoothness
        // slider, and the call with id 1 further down must leave that 0.285 alone.
        bar.m_delegate->onRegulatorValueChanged(0, value);
        EXPECT_FLOAT_EQ(smoothness, value / 200.0f);
    }
    bar.m_delegate->onRegulatorValueChanged(1, 10);
    EXPECT_FLOAT_EQ(smoothness, 57 / 200.0f) << "another id changes nothing";
    smooth.exit();
    // The preference outlives this test, so it gets back the 0.2 it was created with.
    smoothness = 0.2f;
}

} // namespace
