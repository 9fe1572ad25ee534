#pragma once

#include "qoIString.h"

// What the tool options bar asks of the tool whose options it shows.  Ids
// are the tool's own; all but the click do nothing unless overridden.
class IToolOptionsPanelDelegate
{
public:
    virtual ~IToolOptionsPanelDelegate();
    virtual void onButtonClicked(unsigned id) = 0;
    virtual void onButtonDoubleClicked(unsigned) {}
    // A slider moved or a typed value was committed.
    virtual void onRegulatorValueChanged(unsigned, int) {}
    // The slider was released or a typed value committed.
    virtual void onRegulatorValueChangeFinished(unsigned) {}
    virtual void onNumberEditboxValueChanged(unsigned, int) {}
    // The bar is about to drop its controls: forget every one kept.
    virtual void onReset() {}
};

// A small integer setting in the bar: a number box beside a short slider,
// with a heads-up text while the slider is held.  Tools see it through this
// face so that they need not know the pane it stands in.
class TpToolOptionRegulator
{
public:
    virtual ~TpToolOptionRegulator();
    // Maximum first.
    virtual void setMaxMinValue(int max, int min) = 0;
    // Shows the value, clamped; nothing is reported to the delegate.
    virtual void setDefaultValue(int value) = 0;
    virtual void enable(bool on) = 0;
    virtual void setUpdateHUD(bool on) = 0;
    // A printf format with one "%d".
    virtual void setHUDString(const qoString::IString& format) = 0;
};

// A labelled integer box in the bar, for larger numbers such as a size in
// pixels.
class TpToolOptionNumberEditbox
{
public:
    virtual ~TpToolOptionNumberEditbox();
    // Maximum first.
    virtual void setMaxMinValue(int max, int min) = 0;
    // Shows the value, clamped, then the suffix; nothing is reported.
    virtual void setValue(int value, bool redraw) = 0;
    virtual void setSuffix(const qoString::IString& suffix) = 0;
};

// The tool options bar as the tools fill it: push buttons, toggles
// (radio-like within a group of 0 or more), regulators, number boxes and
// separators, each under the tool's id, reported to one delegate.  The
// returned controls live until the next reset.  Until the bar's pane is
// made, the installed one shows nothing; the pane installs its own.  Main
// thread only.
class TpToolOptionsPanelController
{
public:
    virtual ~TpToolOptionsPanelController();

    // The installed bar, or one that shows nothing.
    static TpToolOptionsPanelController* instance();
    // Borrowed; null puts back the one that shows nothing.
    static void install(TpToolOptionsPanelController* bar);

    // Not owned; the old delegate is not told.
    virtual void setDelegate(IToolOptionsPanelDelegate*) {}
    virtual IToolOptionsPanelDelegate* getDelegate() const { return nullptr; }
    // Tells the delegate, then drops every control; the delegate stays.
    virtual void reset() {}
    // Shows the bar only when it holds something.
    virtual void show() {}
    virtual void hide() {}
    virtual bool isVisible() const { return false; }

    virtual void addButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& image);
    // An empty pressed image takes the default for a grouped or a lone
    // toggle; a group below 0 is none.
    virtual void addToggleButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& image,
                                 bool toggled, int group, const qoString::IString& pressedImage);
    // Separate on and off pictures, one tooltip.
    virtual void addToggleButton(unsigned id, const qoString::IString& tooltip, const qoString::IString& onImage,
                                 const qoString::IString& offImage, bool toggled);
    // As above with a tooltip for each state; the label is not shown.
    virtual void addToggleButton(unsigned id, const qoString::IString& label, const qoString::IString& onTooltip,
                                 const qoString::IString& offTooltip, const qoString::IString& onImage,
                                 const qoString::IString& offImage, bool toggled);
    virtual void addSeperator() {}
    virtual TpToolOptionRegulator* addRegulator(unsigned id, const qoString::IString& name,
                                                const qoString::IString& tooltip);
    virtual TpToolOptionNumberEditbox* addNumberEditbox(unsigned id, const qoString::IString& name,
                                                        const qoString::IString& tooltip,
                                                        const qoString::IString& label, int width, int boxWidth);

    // A grouped button is pressed and its mates released, whatever the flag.
    virtual void setButtonPressed(unsigned, bool) {}
    // Turns the id's toggle on and its group mates off.
    virtual void updateToggleButtonGroupState(unsigned) {}
    // Greys a button or control out, or back in.
    virtual void setItemEnabled(unsigned, bool) {}
};
