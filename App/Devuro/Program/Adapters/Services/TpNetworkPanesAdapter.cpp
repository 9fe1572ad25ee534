/*
 * Extends the network port with the calls that open panes: news, tutorials and notifications. The
 * calls go to the banner or the notification pane's controller, and openNews explains itself in a
 * message when there is nothing to open. Analytics, web and update calls are inherited from the
 * services' adapter, so installing this one keeps them working.
 */
#include "TpNetworkPanesAdapter.h"

#include <memory>

#include "TpApplication.h"
#include "TpBannerPaneController.h"
#include "TpNetworkSettings.h"
#include "TpNotificationPaneController.h"
#include "TpServiceRegistry.h"
#include "qoAlertMessage.h"
#include "qoResourceManager.h"

void TpNetworkPanesAdapter::openNews()
{
    TpBannerPaneController* banner = TpBannerPaneController::instance();
    if (banner->doesHaveValidBannerNews()) {
        banner->openNews();
        return;
    }
    // The command has nothing to show: it says why.
    const TpNetworkSettings& settings = TpNetworkSettings::theOne();
    // Both settings are needed. With an address but an empty channel id, for example, the message
    // is that no news address is configured.
    const bool configured = !settings.m_notificationAddress.empty() && !settings.m_newsChannelId.empty();
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    qoAlertMessage::showMessageDialog(
        resources->localizedString(qoString::IString(L"There is no news to show.")),
        resources->localizedString(qoString::IString(configured ? L"No news has come from the news server."
                                                                : L"No news address is configured.")),
        qoAlertMessage::kInformation, qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

void TpNetworkPanesAdapter::openTutorials()
{
    TpBannerPaneController::instance()->openTutorials();
}

void TpNetworkPanesAdapter::startNewsPopup()
{
    TpApplication* application = TpApplication::theOne();
    // The start-up popup is given the application's mutex, or null when there is no application
    // object.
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
    // Installed under the same port type as the services' adapter, so the order matters:
    // registered earlier, it would be the one replaced, and the pane calls would be lost.
    registry.install<NetworkPort>(std::make_unique<TpNetworkPanesAdapter>());
}
