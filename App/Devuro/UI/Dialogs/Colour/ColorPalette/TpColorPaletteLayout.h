#pragma once

#include <functional>

#include "PaintColor.h"
#include "TpColorPaletteGeometry.h"
#include "qoColor.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class ilVQMemoryImg;
class TpButton;
class TpColorTransparencyButton;
class TpPane;
class TpRegulator;
class TpToggleButton;

namespace qoUI {
class EditBox;
class GenericLayoutItemRep;
} // namespace qoUI

// The palette pane's picker cell, 150 by 175 points: a hue ring about a
// saturation-lightness diamond over the colour (split into the colour before
// and during a gesture), with the transparency button, the canvas picker,
// the opacity regulator and the library switch.  Presses and drags on the
// ring and the diamond become colours told through its signals; a gesture
// begun on the ring changes only the hue, one begun in the diamond only
// saturation and lightness.  It keeps its own copy of the colour, as hue,
// saturation and lightness, and of the opacity, for drawing only.
class TpColorPaletteLayout : public qoUI::WindowLayout
{
public:
    enum Button : unsigned int { kPickerButton = 0, kLibrarySwitch = 1, kTransparencyButton = 2 };

    // The edit box is the pane's, for typed opacities; without a pane
    // nothing is redrawn.
    TpColorPaletteLayout(const qoString::CString& name, qoUI::EditBox* editBox, TpPane* pane);
    ~TpColorPaletteLayout() override;
    // Whether pointer input is taken now (not in the moment after a
    // showing); without a gate it always is.
    void setInputGate(std::function<bool()> accepts) { m_accepts = std::move(accepts); }

    // Takes the colour's hue, saturation and lightness; its alpha is not
    // shown, the picker's opacity is.
    void setColor(const PaintColor& colour);
    void setOpacity(int percent);
    int opacity() const { return m_opacity; }
    // 0 the transparency button, 1 neither, 2 the opacity regulator.
    void setColorOpacityRegulatorStyle(int style);
    void setColorForTransparencyBtn(const PaintColor& colour);
    // The pictures again, at the canvas view's resolution.
    void loadImage();
    void updatePaletteImage();
    void refreshColorTransparencyImage();
    void updateColorTransparencyImage();

    const qoColor::HSL& hsl() const { return m_hsl; }
    // The composed picture of the picker, pixel for pixel.
    ilVQMemoryImg* paletteImage() const { return m_paletteLayer.get(); }
    TpColorTransparencyButton* transparencyButton() const { return m_transparency.get(); }
    TpToggleButton* librarySwitch() const { return m_librarySwitch.get(); }
    TpButton* pickerButton() const { return m_picker.get(); }
    TpRegulator* regulator() const { return m_regulator.get(); }

    bool onMouseEvent(qoUI::MouseEvent& event) override;
    // The controls' clicks, by their ids.
    void onButtonClick(unsigned int id);
    // The regulator's (value, pressed or typed, final, start).
    void onColorOpacityChange(int value, bool pressed, bool final, bool start);

    qoRTB::SignalVoid pickerClicked;
    qoRTB::SignalVoid libSwitchClicked;
    qoRTB::SignalVoid transparencyClicked;
    // (r, g, b, 1), r, g and b snapped: at a gesture's end, during it and at
    // its first change.
    qoRTB::SignalArg<const PaintColor&> colorSelected;
    qoRTB::SignalArg<const PaintColor&> colorChanging;
    qoRTB::SignalArg<const PaintColor&> colorFirstChanging;
    qoRTB::SignalArg<int> opacityChanged;
    qoRTB::SignalArg<bool> opacityEditing;

private:
    using Gesture = TpColorPaletteGeometry::Gesture;
    using Offset = TpColorPaletteGeometry::Offset;

    void init(qoUI::EditBox* editBox);
    PaintColor currentColor() const;
    PaintColor displayColor(const PaintColor& colour, int percent) const;
    // The picker drawn with one colour, or split between last and current.
    void compose(const PaintColor* last, const PaintColor& current);
    bool press(Offset p);
    bool drag(Offset p);
    bool release();
    void onClicked(unsigned int id) { onButtonClick(id); }
    // The transparency button's tip after its command's hotkey changed.
    void updateButtonTooltip(int command);
    void onEditing(bool editing) { opacityEditing.send(editing); }

    qoRTB::SignalClient m_client;
    PaintColor m_colorAtPress;
    qoColor::HSL m_hsl;
    qo::Reference<ilVQMemoryImg> m_paletteMask, m_paletteLayer, m_paletteBase, m_opacityBackground;
    qo::Reference<ilVQMemoryImg> m_currentMask, m_currentLayer, m_lastMask, m_lastLayer;
    qo::Reference<ilVQMemoryImg> m_diamondMask, m_diamondLayer, m_hueRing, m_hueMarker;
    TpPane* m_pane;
    qo::Reference<qoUI::GenericLayoutItemRep> m_rep;
    qo::Reference<TpButton> m_picker;
    qo::Reference<TpToggleButton> m_librarySwitch;
    qo::Reference<TpRegulator> m_regulator;
    qo::Reference<TpColorTransparencyButton> m_transparency;
    std::function<bool()> m_accepts;
    Gesture m_gesture = Gesture::kNone;
    int m_opacity = 100;
    int m_opacityAtDragStart = 100;
    bool m_buttonHeld = false;
    int m_regulatorStyle = -1;
};
