#include "TpWindowsPortAdapter.h"

#include <memory>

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
}
