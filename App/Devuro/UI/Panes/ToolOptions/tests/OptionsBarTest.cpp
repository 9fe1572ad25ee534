/*
 * Checks the options bar from the outside: the tests fill it through the controller, act on it
 * with clicks, frame changes and resets, and compare button states, geometry, stored preferences
 * and the calls the delegate got. Several walk a table of cases on one bar, and a row may start
 * from the state the row before it left, so the order of rows matters. Frames have y growing
 * upwards, so "below" means a smaller y. Expected places are worked out from a main window of 1000
 * x 800 and a bar 44 high.
 */
#include <gtest/gtest.h>

#include "OptionsBarFixture.h"
#include "TpButton.h"
#include "TpEditBox.h"
#include "TpPanEditableTextItem.h"
#include "TpPaneItemColorRep.h"
#include "TpToggleButton.h"
#include "TpToolOptionNumberEditboxItem.h"
#include "TpToolOptionRegulatorItem.h"
#include "TpVerticalSlider.h"
#include "qoUIDockAttribute.h"
#include "qoUINumEditBox.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowPosDockAlg.h"

namespace {

using qoUI::Rectangle;
using Dock = qoUI::DockAttribute;

// Null when the id names no button or a plain one. The tests use the result unchecked, so pass
// only ids added as toggles.
TpToggleButton* toggle(TpToolOptionsPanel* bar, unsigned id)
{
    return dynamic_cast<TpToggleButton*>(bar->button(id));
}

TEST_F(OptionsBarTest, AGroupedToggleActsAsARadioButtonAndALoneOneFlips)
{
    // Buttons 1 to 3 share group 0, with 2 on at the start. Group 0 is a real group; the lone
    // button below gets -1 to stay out of any.
    for (unsigned id = 1; id <= 3; ++id)
        controller->addToggleButton(id, L"shape", L"select_oval.png", id == 2, 0, L"");
    controller->addToggleButton(4, L"lone", L"tool_symmetry.png", false, -1, L"");
    controller->show();

    // Each row holds the button clicked and the state of buttons 1 to 4 afterwards. The rows build
    // on each other: the second turns 1 on and 2 off, and the last two flip 4 on and off while 1
    // stays on.
    struct Step
    {
        unsigned clicked;
        bool on[4];
    } steps[] = {
        {2, {false, true, false, false}}, // the member that is on stays on
        {1, {true, false, false, false}},
        {4, {true, false, false, true}},
        {4, {true, false, false, false}},
    };
    for (const Step& s : steps) {
        // Emptied before each click, so the comparison demands exactly one call, even for a click
        // on the member that is already on.
        delegate.calls.clear();
        click(bar->button(s.clicked));
        EXPECT_EQ(delegate.calls, std::vector<std::string>{"clicked " + std::to_string(s.clicked)});
        for (unsigned id = 1; id <= 4; ++id)
            EXPECT_EQ(toggle(bar, id)->isToggled(), s.on[id - 1]) << "after " << s.clicked << ", button " << id;
    }

    // On, the lone toggle shows pressed.
    click(bar->button(4));
    // The steps left button 4 off, so the single click above turns it on.
    EXPECT_TRUE(bar->button(4)->isPressed());
}

TEST_F(OptionsBarTest, PressingAGroupedIdAlwaysPressesItAndReleasesItsMates)
{
    for (unsigned id = 6; id <= 8; ++id)
        controller->addToggleButton(id, L"mode", L"select_add.png", false, 2, L"bk_tool_selected.png");
    controller->addButton(11, L"Invert", L"select_invert.png");
    // The pressed states are for ids 6 to 8, in order. Asking to release 6 still presses it and
    // releases 7, since a group ignores the flag; the plain button 11 follows the flag and leaves
    // the group as it was. The state carries over from row to row, which is why 6 stays pressed to
    // the end.
    struct Case
    {
        unsigned id;
        bool flag;
        bool pressed[3];
        bool invert;
    } cases[] = {
        {7, true, {false, true, false}, false},
        {6, false, {true, false, false}, false},
        {11, true, {true, false, false}, true},
        {11, false, {true, false, false}, false},
        {99, true, {true, false, false}, false}, // names no button
    };
    for (const Case& c : cases) {
        controller->setButtonPressed(c.id, c.flag);
        for (unsigned id = 6; id <= 8; ++id)
            EXPECT_EQ(bar->button(id)->isPressed(), c.pressed[id - 6]) << c.id << " " << c.flag;
        EXPECT_EQ(bar->button(11)->isPressed(), c.invert) << c.id << " " << c.flag;
    }
    // The loop ended with 6 on. Naming 8 moves the group over to it without any click.
    controller->updateToggleButtonGroupState(8);
    EXPECT_TRUE(toggle(bar, 8)->isToggled());
    EXPECT_FALSE(toggle(bar, 6)->isToggled());
}

TEST_F(OptionsBarTest, AnEmptyBarNeverShowsAndASeparatorAloneIsContent)
{
    controller->show();
    EXPECT_FALSE(controller->isVisible());
    controller->addSeperator();
    EXPECT_TRUE(bar->hasContent());
    controller->show();
    EXPECT_TRUE(controller->isVisible());
}

TEST_F(OptionsBarTest, AResetTellsTheDelegateFirstAndShrinksTheBarAboutItsCentre)
{
    // Looks button 1 up from inside the call. It is found only if the bar tells its delegate
    // before it empties the row; the other order would leave sawControls false.
    struct Watching : RecordingDelegate
    {
        TpToolOptionsPanel* bar = nullptr;
        bool sawControls = false;
        void onReset() override { sawControls = bar->button(1) != nullptr; }
    } watching;
    watching.bar = bar;
    controller->setDelegate(&watching);
    controller->addButton(1, L"one", L"select_invert.png");
    controller->addButton(2, L"two", L"select_deselect.png");
    controller->show();
    const Rectangle before = bar->getFrame();
    controller->reset();
    // The dropped controls are held until the next turn of the event loop; this runs that turn, so
    // the checks see the bar after they have gone.
    factory->runPosted();

    EXPECT_TRUE(watching.sawControls) << "onReset came while the controls were there";
    EXPECT_FALSE(bar->hasContent());
    EXPECT_EQ(bar->button(1), nullptr);
    EXPECT_EQ(controller->getDelegate(), &watching) << "the delegate stays";
    EXPECT_TRUE(controller->isVisible()) << "a reset does not hide";
    const Rectangle after = bar->getFrame();
    // With no controls left, only the two grips give the bar its width.
    EXPECT_EQ(after.width(), 2 * TpHorizontalPanel::kGripWidth);
    // The centre is compared, not the left edge, because the width changes. A bar 120 wide at x
    // 300 has its centre at 360, so shrunk to 20 it would have to sit at 350.
    EXPECT_DOUBLE_EQ(after.x() + after.width() / 2, before.x() + before.width() / 2);
}

TEST_F(OptionsBarTest, EveryControlFillsTheRowAsItsKindAsks)
{
    controller->addButton(1, L"button", L"select_invert.png");
    controller->addSeperator();
    TpToolOptionRegulator* face = controller->addRegulator(9, L"Tolerance", L"Tolerance: 1~255");
    controller->addNumberEditbox(20, L"crop.width", L"Width", L"W: ", 82, 57);
    controller->show();

    EXPECT_EQ(bar->getFrame().height(), TpToolOptionsPanel::kContentHeight);
    const Rectangle row = onBar(bar->contentLayout());
    qoUI::WindowLayoutItem* separator = itemNamed("seperator");
    ASSERT_NE(separator, nullptr);
    TpToolOptionRegulatorItem* regulator = bar->regulator(9);
    // The controller and the bar hand out the same object under two types, so the item is cast to
    // the controller's type before the pointers are compared.
    ASSERT_EQ(static_cast<TpToolOptionRegulator*>(regulator), face);
    TpToolOptionNumberEditboxItem* number = bar->numberEditbox(20);

    // bottom is the gap between the row's lower edge and the item's. Each kind is centred in the
    // 44 of the row: 40 + 2 * 2, 42 + 2 * 1 and 26 + 2 * 9 all make 44, so a new height needs a
    // new gap.
    struct Case
    {
        const char* name;
        qoUI::WindowLayoutItem* item;
        double width, height, bottom;
    } cases[] = {
        {"button", bar->button(1), 40, 40, 2},
        {"separator", separator, 1, 42, 1},
        {"regulator", regulator, 50, 42, 1},
        {"number box", number, 82, 26, 9},
    };
    for (const Case& c : cases) {
        const Rectangle r = onBar(c.item);
        EXPECT_EQ(r.width(), c.width) << c.name;
        EXPECT_EQ(r.height(), c.height) << c.name;
        EXPECT_EQ(r.y() - row.y(), c.bottom) << c.name;
    }
    EXPECT_FALSE(separator->isHitable());
    auto* colour = dynamic_cast<TpPaneItemColorRep*>(separator->itemRep());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->name(), qoString::CString("seperator_rep"));

    EXPECT_EQ(onBar(regulator->slider()).x() - onBar(regulator).x(), 35);
    EXPECT_EQ(onBar(regulator->numberBox()).width(), 29);
    // The label gets what the field leaves of the item's width: 82 - 57 = 25. The field therefore
    // starts at 25.
    EXPECT_EQ(onBar(number->label()).width(), 25);
    EXPECT_EQ(onBar(number->numberBox()).x() - onBar(number).x(), 25);
    EXPECT_EQ(onBar(number->numberBox()).width(), 57);
}

TEST_F(OptionsBarTest, ANeverPlacedBarGoesWhereTheToolBarLeavesRoom)
{
    controller->addButton(1, L"button", L"select_invert.png");
    const Rectangle size = bar->getFrame();
    // Below a tool bar at y 712 the bar lands at 712 - 44 = 668. At y 20 it would land at -24,
    // outside the main window, so it goes above, at 20 + 44 = 64. Without a tool bar its bottom is
    // at 800 - 90 = 710. Beside the tool bar it is centred on 300 + 400 / 2 = 500.
    struct Case
    {
        const char* name;
        bool toolBar;
        Rectangle toolBarFrame;
        double x, y;
    } cases[] = {
        {"room below the tool bar", true, Rectangle(300, 712, 400, 44), 300 + (400 - size.width()) / 2,
         712 - size.height()},
        {"too little room below", true, Rectangle(300, 20, 400, 44), 300 + (400 - size.width()) / 2, 64},
        {"no tool bar", false, Rectangle(), (1000 - size.width()) / 2, 710},
    };
    for (const Case& c : cases) {
        // In the last case the tool bar is hidden, not destroyed: a pane that exists but does not
        // show must not attract the bar.
        if (c.toolBar)
            shownToolBar(c.toolBarFrame);
        else if (TpPane* toolBar = TpPaneMgr::instance().existingPane(TpPaneMgr::kToolPane))
            toolBar->hideWindow();
        qoLinear::Point2 at;
        EXPECT_TRUE(bar->getDefaultPosition(at));
        // The place is in whole units, so an odd width loses its half: a bar 95 wide centred on
        // 500 starts at 452, not 452.5.
        EXPECT_EQ(at.x, int(c.x)) << c.name;
        EXPECT_EQ(at.y, int(c.y)) << c.name;
    }
    // A stored place wins over the computed ones. Its x is the centre and its y the bottom, so a
    // bar 90 wide comes back at x 455, y 300.
    TpModelessDialogManager::theOne().setToolOptionsPanelPosition(500, 300);
    qoLinear::Point2 at;
    bar->getDefaultPosition(at);
    EXPECT_EQ(at.x, 500 - int(size.width()) / 2) << "a stored place is the bar's centre";
    EXPECT_EQ(at.y, 300);
}

TEST_F(OptionsBarTest, TheDefaultDockAgainstTheToolBarTakesTheSideWithRoom)
{
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    // Position 1 is above the tool bar, 2 below it and 0 undocked. Above a tool bar at 400 the bar
    // ends at 400 + 44 + 44 = 488, which fits in 800; at 730 it would end at 818, so the side
    // flips to 2. Below one at 30 it would start at -14, so it flips to 1. The last row has that
    // same low tool bar but targets the main window, so nothing flips.
    struct Case
    {
        const char* name;
        int target, position;
        Rectangle toolBar;
        int expected;
        int kind;
    } cases[] = {
        {"above, room", 0, 1, Rectangle(300, 400, 400, 44), 1, 1},
        {"above, too little room", 0, 1, Rectangle(300, 730, 400, 44), 2, 1},
        {"below, room", 0, 2, Rectangle(300, 400, 400, 44), 2, 1},
        {"below, too little room", 0, 2, Rectangle(300, 30, 400, 44), 1, 1},
        {"not docked", 0, 0, Rectangle(300, 400, 400, 44), 0, 1},
        {"on the main window", 1, 2, Rectangle(300, 30, 400, 44), 2, 0},
    };
    for (const Case& c : cases) {
        shownToolBar(c.toolBar);
        stored.setToolOptionsPanelDockTarget(c.target);
        stored.setToolOptionsPanelDockPosition(c.position);
        EXPECT_EQ(bar->getDefaultDockPos(), c.expected) << c.name;
        EXPECT_EQ(bar->getDefaultDockKind(), c.kind) << c.name;
        // The stored target alone decides here: the undocked row still expects the tool bar.
        qoUI::Window* target = c.target == 1 ? static_cast<qoUI::Window*>(main)
                                             : TpPaneMgr::instance().existingPane(TpPaneMgr::kToolPane);
        EXPECT_EQ(bar->getDefaultDockTarget(), target) << c.name;
    }
}

TEST_F(OptionsBarTest, MovingTheBarStoresItsCentreAndBottomAndBeingCarriedStoresNothing)
{
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    controller->addButton(1, L"button", L"select_invert.png");
    controller->show();
    TpPane& toolBar = shownToolBar(Rectangle(300, 500, 400, 44));
    // Takes the main window out of the docking, so that the frame set next is a free move and dock
    // position 0 gets stored.
    bar->dockToTargets()->removeDockTarget(main);
    // The fractions show that the centre is worked out before it is cut to a whole number. With a
    // width of 91 it is 200.75 + 45.5 = 246.25, stored as 246; cutting each part first would give
    // 245. The bottom, 300.5, is stored as 300.
    bar->setFrame(Rectangle(200.75, 300.5, bar->getFrame().width(), bar->getFrame().height()));
    int x = 0, y = 0;
    stored.getToolOptionsPanelPosition(x, y);
    EXPECT_EQ(x, int(200.75 + bar->getFrame().width() / 2));
    EXPECT_EQ(y, 300);
    EXPECT_EQ(stored.getToolOptionsPanelDockPosition(), 0);

    // Docked below the tool bar, the bar follows it and stores nothing.
    qo::Reference<qoUI::WindowPosDockAlg> dock(new qoUI::WindowPosDockAlg());
    // Puts the bar's top edge at 500, right against the tool bar's lower edge, before the dock is
    // made.
    bar->setFrame(Rectangle(300, 500 - bar->getFrame().height(), bar->getFrame().width(), bar->getFrame().height()));
    ASSERT_TRUE(dock->forceDockTo(bar, &toolBar, Dock::kOutside, Dock::kBottom));
    bar->setFrame(bar->getFrame()); // the user's move ends there
    EXPECT_EQ(stored.getToolOptionsPanelDockPosition(), Dock::kBottom);
    EXPECT_EQ(stored.getToolOptionsPanelDockTarget(), TpToolOptionsPanel::kTargetToolBar);
    stored.getToolOptionsPanelPosition(x, y);
    const int storedX = x, storedY = y;
    // Moves the tool bar by 200 across and 100 down, so the bar's own centre and bottom really
    // change. The unchanged stored values then show that being carried was not taken for a move by
    // the user.
    toolBar.setFrame(Rectangle(100, 400, 400, 44));
    EXPECT_EQ(bar->getFrame().y(), 400 - bar->getFrame().height()) << "carried along";
    stored.getToolOptionsPanelPosition(x, y);
    EXPECT_EQ(x, storedX);
    EXPECT_EQ(y, storedY);
}

TEST_F(OptionsBarTest, ALayoutResetPutsTheBarBackAsVisibleAsItWas)
{
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    controller->addButton(1, L"button", L"select_invert.png");
    // Types 1 and 2 must leave the bar where it was put, 8 and 16 must move it back. Type 16 runs
    // both hidden and shown, because placing the bar must neither show nor hide it.
    struct Case
    {
        unsigned type;
        bool visible;
        bool placed;
    } cases[] = {{1, true, false}, {2, true, false}, {8, true, true}, {16, false, true}, {16, true, true}};
    for (const Case& c : cases) {
        if (c.visible)
            controller->show();
        else
            controller->hide();
        bar->dockToTargets()->removeDockTarget(main);
        // A spot the defaults do not give: centred in 1000, the bar would start at 123 only if it
        // were 754 wide. An x still at 123 thus means it was not placed again.
        bar->setFrame(Rectangle(123, 321, bar->getFrame().width(), bar->getFrame().height()));
        // Setting the frame may have stored this place, and a stored place wins, so the
        // preferences are reset before the controller puts the bar back.
        stored.OnToResetData(qoPersistentData::PrefResetType(c.type));
        controller->OnToUpdateUI(qoPersistentData::PrefResetType(c.type));
        EXPECT_EQ(controller->isVisible(), c.visible) << c.type;
        EXPECT_EQ(bar->getFrame().x() != 123, c.placed) << c.type;
    }
}

TEST_F(OptionsBarTest, ALeftPressOffTheTextFieldsEndsTyping)
{
    controller->addButton(1, L"button", L"select_invert.png");
    controller->addSeperator();
    controller->addRegulator(9, L"Tolerance", L"tip");
    controller->show();
    qoUI::NumEditBox* field = bar->sharedEditBox();
    ASSERT_NE(field, nullptr);
    const Rectangle separator = onBar(itemNamed("seperator"));
    const Rectangle text = onBar(bar->regulator(9)->numberBox()->textItem());
    // The separator is 1 wide, so the press is aimed at its left edge; any further in would miss
    // it. The second point is just inside the corner of the regulator's text field.
    struct Case
    {
        const char* name;
        double x, y;
        bool typingGoesOn;
    } cases[] = {
        {"on the separator", separator.x(), separator.y() + 20, false},
        {"on the regulator's text field", text.x() + 2, text.y() + 2, true},
    };
    for (const Case& c : cases) {
        // Showing the shared field stands for typing in progress. It is shown again for each row
        // because the press on the separator hides it.
        field->show(true);
        press(c.x, c.y);
        EXPECT_EQ(field->isVisible(), c.typingGoesOn) << c.name;
        release(c.x, c.y);
    }
}

TEST_F(OptionsBarTest, AClickHandlerThatLeavesItsToolRunsClean)
{
    // Hides and empties the bar from inside the click, while the button that was clicked is still
    // sending its signal. The member named bar is the controller. reset comes before the delegate
    // is cleared, since it is the delegate that reset tells; the other way round no "reset" would
    // be logged.
    struct Leaving : RecordingDelegate
    {
        TpToolOptionsPaneController* bar = nullptr;
        void onButtonClicked(unsigned id) override
        {
            RecordingDelegate::onButtonClicked(id);
            bar->hide();
            bar->reset();
            bar->setDelegate(nullptr);
        }
    } leaving;
    leaving.bar = controller;
    controller->setDelegate(&leaving);
    controller->addToggleButton(1, L"leave", L"select_oval.png", false, 0, L"");
    controller->addToggleButton(2, L"stay", L"select_lasso.png", true, 0, L"");
    controller->show();
    // Read before the click, because button 1 can no longer be looked up afterwards; the pointer
    // move further down uses the same spot.
    const Rectangle r = onBar(bar->button(1));
    press(r.x() + 20, r.y() + 20);
    release(r.x() + 20, r.y() + 20);
    EXPECT_EQ(leaving.calls, (std::vector<std::string>{"clicked 1", "reset"}));
    EXPECT_FALSE(controller->isVisible());
    EXPECT_FALSE(bar->hasContent());
    // The pointer moves on over the emptied bar; the dropped controls go.
    send(r.x() + 20, r.y() + 20, 0, 0);
    // At least one piece of work must be waiting, since the dropped controls are kept for a later
    // turn. Running it must not reach the old delegate, so the count of calls stays at two.
    EXPECT_GE(factory->runPosted(), 1);
    EXPECT_EQ(leaving.calls.size(), 2u);
}

TEST_F(OptionsBarTest, EnablingByIdReachesButtonsRegulatorsAndNumberBoxes)
{
    controller->addButton(11, L"Invert", L"select_invert.png");
    controller->addRegulator(9, L"Tolerance", L"tip");
    controller->addNumberEditbox(20, L"crop.width", L"Width", L"W: ", 82, 57);
    // Goes off first and then on, so both directions are seen to take effect. Id 77 names no
    // control and must be passed over. The number box is judged by whether it can be hit, the
    // other two by isEnabled.
    for (bool on : {false, true}) {
        for (unsigned id : {11u, 9u, 20u, 77u})
            controller->setItemEnabled(id, on);
        EXPECT_EQ(bar->button(11)->isEnabled(), on);
        EXPECT_EQ(bar->regulator(9)->isEnabled(), on);
        EXPECT_EQ(bar->numberEditbox(20)->isHitable(), on);
    }
}

TEST_F(OptionsBarTest, TheControllerIsTheBarTheToolsFill)
{
    // The tools ask for the controller under one class name and the panes under another; both must
    // give the same object.
    EXPECT_EQ(TpToolOptionsPanelController::instance(), controller);
    TpToolOptionsPaneController::resetInstance();
    // With the pane controller gone, a tool still gets an instance, and adding a regulator to it
    // still gives one back, so the tool can go on without testing for null.
    EXPECT_NE(TpToolOptionsPanelController::instance(), nullptr);
    EXPECT_EQ(TpToolOptionsPanelController::instance()->addRegulator(1, L"a", L"b") != nullptr, true)
        << "the bar that shows nothing again";
    // The old pointer went stale with the reset above, so the fixture's member is fetched anew.
    controller = TpToolOptionsPaneController::instance();
}

} // namespace
