#pragma once

#include <memory>

#include "TpAboutBoxController.h"

class TpCocoaAboutBoxDialog;

// The About box controller over its Qt dialog, which it owns.
class TpMacAboutBoxController : public TpAboutBoxController
{
public:
    TpMacAboutBoxController();
    ~TpMacAboutBoxController() override;

    void enableWindow(bool enable) override;
    bool doModal() override;
    // Ends the modal loop with code 1.
    void exitModal() override;

    // For the tests.
    TpCocoaAboutBoxDialog& dialog() const { return *m_dialog; }

private:
    std::unique_ptr<TpCocoaAboutBoxDialog> m_dialog;
};
