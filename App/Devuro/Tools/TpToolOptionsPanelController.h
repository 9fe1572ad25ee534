#pragma once

#include "qoIString.h"

// What the tool options bar asks of the tool whose options it shows.  Ids
// are the tool's own.
class IToolOptionsPanelDelegate
{
public:
    virtual ~IToolOptionsPanelDelegate();
    virtual void onButtonClicked(unsigned id) = 0;
    virtual void onRegulatorValueChanged(unsigned id, int value) = 0;
    // The bar dropped its items.
    virtual void onReset() = 0;
};

// The tool options bar as the tools fill it: toggles (exclusive within a
// group above 0), two-state toggles, buttons, a regulator and separators,
// each under the tool's id.  Until the bar is built, the installed one does
// nothing; the bar's component installs itself.  Main thread only.
class TpToolOptionsPanelController
{
public:
    virtual ~TpToolOptionsPanelController();

    // The installed bar, or one that shows nothing.
    static TpToolOptionsPanelController* instance();
    // Borrowed; null puts back the one that shows nothing.
    static void install(TpToolOptionsPanelController* bar);

    virtual void reset() {}
    virtual void setDelegate(IToolOptionsPanelDelegate*) {}
    virtual void show() {}
    virtual void hide() {}
    virtual void addSeparator() {}
    virtual void addToggleButton(unsigned, int, const qoString::IString&, const qoString::IString&,
                                 const qoString::IString&, bool) {}
    virtual void addTwoStateToggle(unsigned, const qoString::IString&, const qoString::IString&,
                                   const qoString::IString&, const qoString::IString&, bool) {}
    virtual void addButton(unsigned, const qoString::IString&, const qoString::IString&) {}
    virtual void addRegulator(unsigned, const qoString::IString&, const qoString::IString&, int, int, int) {}
    virtual void setButtonPressed(unsigned, bool) {}
    virtual void setItemEnabled(unsigned, bool) {}
};
