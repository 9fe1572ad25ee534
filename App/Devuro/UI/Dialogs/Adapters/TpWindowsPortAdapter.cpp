#include "TpWindowsPortAdapter.h"

#include <memory>

#include "TpProgressDialogAdapter.h"
#include "TpQApplication.h"

void TpWindowsPortAdapter::closeActivePopupWidget()
{
    TpQApplication::closeActivePopupWidget();
}

void TpWindowsPortAdapter::loadStyleSheet()
{
    TpQApplication::loadStyleSheet();
}

void registerDialogsAdapters(TpServiceRegistry& registry)
{
    registry.install<WindowsPort>(std::make_unique<TpWindowsPortAdapter>());
    // Lives as long as the process: a task may run until the last moment.
    static TpProgressDialogAdapter progressDialog;
    TpProgressDialogLink::install(&progressDialog);
}
