// The tool bar pane and its controller over the shell's command manager:
// the bar's layout and drawing, what a click runs and shows, how the
// buttons follow the tools, docking and the stored place.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "ToolBarFixture.h"
#include "TpBrushActions.h"
#include "TpLayerPaneController.h"
#include "TpModelessDialogManager.h"
#include "TpViewActionNeighbours.h"
#include "TpToolPaneItemReps.h"
#include "qoUIDockAttribute.h"
#include "qoUIImageUtil.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowLayout.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoUIWindowPosDockAlg.h"

namespace {

using State = qoUI::WindowLayoutItemRep;
using qoUI::Rectangle;
using T = TpToolIds;

// A part of an entry is enough to match, so a mark need not spell out the whole call.
bool ran(const std::vector<std::string>& calls, const std::string& what)
{
    for (const std::string& call : calls)
        if (call.find(what) != std::string::npos)
            return true;
    return false;
}

// An item whose rep is not a generic one gives an empty string, so a comparison with a file name
// fails instead of reading through null.
std::string imageOf(qoUI::WindowLayoutItem* item)
{
    auto* rep = TpPaneGenericItemRep::asMe(item->itemRep());
    return rep ? rep->imageName(State::kNormal).asUTF8(nullptr) : "";
}

// Pins the bar's geometry in points. The width of 906 is two grips of 18, six separator columns of
// 5 and 21 buttons of 40: 36 + 30 + 840. A change to the item list, a margin or a grip shows up
// here first, and the other cases use the same 906 and 44.
TEST_F(ToolBarTest, TheBarLaysOutItsButtonsAndSeparatorsBetweenTheGrips)
{
    TpToolPane& bar = shownBar();
    EXPECT_EQ(bar.getFrame().width(), 906);
    EXPECT_EQ(bar.getFrame().height(), 44);
    EXPECT_EQ(frameOnBar(bar.leftGrip()), Rectangle(0, 0, 18, 44));
    // The right grip ends flush with the bar: 906 - 18 = 888.
    EXPECT_EQ(frameOnBar(bar.rightGrip()), Rectangle(888, 0, 18, 44));
    qoUI::WindowLayoutItem* undo = button(T::kUndo);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->name(), qoString::CString("ToolPane.tool_0"));
    EXPECT_EQ(frameOnBar(undo), Rectangle(18, 2, 40, 40));
    int l, t, r, b;
    undo->getMargin(l, t, r, b);
    // Left, top, right, bottom: the 2 points above and below leave 40 of the bar's 44 for the
    // button.
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({0, 2, 0, 2}));

    // Six separators, numbered after ten times the list's length.
    for (unsigned int number = 271; number <= 276; ++number) {
        qoUI::WindowLayoutItem* line = button(number);
        ASSERT_NE(line, nullptr) << number;
        EXPECT_EQ(line->name(), qoString::CString(("ToolPane.sep_" + std::to_string(number)).c_str()));
        EXPECT_EQ(line->getFrame().width(), 1);
        EXPECT_EQ(line->getFrame().height(), 42);
    }
    // The numbers end at 276, so there is no seventh separator.
    EXPECT_EQ(button(277), nullptr);
    // The first separator, between Redo and the canvas button.
    EXPECT_EQ(frameOnBar(button(271)), Rectangle(18 + 80 + 2, 1, 1, 42));

    // The window follows the bar: its frame is given the new width.
    const Rectangle before = bar.getFrame();
    // Builds the log entry expected from the window. Only the width varies: origin and height must
    // stay as they were, so the bar shrinks and grows at its right end.
    const auto frameCall = [&before](int width) {
        std::ostringstream call;
        call << "setFrameImpl " << before.x() << ' ' << before.y() << ' ' << width << ' ' << before.height();
        return call.str();
    };
    factory->takeCalls();
    bar.setVisibleToolIcon(T::kCrop, false);
    // One button less: 906 - 40 = 866, and the right grip moves along to 866 - 18 = 848.
    EXPECT_EQ(bar.getFrame().width(), 866);
    EXPECT_EQ(frameOnBar(bar.rightGrip()).x(), 848);
    std::vector<std::string> calls = factory->takeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), frameCall(866)), calls.end());
    bar.setVisibleToolIcon(T::kCrop, true);
    EXPECT_EQ(bar.getFrame().width(), 906);
    calls = factory->takeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), frameCall(906)), calls.end());
}

// Draws the bar at both scales and reads pixels back. Positions are in points and multiplied by
// the scale, so at scale 2 the line covers the pixel columns 200 and 201, with 198 and 202 lying
// outside it.
TEST_F(ToolBarTest, ASeparatorIsAOnePointLineInTheMiddleOfItsFivePoints)
{
    TpToolPane& bar = shownBar();
    const Rgba line{217, 219, 223, 255};
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        bar.setScaleFactor(scale);
        // The image is made in pixels, 1812 by 88 at scale 2, and is told its scale as well, so
        // that drawing in points fills it.
        qo::Reference<qoUI::Image> image =
            qoUIImageUtil::create(int(bar.getFrame().width() * scale), int(44 * scale));
        image->setScaleFactor(scale);
        runUpdatePass(bar, image.get(), {});
        const int s = int(scale);
        // The first separator's column holds x 98 to 103; its line is at 100.
        for (int y : {1, 20, 42})
            for (int dx = 0; dx < s; ++dx)
                EXPECT_EQ(pixelAt(image.get(), 100 * s + dx, y * s), line) << y;
        EXPECT_NE(pixelAt(image.get(), 99 * s, 20 * s), line);
        EXPECT_NE(pixelAt(image.get(), 101 * s, 20 * s), line);
        // Row 0 is the bar's lowest, as y grows upwards; the line's 42 points cover 1 to 42 of the
        // 44.
        EXPECT_NE(pixelAt(image.get(), 100 * s, 0), line) << "a point free below";
    }
}

// The cases run in order on one bar and build on each other: the second click on a button needs
// the pressed look its first click left. Moving or dropping a row changes what the next one starts
// from.
TEST_F(ToolBarTest, AClickRunsTheButtonsCommandAndGivesItItsLook)
{
    shownBar();
    struct Case
    {
        const char* name;
        unsigned int id;
        // Looks before and after the click. A tool's button toggles, the Layers button stays
        // normal although its command runs, and Steady Stroke keeps its pressed look when the
        // second click exits tool 24.
        State::EState before, after;
        const char* command; // a mark the command leaves in the fakes' log
    } cases[] = {
        {"a tool, not pressed", T::kZoomRotateMoveCanvas, State::kNormal, State::kPressed, "activateTool(5)"},
        {"the tool again", T::kZoomRotateMoveCanvas, State::kPressed, State::kNormal, "activateTool(0)"},
        {"Steady Stroke", T::kSteadyStroke, State::kNormal, State::kPressed, "tool 24 init()"},
        {"Steady Stroke again", T::kSteadyStroke, State::kPressed, State::kPressed, "tool 24 exit()"},
        {"Layers", T::kLayers, State::kNormal, State::kNormal, "TpDisplayEditorsAction(1)"},
        {"a guide", T::kRuler, State::kNormal, State::kPressed, "tool 11 init()"},
        {"Crop", T::kCrop, State::kNormal, State::kPressed, "activateTool(31)"},
        {"pressed Crop", T::kCrop, State::kPressed, State::kNormal, "activateTool(0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(look(c.id), c.before) << c.name;
        // Emptied for each case, so that a mark found afterwards comes from this click and not
        // from an earlier one.
        m_shell->log.clear();
        click(c.id);
        EXPECT_EQ(look(c.id), c.after) << c.name;
        EXPECT_TRUE(ran(calls(), c.command)) << c.name << "\n" << lines(calls());
        // The closing bracket belongs to the mark: without it, id 1 would also match an entry for
        // id 12.
        EXPECT_TRUE(ran(calls(), "toolEvent(" + std::to_string(c.id) + ")")) << c.name;
    }
}

// Calls the controller's report directly, with no click, as a hot key or a menu would cause it.
// Only the ruler is reported off again; the later buttons stay pressed, which gives the comparison
// below a mix of looks.
TEST_F(ToolBarTest, TheButtonsFollowTheToolsWhoeverActivatesThem)
{
    TpToolPane& bar = shownBar();
    struct Case
    {
        const char* name;
        int kind;
        bool active;
        unsigned int id;
        State::EState after;
    } cases[] = {
        {"the ruler on", 11, true, T::kRuler, State::kPressed},
        {"the ruler off", 11, false, T::kRuler, State::kNormal},
        {"quick transform", 32, true, T::kQuickTransform, State::kPressed},
        {"the crop tool", 31, true, T::kCrop, State::kPressed},
        {"the pan-zoom tool", 5, true, T::kZoomRotateMoveCanvas, State::kPressed},
    };
    for (const Case& c : cases) {
        controller->onToolChanged(c.kind, c.active);
        EXPECT_EQ(look(c.id), c.after) << c.name;
    }
    // The lasso and the brush have no button: nothing changes.
    std::vector<State::EState> before;
    // Items without a button are skipped. The loop after the reports visits the same items in the
    // same order, so the two lists compare one to one, and a button that came or went would alter
    // the length.
    for (int i = 0; i < TpToolItems::theOne().getItemCount(); ++i)
        if (qoUI::WindowLayoutItem* item = button(TpToolItems::theOne().getIdAt(i)))
            before.push_back(item->itemRep()->state());
    controller->onToolChanged(6, true);
    controller->onToolChanged(0, true);
    controller->onToolChanged(77, true);
    std::vector<State::EState> after;
    for (int i = 0; i < TpToolItems::theOne().getItemCount(); ++i)
        if (qoUI::WindowLayoutItem* item = button(TpToolItems::theOne().getIdAt(i)))
            after.push_back(item->itemRep()->state());
    EXPECT_EQ(after, before);
    EXPECT_EQ(TpToolPaneController::toolItemOfKind(29), int(T::kSelect));
    EXPECT_EQ(TpToolPaneController::toolItemOfKind(602), int(T::kAddTextLayer));
    // A kind can have an item without the bar having a button for it, so code that takes an id
    // from here must still expect findItem() to return null.
    EXPECT_EQ(TpToolPaneController::toolItemOfKind(6), int(T::kLassoSelect));
    (void)bar;
}

// Covers calls that must do nothing, then how hover, disabled and pressed looks yield to each
// other: disabled wins over hover, and so does pressed.
TEST_F(ToolBarTest, IdsWithoutAButtonAreIgnoredAndADisabledButtonTakesNoPointer)
{
    TpToolPane& bar = shownBar();
    for (unsigned int id : {6u, 11u, 12u, 13u, 14u, 15u, 28u}) {
        bar.updateToolIcon(id, true);
        bar.enableToolIcon(id, false);
        bar.setVisibleToolIcon(id, false);
        EXPECT_EQ(button(id), nullptr) << id;
    }
    // Hiding an item that has no button takes no room away, so the width is still the full 906.
    EXPECT_EQ(bar.getFrame().width(), 906);

    // Hovering a button shows it over; disabled meanwhile, it stays disabled.
    hover(T::kUndo);
    EXPECT_EQ(bar.hoverButton(), button(T::kUndo));
    EXPECT_EQ(look(T::kUndo), State::kOver);
    // Disabled while the pointer is still on it. Moving on to Redo ends the hover on Undo, and
    // that must not put back the normal look.
    bar.enableToolIcon(T::kUndo, false);
    hover(T::kRedo);
    EXPECT_EQ(look(T::kUndo), State::kDisabled);
    // A disabled button is neither hovered nor pressed, and runs nothing.
    m_shell->log.clear();
    // Sends a real press and release at the middle of the button, so it is the bar that has to
    // turn the disabled button down.
    click(T::kUndo);
    EXPECT_NE(bar.hoverButton(), button(T::kUndo));
    EXPECT_EQ(look(T::kUndo), State::kDisabled);
    EXPECT_FALSE(ran(calls(), "toolEvent(0)"));
    // Only items that can be disabled are.
    bar.enableToolIcon(T::kZoomRotateMoveCanvas, false);
    EXPECT_NE(look(T::kZoomRotateMoveCanvas), State::kDisabled);
    // Hovering a pressed button leaves its look and has no hover button.
    click(T::kZoomRotateMoveCanvas);
    hover(T::kZoomRotateMoveCanvas);
    EXPECT_EQ(look(T::kZoomRotateMoveCanvas), State::kPressed);
    // The hover button is only ever one that shows the hover look, so over a pressed button there
    // is none.
    EXPECT_EQ(bar.hoverButton(), nullptr);
}

// The bar starts docked at the top, so the first case is the bottom edge and each case changes the
// edge. Floating stands between the two, which shows that the plain images come back after a
// docked one.
TEST_F(ToolBarTest, DockedAtAnEdgeTheGripsAndBackgroundShowThatEdge)
{
    TpToolPane& bar = shownBar();
    struct Case
    {
        const char* name;
        int position; // 0 floating
        const char* left;
        const char* right;
        const char* background;
        bool closeButton;
    } cases[] = {
        {"the bottom edge", qoUI::DockAttribute::kBottom, "toolbar_handleL_bottom.png", "toolbar_handleR_bottom.png",
         "tool_pane_background_bottom.png", false},
        {"floating", 0, "toolbar_handleL.png", "toolbar_handleR.png", "tool_pane_background.png", true},
        {"the top edge", qoUI::DockAttribute::kTop, "toolbar_handleL_top.png", "toolbar_handleR_top.png",
         "tool_pane_background_top.png", false},
    };
    for (const Case& c : cases) {
        // Any earlier dock is dropped first, so each case has one dock at most; with position 0
        // nothing is docked again and the bar floats. The close button shows only then.
        bar.dockToTargets()->removeDockTarget(main);
        if (c.position) {
            qo::Reference<qoUI::WindowPosDockAlg> dock(new qoUI::WindowPosDockAlg());
            dock->forceDockTo(&bar, main, qoUI::DockAttribute::kInside, c.position);
        }
        EXPECT_EQ(imageOf(bar.leftGrip()), c.left) << c.name;
        EXPECT_EQ(imageOf(bar.rightGrip()), c.right) << c.name;
        EXPECT_EQ(imageOf(bar.middle()), c.background) << c.name;
        EXPECT_EQ(bar.closeButton()->isVisible(), c.closeButton) << c.name;
    }
}

// Showing the bar positions it too, yet only movePane() may write the preferences. Were the
// placing stored as well, a bar the user never moved would no longer count as never placed.
TEST_F(ToolBarTest, AUserMoveStoresThePlaceAndThePlacingDoesNot)
{
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    TpToolPane& bar = shownBar();
    int x = 0, y = 0;
    stored.getToolPalettePosition(x, y);
    EXPECT_EQ(x, TpModelessDialogManager::kDefaultPosition.x) << "placing stored nothing";
    EXPECT_EQ(stored.getToolPaletteDockPosition(), 1);

    bar.dockToTargets()->removeDockTarget(main);
    controller->movePane(-10.5, -100.75);
    stored.getToolPalettePosition(x, y);
    // The bar stood at (47, 734). The move gives 36.5 and 633.25, and the preferences hold whole
    // numbers, so 36 and 633 are stored.
    EXPECT_EQ(x, 36) << "47 - 10.5, truncated";
    EXPECT_EQ(y, 633);
    EXPECT_EQ(stored.getToolPaletteDockPosition(), 0);

    qo::Reference<qoUI::WindowPosDockAlg> dock(new qoUI::WindowPosDockAlg());
    dock->forceDockTo(&bar, main, qoUI::DockAttribute::kInside, qoUI::DockAttribute::kBottom);
    // A move by nothing still stores, which is how the new dock at the bottom reaches the
    // preferences as 2.
    controller->movePane(0, 0);
    EXPECT_EQ(stored.getToolPaletteDockPosition(), 2);
}

// The stored place is used only if it was ever set and lies on a screen; otherwise the bar is
// centred: (1000 - 906) / 2 = 47. The last case guards against replacing a good place.
TEST_F(ToolBarTest, ABarNeverPlacedOrPlacedOffEveryScreenIsCentredBelowTheMainWindowsTop)
{
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    TpToolPane& bar = shownBar();
    struct Case
    {
        const char* name;
        int x, y;
        qoLinear::Point2 expected;
    } cases[] = {
        {"never placed", TpModelessDialogManager::kDefaultPosition.x, TpModelessDialogManager::kDefaultPosition.y,
         qoLinear::Point2(47, 710)},
        {"off every screen", -5000, 300, qoLinear::Point2(47, 710)},
        {"on a screen", 100, 200, qoLinear::Point2(100, 200)},
    };
    for (const Case& c : cases) {
        stored.setToolPalettePosition(c.x, c.y);
        qoLinear::Point2 at;
        EXPECT_TRUE(bar.getDefaultPosition(at));
        EXPECT_EQ(at.x, c.expected.x) << c.name;
        EXPECT_EQ(at.y, c.expected.y) << c.name;
    }
}

// Types 1 and 2 must leave the bar alone, even with hidden stored. Types 8, 16 and 15 put it back
// at (47, 734), docked at position 1, and take its visibility from the preferences.
TEST_F(ToolBarTest, TheLayoutResetsPutTheBarBackShownOrHiddenAsStored)
{
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    TpToolPane& bar = shownBar();
    struct Case
    {
        unsigned int type;
        bool storedVisible;
        bool visible;
        bool placed;
    } cases[] = {
        {1, false, true, false}, {2, false, true, false}, {8, false, false, true},
        {16, true, true, true},  {15, true, true, true},
    };
    // A case can end with the bar hidden, as type 8 does, so each one begins by showing it and
    // moving it away.
    for (const Case& c : cases) {
        // Moved by the user, away from its dock.
        controller->show();
        bar.dockToTargets()->removeDockTarget(main);
        bar.setFrame(Rectangle(200, 300, 906, 44));
        // The preferences reset as the reset runs them, then the panels.
        const auto type = qoPersistentData::PrefResetType(c.type);
        // The order matters: the data reset may write the visibility itself, so the case's own
        // value is set after it and before the panels read it.
        stored.OnToResetData(type);
        stored.setToolPaletteVisible(c.storedVisible);
        controller->OnToUpdateUI(type);
        EXPECT_EQ(controller->isVisible(), c.visible) << c.type;
        // Compared as a truth value, so a type that should not place the bar fails if it does. For
        // type 8 the hidden bar is placed all the same.
        EXPECT_EQ(bar.getFrame() == Rectangle(47, 734, 906, 44), c.placed) << c.type;
        EXPECT_EQ(bar.getDockPos(main) == 1, c.placed) << c.type;
    }
}

// Showing the layer pane refreshes the add-text-layer button with the layers
// it shows.
TEST_F(ToolBarTest, ShowingTheLayerPaneRefreshesTheAddTextLayerButton)
{
    shownBar();
    ASSERT_NE(look(T::kAddTextLayer), State::kDisabled);
    // Changing the flag alone does not reach the button; the pane's show() passes it on. The
    // second show() finds the pane already visible and must refresh the button too.
    m_shell->panes.m_canAddTextLayer = false;
    TpLayerPaneController::instance()->show();
    EXPECT_EQ(look(T::kAddTextLayer), State::kDisabled);
    m_shell->panes.m_canAddTextLayer = true;
    TpLayerPaneController::instance()->show();
    EXPECT_NE(look(T::kAddTextLayer), State::kDisabled);
}

// The program's way from "DisplayEditors" to the bar (editor 3), stood in for.
class ToolBarEditor : public TpViewActionNeighbours
{
public:
    bool isEditorVisible(int which) override { return which == 3 && TpToolPaneController::instance()->isVisible(); }
    void showEditor(int which) override
    {
        if (which == 3)
            TpToolPaneController::instance()->show();
    }
    void hideEditor(int which) override
    {
        if (which == 3)
            TpToolPaneController::instance()->hide();
    }
};

// Hiding takes a detour: onClose() records an action, and the action reaches the bar through the
// installed neighbours. Without them the close button would have no way to hide this bar.
TEST_F(ToolBarTest, TheCloseButtonRecordsTheActionThatHidesTheBar)
{
    shownBar();
    ToolBarEditor editors;
    TpViewActionNeighbours::install(&editors);
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    controller->onClose();
    playback.stopRecording();
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(TpModelessDialogManager::theOne().getToolPaletteVisible());
    // Exactly one action, so neither the hiding nor its store in the preferences records another.
    ASSERT_EQ(playback.getActions().numItems(), 1);
    auto* recorded = dynamic_cast<TpDisplayEditorsAction*>(playback.getActions().at(0));
    ASSERT_NE(recorded, nullptr);
    EXPECT_FALSE(recorded->show()) << "it hid the bar";
    // Window > Toolbar shows it again, docked where it was.
    controller->show();
    EXPECT_TRUE(controller->isVisible());
    // The hiding did not lose the dock: a bar put at its floating default would stand at y 710,
    // not 734.
    EXPECT_EQ(controller->toolPane()->getFrame(), Rectangle(47, 734, 906, 44));
    TpViewActionNeighbours::install(nullptr);
}

// The call on the worker may only post; the buttons change when the posted call runs on the test's
// own thread.
TEST_F(ToolBarTest, AQueueChangeFromAnotherThreadReachesTheBarOnTheGuiThread)
{
    TpToolPane& bar = shownBar();
    // The buttons start enabled although there is no document, so their becoming disabled proves
    // that the update ran.
    EXPECT_NE(look(T::kUndo), State::kDisabled);
    std::thread worker([this] { controller->OnUndoQueueChanged(true); });
    // Joined before the look is read, so the two threads never touch the button at the same time.
    worker.join();
    EXPECT_NE(look(T::kUndo), State::kDisabled) << "nothing changed on the worker";
    // Runs what was posted and counts it: one queue change posts one call.
    EXPECT_EQ(factory->runPosted(), 1);
    // Without a document Undo and Redo are disabled.
    EXPECT_EQ(look(T::kUndo), State::kDisabled);
    EXPECT_EQ(look(T::kRedo), State::kDisabled);
    (void)bar;
}

} // namespace
