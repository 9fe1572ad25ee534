#pragma once

#include "TpNetworkAdapter.h"

class TpServiceRegistry;

// The shell's network port over the network services and their panes: the
// services' adapter, with the calls of the notification pane and of the news
// and tutorial pane.
class TpNetworkPanesAdapter : public TpNetworkAdapter
{
public:
    void openNews() override;
    void openTutorials() override;
    void startNewsPopup() override;
    void keyWindowNewsPopup() override;
    void blockNewsPopup() override;
    void showNotificationPane() override;
    void shutdownNotifications() override;
};

// Installs this adapter of the network port in place of the services' own;
// main calls it after registerServicesAdapters.
void registerServicesPanesAdapters(TpServiceRegistry& registry);
