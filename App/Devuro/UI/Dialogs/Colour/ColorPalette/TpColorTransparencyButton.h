#pragma once

#include "PaintColor.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayoutItem.h"

class ilVQMemoryImg;

namespace qoUI {
class GenericLayoutItemRep;
}

// The picker's small button between transparent and the last colour: it
// shows, through its toggle mask over its background, the colour a press
// would give.
class TpColorTransparencyButton : public qoUI::WindowLayoutItem
{
public:
    TpColorTransparencyButton(unsigned int id, const qoString::CString& name);
    ~TpColorTransparencyButton() override;

    // The pictures again at the canvas view's resolution.
    void loadImage();
    // Shows the colour; an unchanged one only with force.  Whether the
    // picture changed, for the owner to redraw it.
    bool setColor(const PaintColor& colour, bool force);
    // The colour shown, drawn afresh (after a change of resolution).
    void updateImage() { setColor(m_color, true); }
    const PaintColor& color() const { return m_color; }

    // Any event over the button is its own; a release clicks.
    bool onMouseEvent(qoUI::MouseEvent& event) override;

    qoRTB::SignalArg<unsigned int> clicked;
    qoRTB::SignalArg<unsigned int> doubleClicked;

private:
    PaintColor m_color;
    unsigned int m_id;
    qo::Reference<qoUI::GenericLayoutItemRep> m_rep;
    qo::Reference<ilVQMemoryImg> m_toggleMask, m_colorLayer, m_background;
};
