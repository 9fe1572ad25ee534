#pragma once

#include "PaintColor.h"
#include "TpLayerPaneController.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class ilVQMemoryImg;
class TpLayerDoubleStateLayoutItem;
class TpLayerLayoutItem;
class TpLayersLayout;

namespace qoUI {
class GenericLayoutItemRep;
class MouseEvent;
} // namespace qoUI

// The bottom row of the layer list, standing for the document's background
// colour: an eye that switches the colour on and off, the label, and a well
// showing the colour.  A press on the well opens the colour palette in its
// background style beside the pointer, and the colour picked there (or its
// transparent choice, which switches the colour off) becomes the
// document's, one recorded action each.  A press elsewhere on the row opens
// the menu for adding layers.  While a drag would drop layers at the bottom
// of the stack the row marks its top edge.  The list owns the row; the row
// keeps a plain pointer to it.
class TpBackgroundLayerLayout : public qoUI::WindowLayout
{
public:
    static constexpr int kEyeSide = 20;
    static constexpr int kWellSide = 42;
    // The well's left edge lies this far left of the row's right edge.
    static constexpr int kWellFromRight = 57;
    // Presses right of the row's width less this and the well open no menu.
    static constexpr int kMenuRightMargin = 15;

    TpBackgroundLayerLayout(const qoString::CString& name, TpLayersLayout* list);
    ~TpBackgroundLayerLayout() override;

    // The switch and the colour as the document has them now, drawn again.
    void update();
    // Takes the list's row width first.
    void updateSize();
    bool onUpdate(qoUI::WindowUpdateContext* ctx) override;
    // A left press on the row's body opens the menu for adding layers.
    bool onMouseEvent(qoUI::MouseEvent& event) override;

    void setMovingStatus(TpLayerPaneController::MOVE_LAYER_STATUS status) { m_movingStatus = status; }
    TpLayerPaneController::MOVE_LAYER_STATUS getMovingStatus() const { return m_movingStatus; }

    TpLayerDoubleStateLayoutItem* eye() const { return m_eyeItem.get(); }
    TpLayerLayoutItem* colorWell() const { return m_colorWell.get(); }
    // The row's picture and the well's, as their reps show them.
    ilVQMemoryImg* backgroundImage() const { return m_background.get(); }
    ilVQMemoryImg* wellImage() const { return m_wellShown.get(); }

private:
    TpLayerPaneController& controller() const { return *TpLayerPaneController::instance(); }
    void init();
    // The mask, disc and frame of the well at the pane's scale.
    void loadImages();
    // The colour cut to the mask under the frame, faded while the
    // background is off (then the well takes no press).
    void updateColorWell(const PaintColor& colour);
    void generateBackgroundImg();
    // The document's colour in the order the well's pixels hold it.
    PaintColor shownColor() const;
    void onSetHide(bool on);
    void onWellEvent(qoUI::MouseEvent& event);
    void showColorPalettePane(double x, double y);
    // A colour from the palette opened for the background.
    void notifyColorChanged(const PaintColor& colour);

    TpLayersLayout* m_list; // not owned: the list owns the row
    qo::Reference<TpLayerDoubleStateLayoutItem> m_eyeItem;
    qo::Reference<TpLayerLayoutItem> m_colorWell;
    qo::Reference<qoUI::GenericLayoutItemRep> m_rep;
    qo::Reference<qoUI::GenericLayoutItemRep> m_wellRep;
    qo::Reference<ilVQMemoryImg> m_wellMask;
    qo::Reference<ilVQMemoryImg> m_wellColorImage;
    qo::Reference<ilVQMemoryImg> m_wellImage;
    qo::Reference<ilVQMemoryImg> m_wellFrame;
    qo::Reference<ilVQMemoryImg> m_wellShown;
    qo::Reference<ilVQMemoryImg> m_background;
    int m_width;
    int m_height;
    int m_loadedScale = 0;
    TpLayerPaneController::MOVE_LAYER_STATUS m_movingStatus = TpLayerPaneController::kMoveNone;
    qoRTB::SignalClient m_client;
};
