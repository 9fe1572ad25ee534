// The layer rows' marking menus on a real stack: the items fitted to the
// layer before a showing, the flipbook's reduced menus, the colour labels,
// the labels following a hot key, and runs of the real menu driven by a
// posted flick.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "LayerPaneFixture.h"
#include "LayerTypes.h"
#include "MarkingMenuHost.h"
#include "TpActionTypes.h"
#include "TpAnimDocument.h"
#include "TpMMControls.h"
#include "TpMarkingMenu.h"
#include "qoCocoaMarkMenu.h"
#include "qoMarkMenu.h"

// Registers the action types during static initialisation, before main can run a test; the comma
// expression only turns that call into an initialiser. The tests put a Controlled stack into some
// state, have the controller fit a menu to it, and read the menu back by compass place as command
// numbers, enabled state, icons or tooltips. Fitting is an explicit step: a change made through
// PaintCore is followed by another fit call before the menu is read. The last test opens the menus
// through a posted flick instead and checks the stack and the recorded steps.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using namespace LayerPaneTest;
using Location = qoMarkingMenu::eLocation;

// The command at each place, 0 where the menu has none.
unsigned commandAt(TpMarkingMenu& menu, Location location)
{
    qoMarkItem* item = menu.markingMenu()->itemAtCompass(location);
    return item ? unsigned(item->command()) : 0;
}

// A place without an item counts as not enabled, so a false result alone does not tell a disabled
// item from an absent one; commandAt does, giving 0 only for the absent one or for an item whose
// command is 0.
bool enabledAt(TpMarkingMenu& menu, Location location)
{
    qoMarkItem* item = menu.markingMenu()->itemAtCompass(location);
    return item && item->selectionState() != qoMarkItem::Disabled;
}

using MenuHost = MarkingMenuHost;

} // namespace

TEST(LayerMarkingMenus, AGroupRowOffersTheGroupCommands)
{
    Controlled c(4);
    c.group({"B", "C"}, "G");
    c.makeCurrent("G");
    // modifyMM takes no layer: it works from the current layer and the selection, so both have to
    // be set before the call.
    c.controller.modifyMM();
    // This reference is read again after each later modifyMM, so the test relies on the controller
    // refitting one menu object in place.
    TpMarkingMenu& menu = *c.controller.layerMM();
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kNorthEast), 692u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kEast), 693u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouthEast), 694u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouth), 695u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kNorthWest), 746u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouthWest), 744u);
    EXPECT_TRUE(enabledAt(menu, qoMarkingMenu::kSouth)) << "the group alone selected merges";

    c.select({"G", "D"});
    c.controller.modifyMM();
    EXPECT_FALSE(enabledAt(menu, qoMarkingMenu::kSouth)) << "merge group with two rows selected";

    // Back on a plain layer the layer commands return.
    c.pane.selection.reset();
    // The two-row selection is dropped first because the fit weighs it as well as the current
    // layer, as the disabled merge above shows.
    c.makeCurrent("D");
    c.controller.modifyMM();
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kNorthEast), 592u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kEast), 591u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouthEast), 594u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouth), 593u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kNorthWest), 599u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kWest), 597u);
}

TEST(LayerMarkingMenus, LockAndVisibilityFlipTheirItems)
{
    // The three flags set up the stack and the rest is what the menu must then show. Locking swaps
    // 595 for 596 and hiding swaps 597 for 598, each at its own unchanged place.
    struct Case {
        const char* name;
        bool lockLayer, lockGroup, hide;
        unsigned lockItem;
        bool lockEnabled;
        unsigned hideItem;
        bool deleteEnabled;
    };
    const Case cases[] = {
        {"plain", false, false, false, 595, true, 597, true},
        {"locked", true, false, false, 596, true, 597, false},
        {"locked in a locked group", true, true, false, 596, false, 597, false},
        {"hidden", false, false, true, 595, true, 598, true},
    };
    for (const Case& k : cases) {
        // A fresh stack for each case keeps one case's lock or hidden state out of the next.
        Controlled c(3);
        c.group({"B"}, "G");
        // Looked up after the grouping, since adding the group's own row can shift the indices.
        const int layer = c.indexOf("B");
        // A group's lock reaches its content: the group first.
        PaintCore.SetLayerLocked(k.lockGroup, c.indexOf("G"), c.stack());
        // The layer's own lock comes last so that it stands. In the "locked" case the reverse
        // order would end with the group's false reaching B and undoing its true.
        PaintCore.SetLayerLocked(k.lockLayer, layer, c.stack());
        PaintCore.SetLayerActive(!k.hide, layer, c.stack(), kLayerActiveUser);
        c.makeCurrent("B");
        c.controller.modifyMM();
        TpMarkingMenu& menu = *c.controller.layerMM();
        EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouthWest), k.lockItem) << k.name;
        EXPECT_EQ(enabledAt(menu, qoMarkingMenu::kSouthWest), k.lockEnabled) << k.name;
        EXPECT_EQ(commandAt(menu, qoMarkingMenu::kWest), k.hideItem) << k.name;
        EXPECT_EQ(enabledAt(menu, qoMarkingMenu::kNorthEast), k.deleteEnabled) << k.name;
    }
}

TEST(LayerMarkingMenus, ATextLayerRowOffersEditAndRasterize)
{
    Controlled c(3);
    const int layer = c.indexOf("B");
    void* handle = PaintCore.GetLayerHandle(layer, c.stack(), true);
    // The text bit is added to the flags already there, so the layer keeps its others.
    PaintCore.SetLayerFlags(PaintCore.GetLayerFlags(handle, c.stack()) | LayerFlag::kText, handle, c.stack());
    c.makeCurrent("B");
    TpMarkingMenu& menu = *c.controller.textLayerMM();
    // Unlike modifyMM, this fit is told which layer to use by index.
    c.controller.ModifyTextLayerMM(layer);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouth), 621u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouthEast), 603u);
    EXPECT_TRUE(enabledAt(menu, qoMarkingMenu::kSouth));
    EXPECT_TRUE(enabledAt(menu, qoMarkingMenu::kSouthEast));

    PaintCore.SetLayerLocked(true, layer, c.stack());
    // The lock shows in the menu only after this second fit; the same item objects may then be
    // read through the reference taken above.
    c.controller.ModifyTextLayerMM(layer);
    EXPECT_FALSE(enabledAt(menu, qoMarkingMenu::kSouth)) << "a locked text layer keeps its text";
    EXPECT_FALSE(enabledAt(menu, qoMarkingMenu::kSouthEast));
    EXPECT_FALSE(enabledAt(menu, qoMarkingMenu::kNorthEast));
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kSouthWest), 596u);
}

TEST(LayerMarkingMenus, AFlipbookKeepsOnlyHideAndRename)
{
    Controlled c(2);
    TpAnimDocument flipbook;
    c.controller.onDocCreated(&flipbook);
    ASSERT_TRUE(c.controller.isAnimationMode());
    TpMarkingMenu& menu = *c.controller.layerMM();
    c.controller.modifyMM();
    // Walks the compass places, expecting a command at west and east and 0 at the others.
    for (Location location : qoMarkingMenu::kVisitingOrder) {
        const bool kept = location == qoMarkingMenu::kWest || location == qoMarkingMenu::kEast;
        EXPECT_EQ(commandAt(menu, location) != 0, kept) << "location " << int(location);
    }
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kWest), 597u);
    EXPECT_EQ(commandAt(menu, qoMarkingMenu::kEast), 591u);
    EXPECT_EQ(c.controller.backgroundMM(), nullptr);
    // With no background menu to open, startMM reports -1, the same value a flick onto a disabled
    // item gives below.
    EXPECT_EQ(c.controller.startMM(0, 10, 10, true, false), -1) << "the background row shows no menu";
    TpAnimDocument second;
    c.controller.onDocCreated(&second);
    EXPECT_EQ(c.controller.layerMM(), &menu) << "a second flipbook keeps the menus";
    // Two flipbook documents leave two "flipbook" entries but a single "changed", because the
    // second document finds the mode already set.
    EXPECT_EQ(c.pane.modes, (std::vector<std::string>{"changed", "flipbook", "flipbook"}))
        << "the pane lays out anew for a change of mode only";

    // A null document ends the flipbook mode. The layer menu is then fetched again instead of
    // being read through the earlier reference.
    c.controller.onDocCreated(nullptr);
    ASSERT_NE(c.controller.backgroundMM(), nullptr) << "a canvas has them again";
    EXPECT_EQ(commandAt(*c.controller.layerMM(), qoMarkingMenu::kNorth), 590u);
}

TEST(LayerMarkingMenus, TheRowsLabelIsMarkedAndTheOthersPlain)
{
    Controlled c(2);
    PaintCore.SetLayerColorLabel(LayerColorLabel(3), 2, c.stack());
    c.controller.ModifyColorLabelMM(2);
    TpMarkingMenu& menu = *c.controller.colorLabelMM();
    // Label k has command 639 + k whether marked or not; only the icon differs, the plain one
    // being filed under 647 + k. With label 3 set, k = 3 shows the icon of 642, while k = 0 shows
    // that of 647.
    for (int k = 0; k < 8; ++k) {
        const Location location = qoMarkingMenu::kVisitingOrder[size_t(k)];
        EXPECT_EQ(commandAt(menu, location), unsigned(639 + k)) << "label " << k;
        const qoMMIconItem* marked = TpMMControls::sGetNormalIcon(unsigned(639 + k));
        const qoMMIconItem* plain = TpMMControls::sGetNormalIcon(unsigned(647 + k));
        ASSERT_TRUE(marked && plain);
        EXPECT_EQ(text(menu.item(location)->icon()), text((k == 3 ? marked : plain)->icon())) << "label " << k;
    }
    EXPECT_EQ(qoMarkingMenu::kVisitingOrder[3], qoMarkingMenu::kSouthEast) << "yellow sits south-east";
}

TEST(LayerMarkingMenus, AHotKeyChangeRenewsTheTooltips)
{
    Controlled c(2);
    // The menu exists before the key changes and is not refitted afterwards, so the new tooltip
    // has to reach it through the label update itself.
    TpMarkingMenu& menu = *c.controller.layerMM();
    TpMMControls::updateCommandLabel(TpCommandID(590), 'J');
    const qoString::IString label = TpMMControls::getCommandLabel(TpCommandID(590), false);
    EXPECT_EQ(text(menu.markingMenu()->itemAtCompass(qoMarkingMenu::kNorth)->tooltip()), text(label));
    // Comparing the tooltip with the label would also pass if neither had taken the key; this
    // check rules that out.
    EXPECT_NE(text(label).find('J'), std::string::npos) << text(label);
    EXPECT_EQ(c.pane.tooltips, std::vector<unsigned>{590u}) << "and the pane's button";
}

TEST(LayerMarkingMenus, AFlickRunsTheChosenCommand)
{
    MenuHost host;
    {
        // Up from the background row: a new layer at the bottom.
        Controlled c(2);
        // Offsets are in widget coordinates with y growing downwards, so (0, -20) is a flick to
        // the north.
        const int chosen =
            host.flick(QPoint(0, -20), [&](float x, float y) { return c.controller.startMM(0, x, y, true, false); });
        EXPECT_EQ(chosen, 590);
        EXPECT_EQ(PaintCore.GetLayerCount(c.stack(), true), 3);
        EXPECT_EQ(text(PaintCore.GetLayerName(1, c.stack())), "Layer1") << c.names();
        TpLayersEditorOperationAction* recorded = c.lastOperation();
        ASSERT_NE(recorded, nullptr);
    }
    {
        // Left on a layer row: hidden, one recorded step.
        Controlled c(2);
        c.makeCurrent("B");
        const int chosen =
            host.flick(QPoint(-20, 0), [&](float x, float y) { return c.controller.startMM(2, x, y, true, false); });
        EXPECT_EQ(chosen, 597);
        EXPECT_FALSE(PaintCore.isLayerActive(2, c.stack(), nullptr));
        EXPECT_EQ(c.recorded().numItems(), 1);
    }
    {
        // Down and right on a row's label: yellow for that row alone.
        Controlled c(3);
        // The current layer is C, row 3, while the menu opens on row 1: the label must go to the
        // row the menu was opened on. The result 642 is 639 + 3, hence label 3.
        c.makeCurrent("C");
        const int chosen = host.flick(QPoint(14, 14), [&](float x, float y) {
            return c.controller.startColorLabelMM(1, x, y, true, false);
        });
        EXPECT_EQ(chosen, 642);
        EXPECT_EQ(int(PaintCore.GetLayerColorLabel(1, c.stack())), 3);
        EXPECT_EQ(int(PaintCore.GetLayerColorLabel(3, c.stack())), 0);
        EXPECT_EQ(c.recorded().numItems(), 1);
    }
    {
        // North-east on a locked layer: delete is disabled, nothing runs.
        Controlled c(2);
        c.makeCurrent("B");
        // Locked directly through PaintCore, which leaves no recorded step, so the count of 0
        // below speaks for the menu alone. No fit is called here either: startMM has to take the
        // lock into account itself.
        PaintCore.SetLayerLocked(true, 2, c.stack());
        const int chosen =
            host.flick(QPoint(14, -14), [&](float x, float y) { return c.controller.startMM(2, x, y, true, false); });
        EXPECT_EQ(chosen, -1);
        EXPECT_EQ(PaintCore.GetLayerCount(c.stack(), true), 2);
        EXPECT_EQ(c.recorded().numItems(), 0);
    }
}
