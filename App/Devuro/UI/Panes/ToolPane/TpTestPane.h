#pragma once

#include "TpPane.h"
#include "qoReference.h"
#include "qoRTBSignalBase.h"

class TpButton;
class TpPaneDropList;
class TpPaneScrollBar;

namespace qoUI {
class EditBox;
class Slider;
class WindowLayoutItem;
} // namespace qoUI

// Where both test panes go: centred across the main window, with their
// lower edge at its vertical middle.
void centredOnMainWindow(const qoUI::Window& pane, qoLinear::Point2& out);

// A developer's pane that holds one of each common widget of the panes
// (sliders, scroll bars, a button, a drop list and a native edit box) and
// prints on standard output what they report.  The drop list sets the
// mode of the mask-based selection tool.  Shown only on request (see
// TpTestPaneController).
class TpTestPane : public TpPane
{
public:
    TpTestPane();
    ~TpTestPane() override;

    qoUI::Slider* horizontalSlider() const { return m_hSlider.get(); }
    qoUI::Slider* verticalSlider() const { return m_vSlider.get(); }
    TpPaneDropList* dropList() const { return m_dropList.get(); }
    qoUI::EditBox* editBox() const { return m_editBox.get(); }

    // ---- the pane --------------------------------------------------------------
    void onInit() override;
    // Centred across the main window, at its vertical middle.
    bool getDefaultPosition(qoLinear::Point2& out) const override;
    void onWindowCreated(qoUI::Window* window) override;
    void onActive(bool active) override;
    bool isMoveGrip(qoUI::WindowLayoutItem* item) override;
    bool handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over) override;
    bool handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item) override;
    // The sliders and scroll bars first, in turn; then the pane.
    bool handleMouseEvent(qoUI::MouseEvent& event) override;
    bool handleMousePress(qoUI::MouseEvent& event) override;
    bool handleMouseRelease(qoUI::MouseEvent& event) override;
    bool handleMouseWheel(qoUI::WheelEvent& event) override;

    // Builds the items.
    void initItems();
    // A drop-list choice: 0 replace, 1 add, 2 remove.
    void onDropListSelection(int index);

private:
    // The event lies on the item.
    bool isUnder(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item);
    void onSliderPressed(qoUI::Slider* slider, bool down);
    void onSliderChanged(qoUI::Slider* slider, int tick);
    void onEditBoxTextChanged(qoUI::EditBox* box);
    void onEditBoxActivated(qoUI::EditBox* box, bool active);

    qoRTB::SignalClient m_client;
    qo::Reference<qoUI::WindowLayoutItem> m_leftGrip;
    qo::Reference<qoUI::WindowLayout> m_rightGrip;
    qo::Reference<qoUI::Slider> m_hSlider;
    qo::Reference<qoUI::Slider> m_vSlider;
    qo::Reference<TpPaneScrollBar> m_hScrollBar;
    qo::Reference<TpPaneScrollBar> m_vScrollBar;
    qo::Reference<qoUI::EditBox> m_editBox;
    qo::Reference<TpButton> m_button;
    qo::Reference<TpPaneDropList> m_dropList;
};
