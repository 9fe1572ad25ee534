// The layer pane's footer over a real stack, on the toolkit's test factory:
// the blend modes it lists and sets, when it disables its list and
// regulator, an opacity drag on its regulator as one undoable, replayable
// step, its buttons and where its layer menu opens on either screen, and
// what the menu's entries do; a press on a row's picture opening the layer
// marking menu there; and the controller's end at the application's
// shutdown.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QApplication>

#include "LayerPaneWindowFixture.h"
#include "LayerTypes.h"
#include "MarkingMenuHost.h"
#include "TpActionTypes.h"
#include "TpAnimDocument.h"
#include "TpApplication.h"
#include "TpLayerLayoutItem.h"
#include "TpMMControls.h"
#include "TpPanImageItem.h"
#include "TpPanTextItem.h"
#include "TpPanTextItemRep.h"
#include "TpPaneDropList.h"
#include "TpPanePopupMenu.h"
#include "TpPanePopupMenuImpl.h"
#include "TpPanePopupMenuItem.h"
#include "TpPanePopupMenuItemLayout.h"
#include "TpRegulator.h"
#include "qoUndoManager.h"

const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Item = qoUI::WindowLayoutItem;
using Footer = TpLayerPaneFooterLayout;

std::string narrow(const qoString::IString& s) { return s.asUTF8(); }

// The text of a menu's text entry, shown or not; empty for none.
std::string entryText(const TpPanePopupMenu& menu, int id)
{
    qo::vector<qo::Reference<TpPanePopupMenuItem>> items;
    menu.allItems(items);
    for (const qo::Reference<TpPanePopupMenuItem>& item : items)
        if (item->isTextItem() && item->id() == id)
            return narrow(static_cast<const TpPanePopupMenuTextItem&>(*item).text());
    return "";
}

// The pane over three layers "A", "B", "C", C current, with what the
// footer's tests ask of it.
class LayerPaneFooterTest : public LayerPaneWindowTest
{
protected:
    void SetUp() override
    {
        LayerPaneWindowTest::SetUp();
        ASSERT_NE(pane->footer(), nullptr);
    }

    Footer& footer() { return *pane->footer(); }
    int stack() { return canvas.stack(); }
    int layerCount() { return PaintCore.GetLayerCount(stack(), true); }
    float opacity(int layer) { return PaintCore.GetLayerOpacity(layer, stack()); }
    std::string shownBlendText() { return narrow(footer().blendModeList()->textItem()->textRep()->text()); }
    // The layer menu's entry of that text; -1 for none.
    int menuEntry(const char* text)
    {
        TpPanePopupMenu& menu = *footer().layerMenu();
        for (int i = 0; i < menu.textCount(); ++i)
            if (entryText(menu, i) == text)
                return i;
        return -1;
    }
};

TEST_F(LayerPaneFooterTest, TheBlendListSetsAndShowsEachModeAndNormalForOneWithoutAnEntry)
{
    // In list order: the text shown and the engine's mode it sets.
    const struct {
        const char* text;
        int mode;
    } kEntries[] = {
        {"Luminosity", 11},   {"Color", 8},        {"Saturation", 10},         {"Hue", 9},
        {"Hard Light", 15},   {"Soft Light", 16},  {"Overlay", 4},             {"Soft Glow", 23},
        {"Glow", 22},         {"Linear Dodge (Add)", 2}, {"Color Dodge", 21},  {"Screen", 3},
        {"Lighten", 5},       {"Linear Burn", 14}, {"Color Burn", 13},         {"Multiply", 1},
        {"Darken", 6},        {"Normal", 0},
    };
    TpPaneDropList& blend = *footer().blendModeList();
    TpPanePopupMenu& entries = *blend.popupMenu();
    EXPECT_EQ(entries.textCount(), 19);
    EXPECT_EQ(entries.separatorCount(), 5);
    void* c = PaintCore.GetLayerHandle(3, stack(), true);
    int index = 0;
    for (const auto& entry : kEntries) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(entryText(entries, index), entry.text);
        blend.updateText(index++);
        EXPECT_EQ(int(PaintCore.GetLayerBlendMode(c, stack())), entry.mode);
        footer().updateActiveLayerBlendMode();
        EXPECT_EQ(shownBlendText(), entry.text);
    }
    EXPECT_EQ(recorded().numItems(), 18) << "one recorded change per choice";

    // Mode 12 has no entry; pass-through is not offered for a layer.
    PaintCore.SetLayerBlendMode(PSDBlendMode(12), c, stack());
    footer().updateActiveLayerBlendMode();
    EXPECT_EQ(shownBlendText(), "Normal");
    qo::vector<qo::Reference<TpPanePopupMenuItem>> items;
    entries.allItems(items);
    const TpPanePopupMenuItem* passThrough = items[items.size() - 1].get();
    const TpPanePopupMenuItem* lastRule = items[items.size() - 2].get();
    EXPECT_EQ(entryText(entries, 18), "Pass Through");
    EXPECT_FALSE(passThrough->isVisible());
    EXPECT_FALSE(lastRule->isVisible());

    // A group current offers it.
    qo::vector<int> ab;
    ab.push_back(1);
    ab.push_back(2);
    void* group = PaintCore.GroupLayers(ab, stack(), false);
    canvas.manager().clearAllGroups();
    int layer = -1, groupStack = -1;
    PaintCore.GetLayerFromHandle(group, layer, groupStack);
    PaintCore.SetCurrentLayer(layer, stack(), false, false, true);
    footer().updateActiveLayerBlendMode();
    EXPECT_TRUE(passThrough->isVisible());
    EXPECT_TRUE(lastRule->isVisible());
}

TEST_F(LayerPaneFooterTest, ALockedOrHiddenLayerInTheSelectionOrNoneDisablesListAndRegulator)
{
    const auto lock = [&](int l) { PaintCore.SetLayerLocked(true, l, stack()); };
    const auto hide = [&](int l) { PaintCore.SetLayerActive(false, l, stack(), kLayerActiveUser); };
    const struct {
        const char* name;
        std::function<void(int)> change; // on the layer given
        int layer;
    } kCases[] = {
        {"the current layer locked", lock, 3},
        {"the current layer hidden", hide, 3},
        {"another selected layer locked", lock, 2},
        {"a layer outside the selection hidden", hide, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        for (int l = 1; l <= 3; ++l) {
            PaintCore.SetLayerLocked(false, l, stack());
            PaintCore.SetLayerActive(true, l, stack(), kLayerActiveUser);
        }
        clickRow(3);
        clickRow(2, 1); // Shift: B and C selected
        ASSERT_EQ(list().getMultiSelectedLayer().size(), 2u);
        c.change(c.layer);
        footer().updateActiveLayerBlendMode();
        const bool disabled = c.layer != 1;
        EXPECT_EQ(footer().blendModeList()->isHitable(), !disabled);
        EXPECT_EQ(footer().getOpacityRegulator()->isHitable(), !disabled);
    }

    // The document went with its rows: nothing is selected.
    pane->clearLayerItems();
    ASSERT_TRUE(controller.getMultiSelectedLayer().empty());
    footer().updateBlendModeAndRegulatorRep();
    EXPECT_FALSE(footer().blendModeList()->isHitable());
    EXPECT_FALSE(footer().getOpacityRegulator()->isHitable());
}

TEST_F(LayerPaneFooterTest, ARegulatorDragIsOneUndoStepThatReplays)
{
    for (int l = 1; l <= 3; ++l)
        PaintCore.SetLayerOpacity(0.4f, l, stack());
    clickRow(3);
    clickRow(2, 1); // B and C selected
    pane->updateAllLayout(true);
    TpRegulator& regulator = *footer().getOpacityRegulator();
    ASSERT_EQ(regulator.getCurrentValue(), 40);
    const int before = recorded().numItems();

    // Up 90 points in ten moves: 3 points a step, 40 to 70.
    const qoUI::Rectangle r = region(&regulator);
    double x = r.x() + r.width() / 2, y = r.y() + r.height() / 2;
    const int left = qoUI::MouseEvent::kLeftButton;
    send(x, y, left, left);
    EXPECT_EQ(recorded().numItems(), before) << "nothing recorded at the press";
    for (int i = 0; i < 10; ++i)
        send(x, y += 9, 0, left);
    EXPECT_EQ(regulator.getCurrentValue(), 70);
    EXPECT_FLOAT_EQ(opacity(2), 0.7f) << "live on every selected layer";
    EXPECT_FLOAT_EQ(opacity(3), 0.7f);
    EXPECT_EQ(recorded().numItems(), before) << "nothing recorded while dragging";
    send(x, y, left, 0);
    ASSERT_EQ(recorded().numItems(), before + 1);
    qoAction* change = recorded().at(recorded().numItems() - 1);
    EXPECT_EQ(std::string(change->stringName().asChar()), "LayerTransparency");
    EXPECT_FLOAT_EQ(opacity(1), 0.4f) << "outside the selection";

    bool refresh = false;
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_FLOAT_EQ(opacity(2), 0.4f) << "one undo back to the start";
    EXPECT_FLOAT_EQ(opacity(3), 0.4f);
    EXPECT_TRUE(change->performAction()) << "the replay";
    EXPECT_FLOAT_EQ(opacity(2), 0.7f);
    EXPECT_FLOAT_EQ(opacity(3), 0.7f);
}

TEST_F(LayerPaneFooterTest, ARegulatorDragWhoseReleaseIsLostIsRecordedAtTheNextPress)
{
    TpRegulator& regulator = *footer().getOpacityRegulator();
    const qoUI::Rectangle r = region(&regulator);
    const double x = r.x() + r.width() / 2, y = r.y() + r.height() / 2;
    const int left = qoUI::MouseEvent::kLeftButton;
    send(x, y, left, left);
    for (int i = 1; i <= 5; ++i)
        send(x, y - 9 * i, 0, left);
    EXPECT_FLOAT_EQ(opacity(3), 0.85f);
    // No release; the next press, on a row, ends the drag first.
    clickRow(2);
    EXPECT_FALSE(regulator.isDragging());
    ASSERT_GE(recorded().numItems(), 1);
    EXPECT_EQ(std::string(recorded().at(0)->stringName().asChar()), "LayerTransparency");
    EXPECT_EQ(PaintCore.GetCurrentLayer(stack()), 2) << "the press goes on to its row";
    bool refresh = false;
    while (PaintCore.GetLayerOpacity(3, stack()) < 1 && canvas.manager().undoIt(&refresh)) {
    }
    EXPECT_FLOAT_EQ(opacity(3), 1.0f) << "the change is undoable";
}

TEST_F(LayerPaneFooterTest, ARegulatorPressWithoutAChangeRecordsNothing)
{
    TpRegulator& regulator = *footer().getOpacityRegulator();
    click(&regulator);
    EXPECT_EQ(recorded().numItems(), 0);
    EXPECT_FALSE(controller.isChangingTransparency());

    // A locked layer refuses the change: a drag sets nothing.
    PaintCore.SetLayerLocked(true, 3, stack());
    footer().updateActiveLayerOpacity(1.0f);
    footer().ChangeOpacity(100, true, false, true);
    footer().ChangeOpacity(70, false, false, false);
    footer().ChangeOpacity(70, false, true, false);
    EXPECT_FLOAT_EQ(opacity(3), 1.0f);
    EXPECT_EQ(recorded().numItems(), 0);

    // A typed value is one recorded change.
    PaintCore.SetLayerLocked(false, 3, stack());
    footer().ChangeOpacity(25, true, true, false);
    EXPECT_EQ(recorded().numItems(), 1);
}

TEST_F(LayerPaneFooterTest, TheButtonsHaveNamesOfTheirOwnAndActOncePerPress)
{
    qoUI::Rectangle r;
    EXPECT_EQ(TpPaneUtil::itemRegion(pane, Footer::AddImageItemName(), r), footer().importButton());
    EXPECT_EQ(TpPaneUtil::itemRegion(pane, Footer::LayerMenuItemName(), r), footer().menuButton());

    // Dragged across: still one layer.
    click(footer().addLayerButton(), 0, true);
    EXPECT_EQ(layerCount(), 4);
    EXPECT_EQ(recorded().numItems(), 1);

    // The menu button opens the menu and adds nothing; a second press closes it.
    click(footer().menuButton());
    EXPECT_TRUE(footer().layerMenu()->isVisible());
    EXPECT_EQ(layerCount(), 4);
    click(footer().menuButton());
    EXPECT_FALSE(footer().layerMenu()->isVisible());

    // Nothing starts while the canvas holds the stack busy.
    auto& view = static_cast<FakeCanvasViewPort&>(tpPort<CanvasViewPort>());
    view.m_canvasView = true;
    view.m_layerStackBusy = true;
    footer().ChangeOpacity(100, true, false, true);
    EXPECT_FALSE(controller.isChangingTransparency());
    footer().performSelecteditem(menuEntry("New Layer"));
    EXPECT_EQ(layerCount(), 4);
}

TEST_F(LayerPaneFooterTest, AHotKeyChangeRenewsTheButtonsTooltip)
{
    EXPECT_EQ(narrow(footer().menuButton()->tip()), "Layer Menu");
    ASSERT_NE(controller.layerMM(), nullptr) << "the command table built";
    TpMMControls::updateCommandLabel(TpCommandID(590), 'J');
    const std::string tip = narrow(footer().addLayerButton()->tip());
    EXPECT_EQ(tip, narrow(TpMMControls::getCommandLabel(TpCommandID(590), false)));
    EXPECT_NE(tip.find('J'), std::string::npos) << tip;
}

TEST_F(LayerPaneFooterTest, TheLayerMenuOpensInsideTheWorkFrameOfThePanesScreen)
{
    TpPanePopupMenu& menu = *footer().layerMenu();
    const int mw = menu.width(), mh = menu.height();
    // The pane's frame (200 wide, 300 high, lower than its rows ask, laid
    // out as a resize by the user leaves it); where the menu's lower-left
    // corner goes: down from the button's top or up from its bottom, left-
    // or right-aligned with it.
    const struct {
        const char* name;
        qoUI::Rectangle frame;
        bool down, left;
    } kCases[] = {
        {"high on the primary screen", {100, 600, 200, 300}, true, true},
        {"at the primary work frame's bottom", {100, 0, 200, 300}, false, true},
        {"at the primary screen's right edge", {1380, 600, 200, 300}, true, false},
        {"on the second screen, which starts right of the first", {1700, 600, 200, 300}, true, true},
        {"low on the second screen, above the first's bottom", {1700, 240, 200, 300}, false, true},
        {"at the second screen's right edge", {2800, 600, 200, 300}, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        pane->setFrame(c.frame);
        pane->processSizeChange(c.frame);
        const qoUI::Rectangle f = pane->getFrame();
        const qoUI::Rectangle b = region(footer().menuButton());
        click(footer().menuButton());
        ASSERT_TRUE(menu.isVisible());
        const qoUI::Rectangle at = menu.existingWindow()->getFrame();
        const double top = f.y() + b.y() + b.height();
        EXPECT_EQ(at.y(), c.down ? int(top - mh + 0.5) : int(f.y() + b.y() + 0.5));
        EXPECT_EQ(at.x(), c.left ? f.x() + b.x() : f.x() + b.x() + b.width() - mw);
        click(footer().menuButton());
        EXPECT_FALSE(menu.isVisible());
    }
}

TEST_F(LayerPaneFooterTest, EachLayerMenuEntryRunsItsCommand)
{
    const struct {
        const char* text;
        std::function<bool()> done;
    } kEntries[] = {
        {"New Layer", [&] { return layerCount() == 4; }},
        {"Duplicate", [&] { return layerCount() == 4; }},
        {"Delete", [&] { return layerCount() == 2; }},
        {"Lock", [&] { return PaintCore.isLayerLocked(3, stack()); }},
        {"New Group", [&] { return PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(4, stack(), true), stack()); }},
        {"Group Layers", [&] { return PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(4, stack(), true), stack()); }},
        {"Merge Visible", [&] { return layerCount() == 1; }},
    };
    for (const auto& entry : kEntries) {
        SCOPED_TRACE(entry.text);
        const int id = menuEntry(entry.text);
        ASSERT_GE(id, 0);
        footer().performSelecteditem(id);
        EXPECT_TRUE(entry.done());
        bool refresh = false;
        ASSERT_TRUE(canvas.manager().undoIt(&refresh)) << "one step";
        ASSERT_EQ(layerCount(), 3);
        pane->updateAllLayout(true);
    }
    footer().performSelecteditem(99);
    EXPECT_EQ(layerCount(), 3) << "no operation there";
}

TEST_F(LayerPaneFooterTest, AFlipbooksFramesTakeTheFooterAndTheColourLabelsAway)
{
    Footer* bar = pane->footer();
    TpLayerLayout& top = row(3);
    ASSERT_TRUE(top.colorLabelItem()->isVisible());
    const int withFooter = pane->calculateNoScrollHeight();

    TpAnimDocument flipbook;
    controller.onDocCreated(&flipbook);
    ASSERT_TRUE(controller.isAnimationMode());
    EXPECT_EQ(pane->footer(), nullptr);
    EXPECT_EQ(pane->calculateNoScrollHeight(), 19 + 13);
    bar->handleItemUpdate();
    for (TpPanImageItem* button :
         {bar->addLayerButton(), bar->addGroupButton(), bar->importButton(), bar->clearButton(), bar->menuButton()})
        EXPECT_TRUE(button->disabled());
    EXPECT_FALSE(bar->blendModeList()->isVisible());
    EXPECT_FALSE(bar->getOpacityRegulator()->isVisible());
    EXPECT_FALSE(top.colorLabelItem()->isVisible()) << "no labels in a flipbook's frames";

    // A canvas again: the same footer, and the rows' labels.
    controller.onDocCreated(nullptr);
    EXPECT_EQ(pane->footer(), bar);
    EXPECT_EQ(pane->calculateNoScrollHeight(), withFooter);
    bar->handleItemUpdate();
    EXPECT_FALSE(bar->addLayerButton()->disabled());
    EXPECT_TRUE(bar->blendModeList()->isVisible());
    EXPECT_TRUE(row(3).colorLabelItem()->isVisible());
}

TEST_F(LayerPaneFooterTest, TheApplicationsShutdownDeletesTheControllerAndThePaneForgetsIt)
{
    ASSERT_EQ(pane->controller(), &controller);
    EXPECT_EQ(narrow(controller.getNewUniqueName(true)), "Layer1");
    EXPECT_EQ(narrow(controller.getNewUniqueName(true)), "Layer2");
    TpApplication::theOne()->shutdownSignal().send();
    EXPECT_EQ(TpLayerPaneController::existingInstance(), nullptr);
    EXPECT_EQ(pane->controller(), nullptr) << "the pane forgets it";
    // A later call makes a fresh one.
    EXPECT_EQ(narrow(TpLayerPaneController::instance()->getNewUniqueName(true)), "Layer1");
}

TEST_F(LayerPaneFooterTest, APressOnARowsPictureOpensTheLayerMarkingMenuThere)
{
    MarkingMenuHost host;
    const qoUI::Rectangle f = pane->getFrame();
    const qoUI::Rectangle r = region(&row(2));
    // The menu opens where the press is, in the screen's y-down space.
    const double x = r.x() + 60, y = r.y() + 30;
    const QPoint press(int(f.x() + x), int(TestFactory::kPrimaryScreen.height() - (f.y() + y)));
    const int left = qoUI::MouseEvent::kLeftButton;

    // Left on the menu: hide, for the row pressed, which became current.
    host.flickFrom(press, QPoint(-20, 0));
    send(x, y, left, left);
    EXPECT_EQ(PaintCore.GetCurrentLayer(stack()), 2);
    EXPECT_FALSE(PaintCore.isLayerActive(2, stack(), nullptr));
    EXPECT_TRUE(PaintCore.isLayerActive(3, stack(), nullptr));

    // Left of the picture (the eye's column) a press opens none.
    const qoUI::Rectangle low = region(&row(1));
    host.flickFrom(press, QPoint(-20, 0));
    send(low.x() + 12, low.y() + 33, left, left);
    send(low.x() + 12, low.y() + 33, left, 0);
    EXPECT_EQ(PaintCore.GetCurrentLayer(stack()), 1);
    QApplication::processEvents();
    EXPECT_TRUE(PaintCore.isLayerActive(1, stack(), nullptr));
}

TEST_F(LayerPaneFooterTest, APressOnARowsColourLabelOpensTheLabelsMenuForThatRowAlone)
{
    MarkingMenuHost host;
    const qoUI::Rectangle f = pane->getFrame();
    const qoUI::Rectangle r = region(row(2).colorLabelItem());
    const double x = r.x() + r.width() / 2, y = r.y() + r.height() / 2;
    const QPoint press(int(f.x() + x), int(TestFactory::kPrimaryScreen.height() - (f.y() + y)));
    const int left = qoUI::MouseEvent::kLeftButton;

    // Down and right: yellow, for the pressed row and no other.
    host.flickFrom(press, QPoint(14, 14));
    send(x, y, left, left);
    EXPECT_EQ(int(PaintCore.GetLayerColorLabel(2, stack())), 3);
    EXPECT_EQ(int(PaintCore.GetLayerColorLabel(3, stack())), 0);
    EXPECT_EQ(row(2).colorLabel(), 3) << "the row shows its new label";
}

} // namespace
