#pragma once

#include "TpLayerPaneController.h"
#include "qoLinearVector2.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class TpLayerDoubleStateLayoutItem;
class TpLayerLayoutItem;
class TpLayersLayout;

namespace qoUI {
class Image;
class MouseEvent;
} // namespace qoUI

// The base of the rows of the layer list: the layer it shows (index and
// stack), whether it is the active row and selected, the child items every
// row has (eye, colour label, opacity gauge, move handle, lock) and the rule
// that shows them for the row's state, and what a click on the row does.
// The list owns its rows; a row keeps a plain pointer to the list.
class TpLayerItem : public qoUI::WindowLayout
{
public:
    enum EStatus : int { kNormal = 0, kActive = 1 };

    static const char* opacitySliderName() { return "opacity_slider"; }
    static const char* moveLayerName() { return "MoverHandler"; }
    // The label images by colour label, 0 none to 7 gray; another number
    // shows none.
    static const wchar_t* colorLabelImage(int label);

    explicit TpLayerItem(TpLayersLayout* list);
    ~TpLayerItem() override;

    // ---- what the list binds the row to -----------------------------------------
    int getLayerIndex() const { return m_layerIndex; }
    void setLayerIndex(int index) { m_layerIndex = index; }
    int getLayerStack() const { return m_layerStack; }
    void setLayerStack(int stack) { m_layerStack = stack; }
    EStatus getStatus() const { return m_status; }
    void setStatus(EStatus status) { m_status = status; }
    bool isSelected() const { return m_selected; }
    // Nothing for the engine's temporary layer.
    void setSelected(bool selected, bool refreshThumbnail);
    bool isActive() const;
    void setHoverred(bool hovered) { m_hovered = hovered; }
    void setMovingStatus(TpLayerPaneController::MOVE_LAYER_STATUS status) { m_movingStatus = status; }
    TpLayerPaneController::MOVE_LAYER_STATUS getMovingStatus() const { return m_movingStatus; }
    int colorLabel() const { return m_colorLabel; }
    // Visibility as the list means it; the resize form leaves that record.
    qoUI::WindowLayoutItem* setVisible(bool visible) override;
    void setVisibleForResize(bool visible) { qoUI::WindowLayout::setVisible(visible); }
    bool orginalVisible() const { return m_recordedVisible; }

    // ---- the row's look, by kind of row ----------------------------------------
    virtual void update(bool forceThumbnail);
    virtual void updateThumbnail(bool active, bool preview);
    // The row's picture as it follows the pointer while dragged; null when
    // the row has none.
    virtual qo::Reference<qoUI::Image> getPreviewImage();
    virtual void setContentOffsetLevel(int level);
    virtual bool isGroupFolder() const { return false; }
    virtual void doChangeTransparency(float opacity, bool redraw);
    virtual void updateSize();
    virtual void init() = 0;
    virtual void setColorLabel(int label);
    virtual bool IsMarkingMenuArea(const qoLinear::Point2& p) const;
    // Shows the child items that the row's state calls for.
    virtual void updateItemVisible();
    // The move handle only while the list shows more than one layer.
    void updateMoveLayerItem();
    // The colour label shows, or goes, as the mode has it for the row's stack.
    void onModeChangedUpdateUI();

    // ---- the user ---------------------------------------------------------------
    // A left click: plain makes the layer current, with Ctrl it toggles the
    // row in the selection, with Shift it selects the range to it.  A plain
    // press on the row's picture opens the layer marking menu there.
    bool onMouseEvent(qoUI::MouseEvent& event) override;
    bool onLeave() override;
    // The recorded toggle, performed: flips the row's selection.
    bool onToggleSelected();
    // The eye was flipped: hides or shows the row's layer, found by its
    // handle after the tools have left their modes.
    void onSetHide(bool visible);
    // A press on the colour label: the labels' marking menu for this row.
    void onCustomMMMouseEvent(qoUI::MouseEvent& event);
    void onSetLock(bool unlocked);

    TpLayersLayout* list() const { return m_layersLayout; }

protected:
    TpLayerPaneController& controller() const { return *TpLayerPaneController::instance(); }
    bool layerHidden() const;
    bool layerLocked() const;
    bool transparencyLocked() const;
    bool parentLocked() const;
    bool isTempLayer() const;
    void updateColorLabel(int label);
    // Whether the label and lock show for a stack (not in a flipbook's
    // frames, not for an unbound row).
    bool showColorLabel() const;
    bool showLock(bool multi) const;
    // Whether the row shows its lock toggle now: in its right column, which
    // only a selected row shows.
    bool lockToggleShown() const;

    // The items the subclass builds; every use skips a missing one.
    TpLayerDoubleStateLayoutItem* m_eyeItem = nullptr;
    TpLayerDoubleStateLayoutItem* m_lockItem = nullptr;
    qo::Reference<TpLayerDoubleStateLayoutItem> m_eyeItemRef;
    qo::Reference<TpLayerDoubleStateLayoutItem> m_lockItemRef;
    qo::Reference<qoUI::WindowLayout> m_moveAndLockLayout;
    TpLayerLayoutItem* m_moveItem = nullptr;
    qo::Reference<TpLayerLayoutItem> m_moveItemRef;
    qo::Reference<TpLayerLayoutItem> m_colorLabelItem;
    qoUI::WindowLayout* m_opacitySlider = nullptr;
    qoUI::WindowLayout* m_opacityPosLayout = nullptr;
    qoUI::WindowLayoutItem* m_opacityPos = nullptr;
    qoUI::WindowLayout* m_eyeAndColorLayout = nullptr;
    qoRTB::SignalClient m_client;

private:
    void setColorLabelVisiable(bool visible);
    // The right column with the move handle and the lock shows.
    bool rightColumnShown() const;
    // The row's state calls for the lock toggle, its column aside.
    bool lockWanted(bool multi) const;
    // Opens the layer marking menu at the press when it lies in the row's
    // marking-menu area; preview: the current layer stayed the same.
    void startMarkingMenu(qoUI::MouseEvent& event, bool preview);

    TpLayersLayout* m_layersLayout; // not owned: the list owns the row
    EStatus m_status = kNormal;
    int m_colorLabel = 0;
    int m_layerIndex = 0;
    int m_layerStack = -1;
    bool m_hovered = false;
    bool m_selected = false;
    bool m_recordedVisible = true;
    bool m_colorLabelDetached = false;
    TpLayerPaneController::MOVE_LAYER_STATUS m_movingStatus = TpLayerPaneController::kMoveNone;
};
