// The layer rows' radial menus: the layer, text-layer and background rows'
// commands and the colour labels.  Each showing first fits the items to the
// layers (their pictures flip between lock and unlock, hide and show, layer
// and group; what cannot run is disabled), then hands the choice to the
// dispatcher, or records a label for the one row.

#include "TpLayerPaneController.h"

#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpLayerPaneView.h"
#include "TpMMControls.h"
#include "TpMarkingMenu.h"
#include "TpRazereVivaController.h"
#include "qoMap.h"
#include "qoMarkMenu.h"

namespace {

using Location = qoMarkingMenu::eLocation;

// The colour-label items: the plain picture of label k, and the marked one
// of the label a row carries.
constexpr unsigned kMarkedLabelFirst = 639;
constexpr unsigned kPlainLabelFirst = 647;
// Both runs hold one picture per label in the same order: label 3 is 642 marked and 650 plain. The
// marked run, 639 to 646, ends right before the plain one.
constexpr int kLabelCount = 8;

bool isTextLayer(int layer, int stack)
{
    return (PaintCore.GetLayerFlags(PaintCore.GetLayerHandle(layer, stack, true), stack) & LayerFlag::kText) != 0;
}

bool isGroup(int layer, int stack)
{
    return PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(layer, stack, true), stack);
}

// Takes the commands row by row as they lie on screen, north-west to south-east, with 0 for a
// location that stays empty.
std::unique_ptr<TpMarkingMenu> makeMenu(unsigned nw, unsigned n, unsigned ne, unsigned w, unsigned e, unsigned sw,
                                        unsigned s, unsigned se)
{
    return std::make_unique<TpMarkingMenu>(TpRazereVivaController::currentRazereVivaController(), nw, n, ne, w, e,
                                           sw, s, se);
}

// Replaces an item the menu has; a location left empty for the mode stays
// empty.
void replace(TpMarkingMenu& menu, Location location, unsigned command)
{
    if (menu.item(location))
        menu.setIcon(location, command);
}

} // namespace

// Builds the menus on first use. The flag tells whether that happened, since a null pointer
// cannot: in a flipbook m_backgroundMM stays null after a complete build.
void TpLayerPaneController::createMMs()
{
    if (m_menusMade)
        return;
    // Labels 0 to 7 run clockwise from north; the no-colour item starts
    // marked.
    m_colorLabelMM = makeMenu(kPlainLabelFirst + 7, kMarkedLabelFirst, kPlainLabelFirst + 1, kPlainLabelFirst + 6,
                              kPlainLabelFirst + 2, kPlainLabelFirst + 5, kPlainLabelFirst + 4, kPlainLabelFirst + 3);
    m_textLayerMM = makeMenu(kDuplicateCurrentLayer, kAddLayer, kDeleteLayers, kHideLayers, kRenameLayer, kLockLayers,
                             kRasterizeTextLayer, kEditTextLayer);
    createLayerMM();
    m_menusMade = true;
}

void TpLayerPaneController::createLayerMM()
{
    // A flipbook's frames keep their layers: only hiding and renaming, and
    // its background row has no menu.
    if (m_animation) {
        m_layerMM = makeMenu(0, 0, 0, kHideLayers, kRenameLayer, 0, 0, 0);
        m_backgroundMM.reset();
        return;
    }
    m_layerMM = makeMenu(kDuplicateCurrentLayer, kAddLayer, kDeleteLayers, kHideLayers, kRenameLayer, kLockLayers,
                         kMergeWithBelow, kMergeAll);
    m_backgroundMM = makeMenu(0, kAddLayer, 0, 0, 0, 0, 0, 0);
    m_backgroundMM->setShowToolTip(false);
}

// Drops the menus, so that the next accessor call builds them afresh for the value m_animation has
// then. Pointers got from layerMM() and its siblings must not be kept across this call.
void TpLayerPaneController::forgetMMs()
{
    m_layerMM.reset();
    m_textLayerMM.reset();
    m_backgroundMM.reset();
    m_colorLabelMM.reset();
    m_menusMade = false;
}

TpMarkingMenu* TpLayerPaneController::layerMM()
{
    createMMs();
    return m_layerMM.get();
}

TpMarkingMenu* TpLayerPaneController::textLayerMM()
{
    createMMs();
    return m_textLayerMM.get();
}

// Null in a flipbook, even after the menus are made; startMM() then reports no choice.
TpMarkingMenu* TpLayerPaneController::backgroundMM()
{
    createMMs();
    return m_backgroundMM.get();
}

TpMarkingMenu* TpLayerPaneController::colorLabelMM()
{
    createMMs();
    return m_colorLabelMM.get();
}

int TpLayerPaneController::runMM(TpMarkingMenu& menu, float x, float y, bool preview)
{
    return menu.markingMenu()->commandSelectedByUser(x, y, preview);
}

// Shows the menu for a row and passes the choice to handleMenuSelection(). Layer 0 is the
// background row. For other rows the current layer of the current stack decides between the text
// and the layer menu. Returns the chosen command, or -1 when there is no menu or nothing was
// chosen.
int TpLayerPaneController::startMM(int layer, float x, float y, bool preview, bool)
{
    assertGuiThread();
    TpMarkingMenu* menu = nullptr;
    if (layer != 0) {
        const int stack = PaintCore.GetCurrentLayerStack();
        if (isTextLayer(PaintCore.GetCurrentLayer(stack), stack)) {
            menu = textLayerMM();
            ModifyTextLayerMM(layer);
        } else {
            menu = layerMM();
            modifyMM();
        }
    } else {
        menu = backgroundMM();
    }
    if (!menu)
        return -1;
    const int chosen = runMM(*menu, x, y, preview);
    if (chosen <= 0)
        return -1;
    handleMenuSelection(chosen, layer == 0);
    return chosen;
}

// Fits the layer menu to the current layer of the shown stack. With no current layer the state
// flags are all false, so the items take their plain layer form. Pictures change through
// replace(), because the flipbook's menu has only its west and east items.
void TpLayerPaneController::modifyMM()
{
    TpMarkingMenu& menu = *layerMM();
    const int stack = shownStack();
    const int layer = PaintCore.GetCurrentLayer(stack);
    const bool present = layer >= 0;
    const bool locked = present && PaintCore.isLayerLocked(layer, stack);
    const bool inLockedGroup = present && isInLockedGroup(layer, stack);
    const bool visible = present && PaintCore.isLayerActive(layer, stack, nullptr);
    const bool group = present && isGroup(layer, stack);

    replace(menu, qoMarkingMenu::kNorthEast, group ? kDeleteGroup : kDeleteLayers);
    replace(menu, qoMarkingMenu::kEast, group ? kRenameGroup : kRenameLayer);
    replace(menu, qoMarkingMenu::kSouthEast, group ? kUngroup : kMergeAll);
    replace(menu, qoMarkingMenu::kSouth, group ? kMergeGroup : kMergeWithBelow);
    replace(menu, qoMarkingMenu::kNorthWest, group ? kDuplicateGroup : kDuplicateCurrentLayer);

    // Merging all needs more than one layer, and deleting must leave at least one behind.
    const int layers = PaintCore.GetLayerCount(PaintCore.GetCurrentLayerStack(), true);
    menu.setItemEnable(qoMarkingMenu::kNorth, !m_animation);
    menu.setItemEnable(qoMarkingMenu::kNorthWest, canDuplicateLayers());
    menu.setItemEnable(qoMarkingMenu::kSouthEast, layers > 1);
    menu.setItemEnable(qoMarkingMenu::kNorthEast, !locked && layers >= 2 && canDeleteLayer());
    menu.setItemEnable(qoMarkingMenu::kSouth, canMergeLayerWithBelow());
    // For a group these two locations carry ungroup and merge group, so the answers given just
    // above for merge all and merge below are overwritten. This block has to stay after them.
    if (group) {
        menu.setItemEnable(qoMarkingMenu::kSouthEast, canUngroup());
        menu.setItemEnable(qoMarkingMenu::kSouth, canMergeGroup());
    }

    // Picks among four commands by kind and state: a locked group offers kUnlockGroup, an unlocked
    // layer kLockLayers. Inside a locked group the item is disabled, whatever the layer's own
    // lock.
    const Command lock = group ? (locked ? kUnlockGroup : kLockGroup) : (locked ? kUnlockLayers : kLockLayers);
    replace(menu, qoMarkingMenu::kSouthWest, lock);
    menu.setItemEnable(qoMarkingMenu::kSouthWest, !inLockedGroup);
    replace(menu, qoMarkingMenu::kWest, visible ? kHideLayers : kShowLayers);
}

// Fits the text menu to the given layer. It is built with all eight locations filled in both
// modes, so the pictures are set directly, without replace().
void TpLayerPaneController::ModifyTextLayerMM(int layer)
{
    TpMarkingMenu& menu = *textLayerMM();
    const int stack = shownStack();
    const bool locked = PaintCore.isLayerLocked(layer, stack);
    const bool visible = PaintCore.isLayerActive(layer, stack, nullptr);
    const bool transparencyLocked = PaintCore.GetChannelLock(layer, stack) == 1;
    const bool currentIsText = isTextLayer(PaintCore.GetCurrentLayer(stack), stack);
    const int layers = PaintCore.GetLayerCount(PaintCore.GetCurrentLayerStack(), true);

    // Editing the text needs a layer that is visible and has neither its pixels nor its
    // transparency locked.
    menu.setItemEnable(qoMarkingMenu::kSouthEast, !locked && visible && !transparencyLocked && currentIsText);
    if (currentIsText)
        menu.setItemEnable(qoMarkingMenu::kSouth, !locked);
    menu.setItemEnable(qoMarkingMenu::kNorthEast, !locked && layers > 1);
    menu.setIcon(qoMarkingMenu::kSouthWest, locked ? kUnlockLayers : kLockLayers);
    menu.setIcon(qoMarkingMenu::kWest, visible ? kHideLayers : kShowLayers);
}

// Marks the picture of the label the layer carries and resets the seven others. With label 3,
// location 3 of the visiting order gets 639 + 3 = 642 and location 0 gets 647. A label outside 0
// to 7 leaves all of them plain.
void TpLayerPaneController::ModifyColorLabelMM(int layer)
{
    TpMarkingMenu& menu = *colorLabelMM();
    const int label = int(PaintCore.GetLayerColorLabel(layer, -2));
    for (int k = 0; k < kLabelCount; ++k)
        menu.setIcon(qoMarkingMenu::kVisitingOrder[size_t(k)],
                     unsigned(k) + (label == k ? kMarkedLabelFirst : kPlainLabelFirst));
}

// Forwards the label for the given row alone, not for a selection. A choice outside the label
// range is returned to the caller but not forwarded.
int TpLayerPaneController::startColorLabelMM(int layer, float x, float y, bool preview, bool)
{
    assertGuiThread();
    TpMarkingMenu* menu = colorLabelMM();
    if (!menu)
        return -1;
    ModifyColorLabelMM(layer);
    const int chosen = runMM(*menu, x, y, preview);
    if (chosen >= kColourLabelFirst && chosen <= kColourLabelLast)
        forwardMenuSelection(chosen, layer);
    return chosen > 0 ? chosen : -1;
}

// Refreshes the text of one command wherever the two layer menus show it at the moment. The
// members are read directly, not through layerMM(), so a label change does not build menus that
// nobody has opened; those are null and skipped.
void TpLayerPaneController::onCommandLabelChanged(unsigned command)
{
    for (TpMarkingMenu* menu : {m_layerMM.get(), m_textLayerMM.get()}) {
        if (!menu)
            continue;
        qo::map<Location, unsigned int> commands;
        menu->getCmds(commands);
        for (Location location : qoMarkingMenu::kVisitingOrder)
            if (commands[location] == command)
                menu->updateLabel(location, command);
    }
    if (m_pane)
        m_pane->updateButtonTooltip(command);
}
