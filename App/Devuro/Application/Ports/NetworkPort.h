#pragma once

#include "TpServiceRegistry.h"
#include "qoIString.h"

// The shell's calls into the network services (analytics, the news and
// notification panes, the update engine), and the platform's browser opener,
// which already works without them.
class NetworkPort : public TpPort
{
public:
    // qoWeb::sCreate(address)->open(): hands the address to the user's browser
    // (xdg-open); whether the browser took it.
    virtual bool openWeb(const qoString::IString& address);

    // TpMixpanel events (the client made on first use): a file event (type 1
    // new file; file type 0 devuro, 1 flipbook; size, layer count and one
    // more number), a help event, a colour-adjust event, an add-image event
    // and a data-collection event.
    virtual void fileEvent(int eventType, int fileType, int size, int layers, int other);
    virtual void helpEvent(int type);
    virtual void adjustEvent(int type);
    virtual void addImageEvent();
    virtual void dataCollectEvent(int type);
    // Suspends or resumes sending; the previous state.
    virtual bool suspendAnalytics(bool suspend);

    // TpBannerPaneController: the news and the tutorials pages.
    virtual void openNews();
    virtual void openTutorials();
    // TpNotificationPaneController::showModal()
    virtual void showNotificationPane();
    // TpAutoUpdate::theOne() exists, and its manual check.
    virtual bool hasAutoUpdate();
    virtual void manuallyCheckForUpdates();
};
