#pragma once

#include "qoUIWindow.h"

namespace qoUI {

// The window of every pane: the factory makes its platform panel when it is
// realized, and it can run modally.
class PanelWindow : public Window
{
public:
    PanelWindow();
    ~PanelWindow() override;

    bool isPanelWindow() const override { return true; }
    // Asks the factory for a platform panel; without one the window stays
    // unrealized and unregistered.
    void realizeWindow() override;

    // Shows the window and runs it modally until stopModalWindow; then it is
    // hidden.  The code given to stopModalWindow, or 0 without a platform
    // panel.
    virtual int raiseModalWindow();
    virtual void stopModalWindow(int code);
    virtual void abortModalWindow();

    // Kept for the owner; the platform follows the window's resizeable flag.
    void setResizable(bool resizable) { m_resizable = resizable; }
    bool isResizable() const { return m_resizable; }
    void setModal(bool modal) { m_modal = modal; }
    bool isModal() const { return m_modal; }

private:
    bool m_resizable = false;
    bool m_modal = false;
};

} // namespace qoUI
