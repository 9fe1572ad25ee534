#pragma once

#include <array>

#include "qoCString.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class TpLayerPaneController;
class TpPanImageItem;
class TpPanLayoutItem;
class TpPane;
class TpPaneDropList;
class TpPanePopupMenu;
class TpRegulator;

namespace qoUI {
class EditBox;
class MouseEvent;
class WindowUpdateContext;
} // namespace qoUI

// The bar of layer controls under the layer pane's title: the blend mode and
// the opacity of the selected layers, and five buttons (new layer, new
// group, add image, clear, the layer menu).  It only shows state and passes
// every choice to the layer pane's controller, which records it; nothing is
// started while the canvas reports the layer stack busy.
class TpLayerPaneFooterLayout : public qoUI::WindowLayout
{
public:
    static constexpr int kWidth = 198;
    static constexpr int kHeight = 40;

    // One entry of the blend-mode list, in list order.
    struct BlendEntry {
        int mode;         // the engine's blend mode; 0xffff pass-through
        int command;      // the controller's blend-mode command
        bool separatorAfter;
    };
    static constexpr int kBlendEntries = 19;
    static constexpr int kPassThroughIndex = 18;
    static constexpr int kPassThroughSeparator = 4;
    static const BlendEntry kBlendTable[kBlendEntries];
    // The list index that shows the mode; Normal's for a mode without one.
    static int blendIndexOf(int mode);

    // The layer menu's operations, in menu order.
    enum Operation : int {
        kMergeVisible, kMergeGroup, kMergeLayers, kRasterizeText, kDeleteHidden, kDelete, kLock, kRename,
        kDuplicate, kClear, kUngroup, kGroupLayers, kNewGroup, kAddImage, kNewLayer, kOperationCount
    };

    // The pane and its edit box are borrowed; the edit box is lent on to the
    // opacity regulator for typing a value.
    TpLayerPaneFooterLayout(const qoString::CString& name, TpPane* pane, qoUI::EditBox* editBox, int width,
                            int height, EPlacementKind placement);
    ~TpLayerPaneFooterLayout() override;

    // Builds the controls, once.
    void initialize();
    // Every update pass brings the buttons' enabled states up to date.
    bool onUpdate(qoUI::WindowUpdateContext* ctx) override;
    void handleItemUpdate();

    static const char* AddImageItemName() { return "LayerPane.FooterImportImage"; }
    static const char* LayerMenuItemName() { return "LayerPane.FooterLayerMenu"; }

    // A pointer event of the pane over the item goes to the control that
    // holds it; a regulator being dragged takes every event until its
    // release, or until a press shows that the release was lost.  Whether a
    // control took it.
    bool forwardMouseEvent(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item);

    // The layer menu's choice: the operation whose entry it is.
    void performSelecteditem(int index);
    void handleBlendModeChanged(int index);
    // The regulator's report (value, commit, finished, started): a press
    // keeps the selected layers' opacities, the drag sets them live, and the
    // release records the change once, from the kept opacities; a typed
    // value is recorded at once.
    void ChangeOpacity(int percent, bool record, bool end, bool begin);
    // The pane holds its rebuilds while the opacity is typed.
    void regulatorFocusedChange(bool focused);
    // A hot key changed the command's label: its button's tooltip follows.
    void updateButtonTooltip(int command);
    // In a flipbook's frames the controls go.
    void disableAnimModeItems(bool disable);

    // The list shows the current layer's blend mode ("Pass Through" only for
    // a group); list and regulator are disabled for a selection that is
    // empty or holds a locked or hidden layer.
    void updateActiveLayerBlendMode();
    void updateBlendModeAndRegulatorRep();
    // The regulator shows the opacity (0 to 1), silently.
    void updateActiveLayerOpacity(float opacity);
    // The menu's entries enabled by what can run now.
    void updatePopupList();

    TpRegulator* getOpacityRegulator() const { return m_opacityRegulator; }
    TpPaneDropList* blendModeList() const { return m_blendModeList; }
    TpPanePopupMenu* layerMenu() const { return m_popupMenu.get(); }
    TpPanImageItem* addLayerButton() const { return m_addLayerButton; }
    TpPanImageItem* addGroupButton() const { return m_addGroupButton; }
    TpPanImageItem* importButton() const { return m_importButton; }
    TpPanImageItem* clearButton() const { return m_clearButton; }
    TpPanImageItem* menuButton() const { return m_menuButton; }
    // The menu entry of an operation; -1 for none.
    int menuEntryOf(int operation) const;

private:
    struct ButtonLook;
    TpPanImageItem* addButton(qoUI::WindowLayout& row, const ButtonLook& look);
    void onButtonPress(TpPanLayoutItem* button, qoUI::MouseEvent& event);
    // Opens the layer menu under the button, or closes it when open.
    void handlePopupMenu();
    bool layerStackBusy() const;
    void buildBlendList();
    void buildLayerMenu();

    TpPanImageItem* m_addLayerButton = nullptr; // the buttons, list and regulator
    TpPanImageItem* m_addGroupButton = nullptr; // are owned through the two rows
    TpPanImageItem* m_importButton = nullptr;
    TpPanImageItem* m_clearButton = nullptr;
    TpPanImageItem* m_menuButton = nullptr;
    TpPaneDropList* m_blendModeList = nullptr;
    TpRegulator* m_opacityRegulator = nullptr;
    qoUI::EditBox* m_editBox;     // the pane's
    qo::Reference<TpPanePopupMenu> m_popupMenu;
    TpPane* m_pane;               // not owned: the pane owns the footer
    bool m_initialized = false;
    // The menu entry of each operation: the identity for the menu built here.
    std::array<int, kOperationCount> m_menuItemMap{};
    // A regulator press started a change that its release records.
    bool m_changingOpacity = false;
    bool m_opacitySetLive = false;
    int m_startPercent = -1;
};
