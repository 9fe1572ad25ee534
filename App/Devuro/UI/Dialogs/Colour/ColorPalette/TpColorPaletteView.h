#pragma once

#include "PaintColor.h"
#include "qoReference.h"

class ilVQMemoryImg;

// The palette pane as its controller drives it: its window, the chips of its
// two libraries, the picker and its opacity controls, the arrangement of its
// cells and its place on the screen.  Every call but isRealized and realize
// is made only on a realized pane.  Chip 0 is a library's current chip, 1 to
// 9 its presets.
class TpColorPaletteView
{
public:
    virtual ~TpColorPaletteView() = default;

    // Whether the pane's window exists; it is made at the first showing.
    virtual bool isRealized() const = 0;
    virtual void realize() = 0;
    virtual bool isShown() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

    virtual void updateColorChip(int chip, const qo::Reference<ilVQMemoryImg>& image) = 0;
    virtual void updateGradientColorChip(int chip, const qo::Reference<ilVQMemoryImg>& image) = 0;
    // The picture the pointer carries while a current chip is dragged.
    virtual void updateFlatColorCursor(const qo::Reference<ilVQMemoryImg>& image) = 0;
    virtual void updateGradientColorCursor(const qo::Reference<ilVQMemoryImg>& image) = 0;
    // Both libraries take all their chips afresh from the controller.
    virtual void resetColorChips() = 0;
    virtual void resetGradientColorChips() = 0;

    // The picker shows the colour, and the transparency button the colour a
    // press on it would give.
    virtual void updateColorPalette(const PaintColor& colour) = 0;
    virtual void updateColorTransparencyButton(const PaintColor& colour) = 0;
    virtual void updateColorOpacity(int percent) = 0;
    // 0 the transparency button, 1 neither, 2 the opacity regulator.
    virtual void setColorOpacityRegulatorStyle(int style) = 0;

    virtual void setColorFlatChipsLayoutVisible(bool visible) = 0;
    virtual void setColorGradientChipsLayoutVisible(bool visible) = 0;
    virtual bool isColorGradientChipsLayoutVisible() const = 0;

    // The picker's centre at a point measured from the main window's
    // bottom-left corner; then the libraries around it.
    virtual void updatePanePosition(double x, double y) = 0;
    virtual void updatePaneContainers(bool fromSwitch) = 0;
    virtual void breakFadingOut() = 0;
};
