/*
 * Forwards the network port's calls to the shared news and notification controllers and keeps no
 * state itself. Controllers are fetched on each call, so none is held here between calls.
 */
#include "TpNetworkPanesAdapter.h"

#include <memory>

#include "TpApplication.h"
#include "TpBannerPaneController.h"
#include "TpNotificationPaneController.h"
#include "TpServiceRegistry.h"

void TpNetworkPanesAdapter::openNews()
{
    TpBannerPaneController::instance()->openNews();
}

void TpNetworkPanesAdapter::openTutorials()
{
    TpBannerPaneController::instance()->openTutorials();
}

void TpNetworkPanesAdapter::startNewsPopup()
{
    TpApplication* application = TpApplication::theOne();
    // With a null mutex, the news controller looks for the application's own when it first makes
    // its news object.
    TpBannerPaneController::instance()->runStartupPopup(application ? &application->mutex() : nullptr);
}

void TpNetworkPanesAdapter::keyWindowNewsPopup()
{
    TpBannerPaneController::instance()->runKeyWindowPopup();
}

void TpNetworkPanesAdapter::blockNewsPopup()
{
    TpBannerPaneController::instance()->blockAutoPopupBanner();
}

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
    // The registry takes ownership of the adapter.
    registry.install<NetworkPort>(std::make_unique<TpNetworkPanesAdapter>());
}
