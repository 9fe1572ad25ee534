#pragma once

#include "WindowsPort.h"

class TpServiceRegistry;

// The shell's windows port over the Qt windows and the dialogs: for now the
// application-wide Qt services (the style sheet and the pop-up closing).
class TpWindowsPortAdapter : public WindowsPort
{
public:
    void closeActivePopupWidget() override;
    void loadStyleSheet() override;
};

// Installs the windows port's adapter and the documents' progress dialog;
// main calls it with the others.
void registerDialogsAdapters(TpServiceRegistry& registry);
