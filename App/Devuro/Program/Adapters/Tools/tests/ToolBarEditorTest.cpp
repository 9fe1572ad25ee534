// The "DisplayEditors" action of the tool bar (editor 3), the layer pane
// (editor 1) and the brush palette (editor 2) through the tools'
// view-action neighbours and the shell's panes and brush windows ports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BrushWindowsPort.h"
#include "PanesPort.h"
#include "TpBrushActions.h"
#include "TpServiceRegistry.h"
#include "TpToolsViewActionNeighbours.h"

namespace {

// A tool bar that is shown or not, and what was asked of it.
class ToolBarPanes : public PanesPort
{
public:
    bool isVisible(Pane pane) override { return pane == kToolPane && shown; }
    void show(Pane pane) override
    {
        calls.push_back("show " + std::to_string(pane));
        shown = shown || pane == kToolPane;
    }
    void hide(Pane pane) override
    {
        calls.push_back("hide " + std::to_string(pane));
        shown = shown && pane != kToolPane;
    }
    bool shown = true;
    std::vector<std::string> calls;
};

TEST(ToolBarEditor, TheDisplayEditorsActionOfTheToolBarTogglesIt)
{
    TpToolsViewActionNeighbours neighbours;
    TpViewActionNeighbours::install(&neighbours);
    ToolBarPanes& panes = TpServiceRegistry::theOne().install<PanesPort>(std::make_unique<ToolBarPanes>());
    TpDisplayEditorsAction close(3);
    EXPECT_TRUE(close.performAction());
    EXPECT_FALSE(panes.shown);
    EXPECT_FALSE(close.show());
    TpDisplayEditorsAction again(3);
    EXPECT_TRUE(again.performAction());
    EXPECT_TRUE(panes.shown);
    const std::vector<std::string> expected = {"hide 0", "show 0"};
    EXPECT_EQ(panes.calls, expected);
    // The layer pane (editor 1) is the panes' too; the other editors keep
    // their defaults: the panes' port hears nothing of them.
    TpDisplayEditorsAction layers(1);
    layers.performAction();
    const std::vector<std::string> withLayers = {"hide 0", "show 0", "show 1"};
    EXPECT_EQ(panes.calls, withLayers);
    TpDisplayEditorsAction brushes(2);
    brushes.performAction();
    EXPECT_EQ(panes.calls, withLayers);
    TpServiceRegistry::theOne().remove<PanesPort>();
    TpViewActionNeighbours::install(nullptr);
}

// A brush palette that is shown or not.
class BrushPaletteWindows : public BrushWindowsPort
{
public:
    bool isVisible(Window window) override { return window == kBrushPalette && shown; }
    void show(Window window) override
    {
        calls.push_back("show " + std::to_string(window));
        shown = shown || window == kBrushPalette;
    }
    void hide(Window window) override
    {
        calls.push_back("hide " + std::to_string(window));
        shown = shown && window != kBrushPalette;
    }
    bool shown = false;
    std::vector<std::string> calls;
};

TEST(ToolBarEditor, TheDisplayEditorsActionOfTheBrushPaletteTogglesIt)
{
    TpToolsViewActionNeighbours neighbours;
    TpViewActionNeighbours::install(&neighbours);
    BrushPaletteWindows& windows =
        TpServiceRegistry::theOne().install<BrushWindowsPort>(std::make_unique<BrushPaletteWindows>());
    ToolBarPanes& panes = TpServiceRegistry::theOne().install<PanesPort>(std::make_unique<ToolBarPanes>());
    TpDisplayEditorsAction open(2);
    EXPECT_TRUE(open.performAction());
    EXPECT_TRUE(windows.shown);
    TpDisplayEditorsAction close(2);
    EXPECT_TRUE(close.performAction());
    EXPECT_FALSE(windows.shown);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"show 1", "hide 1"}));
    EXPECT_TRUE(panes.calls.empty());
    TpServiceRegistry::theOne().remove<PanesPort>();
    TpServiceRegistry::theOne().remove<BrushWindowsPort>();
    TpViewActionNeighbours::install(nullptr);
}

} // namespace
