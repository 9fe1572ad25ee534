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

    // Usage analytics: TpMixpanel::makeMeTheOne()->… with the names below, the
    // enumerations as their numbers.  Absent: nothing is recorded, and every
    // question answers false.
    virtual void initializeAnalytics();           // initialize(), once at start-up
    virtual bool isAnalyticsEnabled();            // isEnabled(): the user's consent
    virtual void enableAnalytics(bool enabled);   // enable(enabled)
    virtual bool isFirstAnalyticsRun();           // isFirstTime()
    virtual bool suspendAnalytics(bool suspended); // suspend(suspended): the previous state
    virtual void appEvent(int type);               // 0 started, 1 closing
    virtual void dataCollectEvent(int type);
    virtual void fileEvent(int event, int type, int width, int height, int layers);
    virtual void brushEvent(int mediaType, int brushType);
    virtual void toolEvent(int tool);
    virtual void drawStyleEvent(int style);
    virtual void helpEvent(int type);
    virtual void adjustEvent(int adjustment);
    virtual void symmetryEvent(unsigned int kind, int value);
    virtual void perspectiveEvent(unsigned int id);
    virtual void fillEvent(unsigned int id);
    virtual void selectEvent(unsigned int id);
    virtual void transformEvent(unsigned int id);
    virtual void quickTransformEvent(unsigned int id);
    virtual void addImageEvent();
    virtual void brushIconEvent(int type, bool preset);
    virtual void magnifyingGlassEvent();
    virtual void preferencesEvent();
    virtual void preferencesHotkeyEvent(const qoString::IString& name);

    // TpBannerPaneController: the news and the tutorials pages.
    virtual void openNews();
    virtual void openTutorials();
    // At start-up, after the update step: arms the news pane's automatic
    // popup with the application's mutex (runStartupPopup).
    virtual void startNewsPopup();
    // The canvas window became the key window: the news pane pops up when
    // its automatic popup is due, or is armed again if it was switched off
    // (runKeyWindowPopup).
    virtual void keyWindowNewsPopup();
    // When the document window closes or the application quits: the news
    // pane pops up by itself no more this run (blockAutoPopupBanner).
    virtual void blockNewsPopup();
    // TpNotificationPaneController::showModal()
    virtual void showNotificationPane();
    // At the end of shutdown: stops the notification record's check and
    // download and waits for them (TpNotificationPaneController::shutdown()).
    virtual void shutdownNotifications();
    // TpAutoUpdate::theOne() exists, and its manual check.
    virtual bool hasAutoUpdate();
    virtual void manuallyCheckForUpdates();
    // At start-up: shows the notice of an update downloaded before; whether
    // it did.  Then whether the user chose to install it now.
    virtual bool showInstallNotificationIfNecessary();
    virtual bool willInstallUpdate();
    // The automatic check, in the background.
    virtual void startCheckUpdateIfNecessary();
    // The check's answer came: findUpdate().
    virtual void findUpdate();
    // shutdown(true) at the end of shutdown.
    virtual void shutdownAutoUpdate();
};
