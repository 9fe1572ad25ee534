#pragma once

#include <array>
#include <memory>

#include "TpColorPaletteGeometry.h"
#include "TpColorPaletteView.h"
#include "TpPane.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class TpColorLibraryLayout;
class TpColorPaletteController;
class TpColorPaletteLayout;

class ilVQMemoryImg;

namespace qoUI {
class ILayoutItemVisitContext;
class NumEditBox;
class Timer;
class WindowLayout;
} // namespace qoUI

// The colour palette's floating pane: the picker and the two colour
// libraries in a grid of four 150 by 175 cells.  The picker is centred on the
// point it is shown at, kept on the work screen; the libraries go on the
// sides of it where the screen has room.  A quarter second after the pointer
// left it fades out over 0.15 s and closes.  Every gesture goes to the
// controller, every update from it to the parts.
class TpColorPalettePane : public TpPane, public TpColorPaletteView
{
public:
    // Makes the pane manager's palette pane the program's palette's, made
    // at its first showing.
    static void registerPane();

    // The controller is borrowed and outlives the pane.
    explicit TpColorPalettePane(TpColorPaletteController* controller);
    ~TpColorPalettePane() override;

    // ---- TpColorPaletteView --------------------------------------------------
    bool isRealized() const override { return qoUI::Window::isRealized(); }
    void realize() override { realizeWindow(); }
    bool isShown() const override { return isVisible(); }
    void show() override { raiseWindow(); }
    void hide() override { hideWindow(); }
    void updateColorChip(int chip, const qo::Reference<ilVQMemoryImg>& image) override;
    void updateGradientColorChip(int chip, const qo::Reference<ilVQMemoryImg>& image) override;
    void updateFlatColorCursor(const qo::Reference<ilVQMemoryImg>& image) override;
    void updateGradientColorCursor(const qo::Reference<ilVQMemoryImg>& image) override;
    void resetColorChips() override;
    void resetGradientColorChips() override;
    void updateColorPalette(const PaintColor& colour) override;
    void updateColorTransparencyButton(const PaintColor& colour) override;
    void updateColorOpacity(int percent) override;
    void setColorOpacityRegulatorStyle(int style) override;
    void setColorFlatChipsLayoutVisible(bool visible) override;
    void setColorGradientChipsLayoutVisible(bool visible) override;
    bool isColorGradientChipsLayoutVisible() const override;
    void updatePanePosition(double x, double y) override;
    void updatePaneContainers(bool fromSwitch) override;
    void breakFadingOut() override;

    // ---- the window and the pointer -------------------------------------------
    void onInit() override;
    void onWindowCreated(qoUI::Window* window) override;
    void onActive(bool active) override;
    bool onLeave() override;
    // After an update pass the libraries' frame goes over their chips again.
    void onVisitEnd(qoUI::ILayoutItemVisitContext* ctx) override;
    bool handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item) override;
    bool handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item) override;
    bool handleMouseEvent(qoUI::MouseEvent& event) override;
    bool handleMouseWheel(qoUI::WheelEvent& event) override;
    bool handleWindowScaleFactorChanged(qoUI::Window* window, float factor) override;

    TpColorPaletteLayout* picker() const { return m_picker.get(); }
    TpColorLibraryLayout* flatLibrary() const { return m_flat.get(); }
    TpColorLibraryLayout* gradientLibrary() const { return m_gradient.get(); }
    // The cell that holds the picker now: 0 lower left, 1 lower right,
    // 2 upper left, 3 upper right.
    int pickerCell() const { return m_pickerCell; }
    bool isFading() const { return m_fading; }

private:
    void initItems();
    void connectEvents();
    qoUI::WindowLayoutItem* partItem(int part) const;
    void onColorSelected(const PaintColor& colour);
    void onColorChanging(const PaintColor& colour);
    void onColorFirstChanging(const PaintColor& colour);
    void setOpacityEditing(bool editing) { m_opacityEditing = editing; }
    void onFadingTimer(qoUI::Timer*);
    void stopFading();
    // The libraries' frame (their background), at the canvas view's
    // resolution; loaded at its first use and again after a scale change.
    ilVQMemoryImg* libraryFrame();

    TpColorPaletteController* m_controller;
    qoRTB::SignalClient m_client;
    qo::Reference<TpColorPaletteLayout> m_picker;
    qo::Reference<TpColorLibraryLayout> m_flat, m_gradient;
    qo::Reference<qoUI::WindowLayout> m_lowerRow, m_upperRow;
    std::array<qo::Reference<qoUI::WindowLayout>, 4> m_cells;
    qo::Reference<qoUI::NumEditBox> m_editBox;
    std::unique_ptr<qoUI::Timer> m_fadingTimer;
    int m_fadeTicks = 0;
    bool m_fading = false;
    TpColorPaletteGeometry::Arrangement m_arrangement;
    int m_pickerCell = 0;
    bool m_opacityEditing = false;
    qo::Reference<ilVQMemoryImg> m_libraryFrame;
};
