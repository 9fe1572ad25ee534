/*
 * Builds and runs the bar of layer controls: a row with the blend mode list and the opacity
 * regulator, a row of five buttons, and the popup menu of layer operations. User input comes in
 * through signals or forwardMouseEvent, is turned from a list or menu index into a command or
 * operation, and ends in a call on the layer pane's controller. The other way, the update methods
 * read the controller, the menu manager and PaintCore to set what the controls show and whether
 * they are enabled. Button, menu and blend actions are dropped while the pane reports the layer
 * stack busy. An opacity change is a bracketed sequence of start, live steps and stop, whose state
 * is held between signals.
 */
#include "TpLayerPaneFooterLayout.h"

#include <cmath>

#include "PaintManager.h"
#include "TpApplication.h"
#include "TpDevuroMenuManager.h"
#include "TpLayerItem.h"
#include "TpLayerPane.h"
#include "TpLayerPaneController.h"
#include "TpLayersLayout.h"
#include "TpMMControls.h"
#include "TpPanImageItem.h"
#include "TpPaneDropList.h"
#include "TpPaneNineSliceRep.h"
#include "TpPanePopupMenu.h"
#include "TpPaneUtil.h"
#include "TpRegulator.h"
#include "qoRTBFunction.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowLayoutItemFinder.h"

namespace {

using Layout = qoUI::WindowLayout;

TpLayerPaneController& layers() { return *TpLayerPaneController::instance(); }

qoString::IString text(const wchar_t* s) { return qoString::IString(s); }

// Null while there is no application object, so callers test the result before they ask it whether
// a command is possible.
TpDevuroMenuManager* menuManager()
{
    TpApplication* application = TpApplication::theOne();
    return application ? application->menuManager() : nullptr;
}

qoString::IString commandLabel(int command)
{
    return TpMMControls::getCommandLabel(TpCommandID(command), false);
}

// The mode value of the list entry meant for groups. It shares the table with the ordinary modes,
// so the lookup by mode works for it too.
constexpr int kPassThrough = 0xffff;

} // namespace

// Each entry holds the mode compared with PaintCore's value, the command sent when it is picked,
// and whether a separator follows. The order is the order of the drop list, and a list index is
// used directly as a table index, so the table and the list can't be ordered apart. Moving Normal
// or the last entry also means changing the fixed indices that refer to them.
const TpLayerPaneFooterLayout::BlendEntry TpLayerPaneFooterLayout::kBlendTable[kBlendEntries] = {
    {11, 702, false}, {8, 699, false},  {10, 701, false}, {9, 700, true},   // Luminosity … Hue
    {15, 707, false}, {16, 708, false}, {4, 696, true},                     // Hard Light … Overlay
    {23, 715, false}, {22, 714, false}, {2, 614, false},  {21, 705, false}, // Soft Glow … Color Dodge
    {3, 616, false},  {5, 697, true},                                       // Screen, Lighten
    {14, 706, false}, {13, 704, false}, {1, 615, false},  {6, 698, true},   // Linear Burn … Darken
    {0, 613, true},                                                          // Normal
    {kPassThrough, 713, false},                                              // groups only
};

// Finds the list index for a mode: 9 gives 3, 0 gives 17. A mode the table doesn't have is shown
// as Normal too, so the result can be used as an index without a check.
int TpLayerPaneFooterLayout::blendIndexOf(int mode)
{
    for (int i = 0; i < kBlendEntries; ++i)
        if (kBlendTable[i].mode == mode)
            return i;
    return 17; // Normal
}

// What addButton needs to make one button: the item's name and one picture for each of its four
// states.
struct TpLayerPaneFooterLayout::ButtonLook {
    const char* name;
    const wchar_t* image; // the normal image's name without ".png"
    const wchar_t* over;
    const wchar_t* down;
    const wchar_t* disabled;
};

// The map is filled with -1 before the menu is built, so an operation without an entry reads as -1
// and not as entry 0. The edit box and the pane are stored first because initialize hands both to
// the controls it creates.
TpLayerPaneFooterLayout::TpLayerPaneFooterLayout(const qoString::CString& name, TpPane* pane,
                                                 qoUI::EditBox* editBox, int width, int height,
                                                 EPlacementKind placement)
    : qoUI::WindowLayout(name, placement), m_editBox(editBox), m_pane(pane)
{
    m_menuItemMap.fill(-1);
    setSize(width, height);
    initialize();
}

TpLayerPaneFooterLayout::~TpLayerPaneFooterLayout() = default;

// ---- building -------------------------------------------------------------------------

TpPanImageItem* TpLayerPaneFooterLayout::addButton(Layout& row, const ButtonLook& look)
{
    auto* button = new TpPanImageItem(look.name);
    button->setSize(20, 20);
    button->setMargin(10, 7, 10, 7);
    button->setImages(text(look.image), text(look.over), text(look.down), text(look.disabled));
    button->setHitable(true);
    button->sigPress.addCallback(new qoRTB::Function2ArgsMember<TpPanLayoutItem*, qoUI::MouseEvent&,
                                                                TpLayerPaneFooterLayout>(
                                     this, &TpLayerPaneFooterLayout::onButtonPress),
                                 signalClient());
    row.addItem(button);
    return button;
}

void TpLayerPaneFooterLayout::initialize()
{
    // A second call would add both rows, the signal callbacks and the menu again, so the flag lets
    // the building run once.
    if (m_initialized)
        return;
    m_initialized = true;
    const unsigned xs[2] = {6, 6}, ys[2] = {1, 1};
    const qoString::IString bar(L"LayerEditor_icon_bar_bg.png");
    auto* rep = new TpPaneNineSliceRep(TpPanLayoutItem::createRepName(name()), bar, bar, bar, bar);
    rep->setSliceParam(xs, ys);
    setItemRep(rep);

    auto* controls = new Layout("containerOfrow1", Layout::kHorizontal);
    controls->setMargin(0, 0, 0, 10);
    buildBlendList();
    controls->addItem(m_blendModeList);
    m_opacityRegulator = new TpRegulator(m_editBox, m_pane);
    m_opacityRegulator->setMargin(10, 0, 0, -1);
    // The regulator sends the percent with three flags, record, end and begin. ChangeOpacity tells
    // a press, a drag step, a release and a typed value apart by them.
    m_opacityRegulator->sigValueChanged.addCallback(
        new qoRTB::Function4ArgsMember<int, bool, bool, bool, TpLayerPaneFooterLayout>(
            this, &TpLayerPaneFooterLayout::ChangeOpacity),
        signalClient());
    m_opacityRegulator->sigEditing.addCallback(
        new qoRTB::FunctionArgMember<bool, TpLayerPaneFooterLayout>(this,
                                                                    &TpLayerPaneFooterLayout::regulatorFocusedChange),
        signalClient());
    controls->addItem(m_opacityRegulator);
    addItem(controls);

    auto* buttons = new Layout("containerOfrow1", Layout::kHorizontal);
    buttons->setMargin(0, 0, 0, 0);
    m_addLayerButton = addButton(*buttons, {"LayerPane.FooterAddLayer", L"layer_control_addbutton.png",
                                            L"layer_control_addbutton_over.png", L"layer_control_addbutton_down.png",
                                            L"layer_control_addbutton_disable.png"});
    m_addGroupButton = addButton(*buttons, {"LayerPane.FooterText", L"menu_group_normal.png", L"menu_group_over.png",
                                            L"menu_group_down.png", L"menu_group_disable.png"});
    m_importButton = addButton(*buttons, {AddImageItemName(), L"layer_control_importbutton.png",
                                          L"layer_control_importbutton_over.png",
                                          L"layer_control_importbutton_down.png",
                                          L"layer_control_importbutton_disable.png"});
    m_clearButton = addButton(*buttons, {"LayerPane.FooterClearLayer", L"layer_control_clearbutton.png",
                                         L"layer_control_clearbutton_over.png", L"layer_control_clearbutton_down.png",
                                         L"layer_control_clearbutton_disable.png"});
    m_menuButton = addButton(*buttons, {LayerMenuItemName(), L"menu_hum_normal.png", L"menu_hum_over.png",
                                        L"menu_hum_down.png", L"menu_hum_disable.png"});
    // These are the commands that updateButtonTooltip knows, one for each button except the menu
    // button, whose tip is set directly. The loop has to follow the addButton calls, as it sets
    // the tips on the buttons they made.
    for (int command : {590, 736, 544, 534})
        updateButtonTooltip(command);
    m_menuButton->setTip(text(L"Layer Menu"));
    addItem(buttons);

    buildLayerMenu();
    calcAndUpdateLayoutRect();
}

void TpLayerPaneFooterLayout::buildBlendList()
{
    m_blendModeList = new TpPaneDropList("LayerPane.FooterDropList", m_pane);
    m_blendModeList->setMargin(10, 0, 0, 0);
    m_blendModeList->setSize(148, 23);
    m_blendModeList->setTextHeight(23);
    m_blendModeList->setTextWidth(148);
    m_blendModeList->setFontName(text(L"Helvetica"));
    m_blendModeList->setFontSize(10);
    m_blendModeList->setBorderSize(1);
    m_blendModeList->setTextBottomMargin(3);
    m_blendModeList->createTextItem();
    m_blendModeList->setListWidth(148);
    m_blendModeList->setListTextHeight(22);
    m_blendModeList->setListSeparatorHeight(1);
    m_blendModeList->setListFontName(text(L"Helvetica"));
    m_blendModeList->setListFontSize(10);
    // The texts go in by table order. Separators are added between them, but
    // handleBlendModeChanged takes the index it gets as a count of texts alone.
    for (const BlendEntry& entry : kBlendTable) {
        m_blendModeList->addTextToList(TpLayerPaneController::getBlendText(entry.mode));
        if (entry.separatorAfter)
            m_blendModeList->addSeparatorToList();
    }
    m_blendModeList->sigSelection.addCallback(
        new qoRTB::FunctionArgMember<int, TpLayerPaneFooterLayout>(this,
                                                                   &TpLayerPaneFooterLayout::handleBlendModeChanged),
        signalClient());
}

// The position in kTexts is the operation number, which the enabled array in updatePopupList and
// the switch in performSelecteditem also go by. A new operation has to be entered at the same
// place in all of them. The Lock text here is a placeholder that updatePopupList replaces each
// time the menu opens.
void TpLayerPaneFooterLayout::buildLayerMenu()
{
    static const wchar_t* const kTexts[kOperationCount] = {
        L"Merge Visible", L"Merge Group",  L"Merge Layers",  L"Rasterize Text Layer", L"Delete Hidden Layers",
        L"Delete",        L"Lock",         L"Rename",        L"Duplicate",            L"Clear",
        L"Ungroup",       L"Group Layers", L"New Group",     L"Add Image...",         L"New Layer",
    };
    // A separator follows these operations.
    static const int kGroupEnds[] = {kMergeLayers, kRasterizeText, kDuplicate, kClear, kNewGroup};
    m_popupMenu = new TpPanePopupMenu(m_pane);
    m_popupMenu->setHaveSelectIcon(false);
    m_popupMenu->setWidth(148);
    m_popupMenu->setTextHeight(22);
    m_popupMenu->setSeparatorHeight(1);
    m_popupMenu->setFontName(text(L"Helvetica"));
    m_popupMenu->setFontSize(10);
    for (int op = 0; op < kOperationCount; ++op) {
        // The count of texts before the add is the position the new entry gets. Keeping it in the
        // map lets the other methods go from operation to entry and back without assuming the two
        // numbers are equal.
        m_menuItemMap[op] = m_popupMenu->textCount();
        m_popupMenu->addText(text(kTexts[op]));
        for (int end : kGroupEnds)
            if (end == op)
                m_popupMenu->addSeparator();
    }
    m_popupMenu->sigActivated.addCallback(
        new qoRTB::FunctionArgMember<int, TpLayerPaneFooterLayout>(this, &TpLayerPaneFooterLayout::performSelecteditem),
        signalClient());
}

// The entry's position in the popup menu, or -1 for a number outside the operations.
int TpLayerPaneFooterLayout::menuEntryOf(int operation) const
{
    return operation >= 0 && operation < kOperationCount ? m_menuItemMap[operation] : -1;
}

// ---- state shown ------------------------------------------------------------------------

bool TpLayerPaneFooterLayout::onUpdate(qoUI::WindowUpdateContext* ctx)
{
    // The buttons' states are read anew before the base class handles the update, so that the pass
    // works with the current ones.
    handleItemUpdate();
    return qoUI::WindowLayout::onUpdate(ctx);
}

void TpLayerPaneFooterLayout::handleItemUpdate()
{
    if (!m_initialized)
        return;
    TpLayerPaneController& c = layers();
    // In animation mode the five buttons are disabled together and the tests below are skipped.
    // The first pass after the mode ends sets them again.
    if (c.isAnimationMode()) {
        for (TpPanImageItem* button : {m_addLayerButton, m_addGroupButton, m_importButton, m_clearButton, m_menuButton})
            button->setDisabled(true);
        return;
    }
    m_menuButton->setDisabled(false);
    m_addLayerButton->setDisabled(false);
    // Without a menu manager the clear, group and import buttons keep the state they had.
    if (TpDevuroMenuManager* menus = menuManager()) {
        m_clearButton->setDisabled(!menus->canEditClear());
        m_addGroupButton->setDisabled(!c.canAddLayerGroup());
        m_importButton->setDisabled(!menus->canFileAddImage());
    }
}

// Commands other than the four with a button here are ignored, so a caller may pass one without
// checking it first.
void TpLayerPaneFooterLayout::updateButtonTooltip(int command)
{
    TpPanImageItem* button = command == 534   ? m_clearButton
                             : command == 544 ? m_importButton
                             : command == 590 ? m_addLayerButton
                             : command == 736 ? m_addGroupButton
                                              : nullptr;
    if (button)
        button->setTip(commandLabel(command));
}

// Hides the controls of both rows, where handleItemUpdate only disables the buttons. The casts
// give the list's elements one common type, which the loop's braced list needs.
void TpLayerPaneFooterLayout::disableAnimModeItems(bool disable)
{
    for (qoUI::WindowLayoutItem* item : {static_cast<qoUI::WindowLayoutItem*>(m_addLayerButton),
                                         static_cast<qoUI::WindowLayoutItem*>(m_addGroupButton),
                                         static_cast<qoUI::WindowLayoutItem*>(m_importButton),
                                         static_cast<qoUI::WindowLayoutItem*>(m_clearButton),
                                         static_cast<qoUI::WindowLayoutItem*>(m_menuButton),
                                         static_cast<qoUI::WindowLayoutItem*>(m_blendModeList),
                                         static_cast<qoUI::WindowLayoutItem*>(m_opacityRegulator)})
        item->setVisible(!disable);
}

void TpLayerPaneFooterLayout::updateActiveLayerBlendMode()
{
    TpLayerPaneController& c = layers();
    const int stack = c.getLayerStack();
    void* current = PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(stack), stack, true);
    // Without a current layer the list shows mode 0, Normal.
    const int mode = current ? int(PaintCore.GetLayerBlendMode(current, stack)) : 0;
    const bool group = c.isCurrentLayerIsGroup();
    int index = blendIndexOf(mode);
    // The pass-through entry is hidden for a layer that is not a group, so such a layer is shown
    // as Normal instead of by an entry the user can't see.
    if (index == kPassThroughIndex && !group)
        index = blendIndexOf(0);
    // The text is changed without the selection signal. With it, merely showing another layer's
    // mode would run handleBlendModeChanged and send a blend command to the controller.
    m_blendModeList->updateTextWithoutSendSig(index);
    m_blendModeList->setTextItemVisible(kPassThroughIndex, group);
    m_blendModeList->setSeparatorItemVisible(kPassThroughSeparator, group);
    updateBlendModeAndRegulatorRep();
}

void TpLayerPaneFooterLayout::updateBlendModeAndRegulatorRep()
{
    TpLayerPaneController& c = layers();
    const int stack = c.getLayerStack();
    const qo::vector<int> selected = c.getMultiSelectedLayer();
    // Both controls act on the whole selection, so one locked or inactive layer disables them:
    // with three layers selected and one of them locked, neither can be used. An empty selection
    // disables them as well.
    bool disabled = selected.empty();
    for (int layer : selected)
        disabled = disabled || PaintCore.isLayerLocked(layer, stack) || !PaintCore.isLayerActive(layer, stack, nullptr);
    m_blendModeList->setDisabled(disabled);
    m_opacityRegulator->setDisabled(disabled);
}

void TpLayerPaneFooterLayout::updateActiveLayerOpacity(float opacity)
{
    // Adding 0.5 before the cast rounds to the nearest percent: 0.256 gives 26.1 and so 26, where
    // the cast alone would give 25.
    m_opacityRegulator->updateCurrentValue(int(opacity * 100 + 0.5f), false);
}

// Called just before the menu opens, so the entries match the selection at that moment. The array
// is in operation order, and the map finds the entry for each operation. New Layer has no
// condition.
void TpLayerPaneFooterLayout::updatePopupList()
{
    if (!menuManager() || !m_popupMenu)
        return;
    TpDevuroMenuManager& menus = *menuManager();
    TpLayerPaneController& c = layers();
    const bool enabled[kOperationCount] = {
        c.canMergeVisible(),       c.canMergeGroup(),        c.canMergeLayers(),    c.canRasterizeTextLayer(),
        c.canDeleteInvisible(),    c.canDeleteLayer(),       c.canLockOrUnLockLayers(), c.canLockOrUnLockLayers(),
        c.canDuplicateLayers(),    menus.canEditClear(),     c.canUngroup(),        c.canGroupLayers(),
        c.canAddLayerGroup(),      menus.canFileAddImage(),  true,
    };
    for (int op = 0; op < kOperationCount; ++op)
        m_popupMenu->setTextItemDisable(m_menuItemMap[op], !enabled[op]);
    // The label follows the same test as the action in performSelecteditem. With one of two
    // selected layers locked it reads "Lock Layers", and picking it locks both; only when all are
    // locked does it unlock.
    m_popupMenu->setText(m_menuItemMap[kLock], text(c.isSelectedLayerAllLocked() ? L"UnLock Layers" : L"Lock Layers"));
}

// ---- the user ------------------------------------------------------------------------------

bool TpLayerPaneFooterLayout::layerStackBusy() const
{
    const auto* pane = dynamic_cast<const TpLayerPane*>(m_pane);
    return pane && pane->isLayerStackBusy();
}

bool TpLayerPaneFooterLayout::forwardMouseEvent(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    // During a drag the regulator gets the events whatever item lies under the pointer, so the
    // drag goes on when the pointer leaves it.
    if (m_opacityRegulator->isDragging()) {
        if (!event.isInitialPress())
            return m_opacityRegulator->onMouseEvent(event);
        // A press while the regulator still drags: its release went elsewhere
        // (a modal dialog took it).  The drag ends first, recorded.
        qoUI::MouseEvent release(event.getLocalXY(), event.getWindowXY(), event.getScreenXY(), event.newButton(), 0,
                                 1, event.getModifiers());
        m_opacityRegulator->onMouseEvent(release);
    }
    // After a drag that had to be ended, the same press carries on here and can start a new action
    // on the control it hit.
    if (!item || !event.isInitialPress())
        return false;
    qoUI::WindowLayoutItem* controls[] = {m_addLayerButton, m_addGroupButton, m_importButton, m_clearButton,
                                          m_menuButton,     m_blendModeList,  m_opacityRegulator};
    for (qoUI::WindowLayoutItem* control : controls) {
        qoUI::WindowLayoutItemFinder finder;
        auto* layout = dynamic_cast<qoUI::WindowLayout*>(control);
        // The item hit may be a part inside the drop list or the regulator, so a control that is a
        // layout is searched for it. Hidden controls are passed over.
        if (control->isVisible() && (control == item || (layout && finder.find(layout, item))))
            return control->onMouseEvent(event);
    }
    return false;
}

void TpLayerPaneFooterLayout::onButtonPress(TpPanLayoutItem* button, qoUI::MouseEvent& event)
{
    // The press signal repeats while the button is held and moved: only the
    // press itself acts.
    if (!event.isInitialPress() || layerStackBusy())
        return;
    TpLayerPaneController& c = layers();
    if (button == m_addLayerButton)
        c.addLayer(false);
    else if (button == m_addGroupButton)
        c.addLayerGroup();
    else if (button == m_importButton)
        c.addImage();
    else if (button == m_clearButton)
        c.clearLayer();
    else if (button == m_menuButton)
        handlePopupMenu();
}

void TpLayerPaneFooterLayout::handlePopupMenu()
{
    // A press on the button while the menu is open closes it.
    if (m_popupMenu->isVisible()) {
        m_popupMenu->hide();
        return;
    }
    qoUI::Rectangle r;
    if (!m_pane || !TpPaneUtil::itemRegion(m_pane, m_menuButton, r))
        return;
    const qoUI::Rectangle f = m_pane->getFrame();
    const int mw = m_popupMenu->width(), mh = m_popupMenu->height();
    // Hanging down from the button's top edge, left edges aligned; the work
    // frame is that of the pane's own screen, which need not start at 0.
    int y = int(std::trunc(f.y() + r.y() + r.height() - mh + 0.5));
    double x = f.x() + r.x();
    qoUI::Rectangle work;
    if (m_pane->getWorkScreenFrame(work)) {
        // If the menu would pass the right edge, its right edge is aligned with the button's: a
        // button at 500, 20 wide, with a menu 148 wide and the work area ending at 600, gives 648,
        // so x becomes 372. If it would pass the bottom, it stands on the button's bottom edge and
        // grows upward.
        if (x + mw > work.x() + work.width())
            x = f.x() + r.x() + r.width() - mw;
        if (y < work.y())
            y = int(std::trunc(f.y() + r.y() + 0.5));
    }
    updatePopupList();
    m_popupMenu->popup(int(std::trunc(x + 0.5)), y);
}

void TpLayerPaneFooterLayout::performSelecteditem(int index)
{
    // Looks the operation up from the entry's position. A position that belongs to no operation
    // runs the loop to its end and is ignored. Busy is tested again here because the stack may
    // have become busy while the menu was open.
    int op = 0;
    while (op < kOperationCount && m_menuItemMap[op] != index)
        ++op;
    if (op == kOperationCount || layerStackBusy())
        return;
    TpLayerPaneController& c = layers();
    switch (op) {
    case kMergeVisible: c.mergeVisible(); break;
    case kMergeGroup: c.mergeGroup(); break;
    case kMergeLayers: c.mergeLayers(); break;
    case kRasterizeText: c.rasterizeTextLayer(); break;
    case kDeleteHidden: c.deleteInvisible(); break;
    case kDelete: c.performDeleteLayer(); break;
    case kLock: c.setLayerLocked(!c.isSelectedLayerAllLocked(), c.getMultiSelectedLayer()); break;
    case kRename: c.renameLayer(); break;
    case kDuplicate: c.duplicateLayers(); break;
    case kClear: c.clearLayer(); break;
    case kUngroup: c.unGroupLayers(); break;
    case kGroupLayers: c.groupLayers(); break;
    case kNewGroup: c.addLayerGroup(); break;
    case kAddImage: c.addImage(); break;
    case kNewLayer: c.addLayer(false); break;
    }
}

void TpLayerPaneFooterLayout::handleBlendModeChanged(int index)
{
    if (index < 0 || index >= kBlendEntries || layerStackBusy())
        return;
    layers().setBlendMode(kBlendTable[index].command);
}

// A drag comes as a call with begin, then steps without end, then one with end. The row shows each
// value at once, while the controller gets unrecorded steps and a single recorded change at the
// end. If the start is refused, m_changingOpacity stays false and the steps that follow are
// ignored.
void TpLayerPaneFooterLayout::ChangeOpacity(int percent, bool record, bool end, bool begin)
{
    TpLayerPaneController& c = layers();
    if (begin) {
        // The press: the start opacities are kept; nothing is recorded yet.
        m_opacitySetLive = false;
        m_startPercent = percent;
        m_changingOpacity = !layerStackBusy() && c.startChangeTransparency(c.getMultiSelectedLayer());
        return;
    }
    // A typed value comes as one call with record and end and no begin before it, so the start
    // opacities have to be taken here first. Typing 40 thus runs start, a recorded change to 0.40,
    // and stop in this one call.
    const bool typed = record && end && !m_changingOpacity;
    if (typed)
        m_changingOpacity = !layerStackBusy() && c.startChangeTransparency(c.getMultiSelectedLayer());
    if (!m_changingOpacity)
        return;
    const float value = float(m_opacityRegulator->getCurrentValue()) / 100.0f;
    // The active row's own display follows the percent directly; there may be no list or no active
    // row.
    if (auto* pane = dynamic_cast<TpLayerPane*>(m_pane))
        if (TpLayerItem* active = pane->list() ? pane->list()->getActiveLayer() : nullptr)
            active->doChangeTransparency(float(percent) / 100.0f, true);
    if (!end) {
        m_opacitySetLive = true;
        c.doChangeTransparency(value, false);
        return;
    }
    // The release, or a typed value: one recorded change from the start
    // opacities; a press released without a change records nothing.
    if (typed || m_opacitySetLive || percent != m_startPercent)
        c.doChangeTransparency(value, true);
    // Ends what startChangeTransparency began, also when nothing was recorded. Clearing the flags
    // afterwards lets the next typed value be recognised as one.
    c.stopChangeTransparency();
    m_changingOpacity = false;
    m_opacitySetLive = false;
}

// While the regulator's value is being edited the controller's updates are blocked, and they are
// let through again when the editing ends. Both signals are needed: without the second the block
// would stay.
void TpLayerPaneFooterLayout::regulatorFocusedChange(bool focused) { layers().setUpdatesBlocked(focused, false); }
