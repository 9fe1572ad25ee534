/*
 * Stands in for the options bar while none is installed, so tools can fill a bar without asking
 * whether there is one. Buttons and toggles are dropped, while the calls that must return a
 * control hand out shared inert objects. Those keep no state, so any number of tools and ids can
 * use the same one.
 */
#include "TpToolOptionsPanelController.h"

namespace {

// Returns the pointer by reference, so install() assigns through the same function that instance()
// reads.
TpToolOptionsPanelController*& installed()
{
    static TpToolOptionsPanelController* sBar = nullptr;
    return sBar;
}

// The controls of the bar that shows nothing: they take every setting and
// keep none.
class InertRegulator : public TpToolOptionRegulator
{
public:
    void setMaxMinValue(int, int) override {}
    void setDefaultValue(int) override {}
    void enable(bool) override {}
    void setUpdateHUD(bool) override {}
    void setHUDString(const qoString::IString&) override {}
};

class InertNumberEditbox : public TpToolOptionNumberEditbox
{
public:
    void setMaxMinValue(int, int) override {}
    void setValue(int, bool) override {}
    void setSuffix(const qoString::IString&) override {}
};

} // namespace

IToolOptionsPanelDelegate::~IToolOptionsPanelDelegate() = default;
TpToolOptionRegulator::~TpToolOptionRegulator() = default;
TpToolOptionNumberEditbox::~TpToolOptionNumberEditbox() = default;
TpToolOptionsPanelController::~TpToolOptionsPanelController() = default;

TpToolOptionsPanelController* TpToolOptionsPanelController::instance()
{
    static TpToolOptionsPanelController sNone;
    // Never null, so callers can chain calls on the result. A pointer kept from before an
    // install() still leads to the earlier bar, so ask again after one.
    return installed() ? installed() : &sNone;
}

void TpToolOptionsPanelController::install(TpToolOptionsPanelController* bar)
{
    installed() = bar;
}

void TpToolOptionsPanelController::addButton(unsigned, const qoString::IString&, const qoString::IString&) {}

void TpToolOptionsPanelController::addToggleButton(unsigned, const qoString::IString&, const qoString::IString&, bool,
                                                   int, const qoString::IString&)
{
}

void TpToolOptionsPanelController::addToggleButton(unsigned, const qoString::IString&, const qoString::IString&,
                                                   const qoString::IString&, bool)
{
}

void TpToolOptionsPanelController::addToggleButton(unsigned, const qoString::IString&, const qoString::IString&,
                                                   const qoString::IString&, const qoString::IString&,
                                                   const qoString::IString&, bool)
{
}

TpToolOptionRegulator* TpToolOptionsPanelController::addRegulator(unsigned, const qoString::IString&,
                                                                  const qoString::IString&)
{
    // Each id gets this same object, so controls cannot be told apart by pointer here. It is
    // static, so the pointer stays usable after reset() and must not be deleted.
    static InertRegulator sInert;
    return &sInert;
}

TpToolOptionNumberEditbox* TpToolOptionsPanelController::addNumberEditbox(unsigned, const qoString::IString&,
                                                                          const qoString::IString&,
                                                                          const qoString::IString&, int, int)
{
    static InertNumberEditbox sInert;
    return &sInert;
}
