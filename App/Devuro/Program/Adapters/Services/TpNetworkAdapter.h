#pragma once

#include "NetworkPort.h"

class TpServiceRegistry;

// The shell's network port over the network services.
class TpNetworkAdapter : public NetworkPort
{
public:
    // Through the web reader: only http and https addresses with a host.
    bool openWeb(const qoString::IString& address) override;

    // The analytics front end's, made on the first call.
    void initializeAnalytics() override;
    bool isAnalyticsEnabled() override;
    void enableAnalytics(bool enabled) override;
    bool isFirstAnalyticsRun() override;
    bool suspendAnalytics(bool suspended) override;
    void appEvent(int type) override;
    void dataCollectEvent(int type) override;
    void fileEvent(int event, int type, int width, int height, int layers) override;
    void brushEvent(int mediaType, int brushType) override;
    void toolEvent(int tool) override;
    void drawStyleEvent(int style) override;
    void helpEvent(int type) override;
    void adjustEvent(int adjustment) override;
    void symmetryEvent(unsigned int kind, int value) override;
    void perspectiveEvent(unsigned int id) override;
    void fillEvent(unsigned int id) override;
    void selectEvent(unsigned int id) override;
    void transformEvent(unsigned int id) override;
    void quickTransformEvent(unsigned int id) override;
    void addImageEvent() override;
    void brushIconEvent(int type, bool preset) override;
    void magnifyingGlassEvent() override;
    void preferencesEvent() override;
    void preferencesHotkeyEvent(const qoString::IString& name) override;

    // The update manager, TpAutoUpdate::theOne(): the start-up offer and
    // check, the check-for-updates command, and its shutdown(true) (with the
    // connectivity probe's) at the end of the program's shutdown.
    bool hasAutoUpdate() override;
    void manuallyCheckForUpdates() override;
    bool showInstallNotificationIfNecessary() override;
    bool willInstallUpdate() override;
    void startCheckUpdateIfNecessary() override;
    void findUpdate() override;
    void shutdownAutoUpdate() override;
};

// The network services' registration: their adapter of the network port.
// Also readies the transport, so main calls it before any thread starts.
void registerServicesAdapters(TpServiceRegistry& registry);
