#pragma once

#include "TpToolOptionsPanelController.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class TpEditBox;
class TpPane;
class TpVerticalSlider;

namespace qoUI {
class EditBox;
class Slider;
} // namespace qoUI

// The options bar's regulator: a number box with a short vertical slider
// beside it, 50 x 42.  A slider drag reports every new tick and, at the
// release, one finished change, with a heads-up text of the value while it
// is held; a typed value reports both at once and shows no heads-up text.
// Values the tool sets are never reported.  Disabled, it keeps its value
// and its tooltip but takes no pointer.
class TpToolOptionRegulatorItem : public qoUI::WindowLayout, public TpToolOptionRegulator
{
public:
    static constexpr int kWidth = 50;
    static constexpr int kHeight = 42;

    // The edit box is the bar's shared one; the pane is not owned.
    TpToolOptionRegulatorItem(unsigned id, const qoString::IString& name, qoUI::EditBox* editBox, TpPane* pane);
    ~TpToolOptionRegulatorItem() override;

    // ---- TpToolOptionRegulator ------------------------------------------------
    void setMaxMinValue(int max, int min) override;
    void setDefaultValue(int value) override;
    void enable(bool on) override;
    void setUpdateHUD(bool on) override { m_showHUD = on; }
    // A format without exactly one "%d", or with any other conversion, is
    // refused for the English one: the text comes from translations.
    void setHUDString(const qoString::IString& format) override;

    // A disabled regulator passes on only the tooltip walk.
    bool onCustomVisit(qoUI::IWindowCustomVisitContext* ctx) override;

    // Whether the text holds one "%d" and no other conversion ("%%" aside).
    static bool isHUDFormat(const qoString::IString& format);
    // A committed text read as "%d" reads it; 1 when it holds no number.
    static int typedNumber(const qoString::IString& text);

    unsigned id() const { return m_id; }
    int value() const { return m_value; }
    bool isEnabled() const { return m_enabled; }
    const qoString::IString& hudFormat() const { return m_hudFormat; }
    TpVerticalSlider* slider() const { return m_slider.get(); }
    TpEditBox* numberBox() const { return m_numberBox.get(); }

    // (id, value) at every change by the user.
    qoRTB::Signal2Args<unsigned, int> sigValueChanged;
    // (id) at the slider's release and after a typed value.
    qoRTB::SignalArg<unsigned> sigChangeFinished;

private:
    void onSliderChanged(qoUI::Slider* slider, int position);
    void onSliderDownUp(qoUI::Slider* slider, bool down);
    void onEditBoxValueChanged(TpEditBox* box, const qoString::IString& text);
    void updateHUD(bool show);
    void redraw(qoUI::WindowLayoutItem* item);

    unsigned m_id;
    TpPane* m_pane; // not owned
    qo::Reference<TpEditBox> m_numberBox;
    qo::Reference<TpVerticalSlider> m_slider;
    qoString::IString m_hudFormat;
    int m_value = 10;
    bool m_enabled = true;
    bool m_showHUD = true;
};
