#pragma once

#include <memory>

#include "TpPenPressureController.h"

class TpCocoaPenPressureDialog;

// The pen pressure controller over its Qt window, which it owns.
class TpMacPenPressureController : public TpPenPressureController
{
public:
    TpMacPenPressureController();
    ~TpMacPenPressureController() override;

    bool init(TpDevuroWindowController* window) override;
    void show() override;
    void reset() override;

    // The main window was minimised (true) or restored: the window follows
    // it, when it exists.
    static void onMainWindowMinimized(bool minimized);

    // For the tests.
    TpCocoaPenPressureDialog& dialog() const { return *m_dialog; }

private:
    std::unique_ptr<TpCocoaPenPressureDialog> m_dialog;
};
