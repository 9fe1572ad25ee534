#include "TpNetworkPanesAdapter.h"

#include <memory>

#include "TpNotificationPaneController.h"
#include "TpServiceRegistry.h"

void TpNetworkPanesAdapter::showNotificationPane()
{
    TpNotificationPaneController::instance()->showModal();
}

void TpNetworkPanesAdapter::shutdownNotifications()
{
    TpNotificationPaneController::instance()->shutdown();
}

void registerServicesPanesAdapters(TpServiceRegistry& registry)
{
    registry.install<NetworkPort>(std::make_unique<TpNetworkPanesAdapter>());
}
