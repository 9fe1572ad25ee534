#pragma once

#include "qoAnalytics.h"
#include "qoIString.h"

class qoMixpanelDelegate;

// The layer between the application's analytics front end and the analytics
// client: the user's analytics identity, whether analytics is on, the super
// properties that go with every event, and the event families of the
// application (its start and end, the consent dialogs, files, brushes, the
// news and tutorial pages) with their names and properties.  Nothing is
// queued before initialize, while analytics is off or while suspended.  Main
// thread only.
class qoMixpanel
{
public:
    // Callers may pass any number; those outside a table send nothing.
    enum AppEventType : int { kAppLaunch = 0, kAppClosed = 1 };
    enum DataCollectEventType : int {
        kAlertNoThanks = 0,
        kAlertOk = 1,
        kAlertLearnMore = 2,
        kAboutLearnMore = 3,
        kAboutHeader = 4,
        kCollectionOn = 5,
        kCollectionOff = 6,
    };
    enum FileEventType : int { kFileOpen = 0, kFileNew = 1, kFileSave = 2 };
    enum FileType : int { kFileDevuro = 0, kFileFlipbook = 1 };
    enum BannerTitleType : int { kTitleQuickTour = 2, kTitleNews = 3 };
    // No subtitle adds a property.
    enum BannerSubtitleType : int { kSubtitleNone = 0 };
    enum BannerClickType : int {
        kClickQuickTour = 1,
        kClickNews = 2,
        kClickClose = 7,
        kClickTutorials = 13,
        kClickWatchTutorials = 14,
        kClickBrushPuck = 20,
        kClickColorWheel = 21,
        kClickZavedu = 22,
        kClickBrushProperty = 23,
        kClickSymmetry = 24,
        kClickTavixColorLibrary = 25,
        kClickGuides = 26,
        kClickGradientFill = 27,
        kClickDistort = 28,
        kClickFlipbooks = 29,
        kClickPerspectiveTools = 30,
        kClickBrushManagement = 31,
        kClickOpenBrowser = 33,
        kClickNewsCta = 34,
        kClickOpenBannerTag = 35,
    };

    // Sends through the process's client.
    qoMixpanel();
    // Sends through client, which outlives the layer (tests).
    explicit qoMixpanel(qoAnalytics::Analytics& client);

    // Once, with a delegate (not owned, outliving the layer): keeps the
    // identity, the device and the consent; an empty user id means a first
    // run and is replaced by a new one.  The client, with the delegate's
    // connection, the identity and the super properties, is set up when the
    // first event goes to it: while analytics is off no client, connection
    // or network library is made.
    void initialize(const qoString::IString& token, qoMixpanelDelegate* delegate, const qoString::IString& userId,
                    const qoString::IString& device, bool enabled);
    bool isInitialized() const { return m_initialized; }
    bool isFirstTime() const { return m_firstTime; }
    qoString::IString getUserId() const { return m_userId; }

    // Switching off queues the last event, "data collection switch" "off";
    // switching on queues "on" first of all.
    void enable(bool enabled);
    // The previous state.
    bool suspend(bool suspended);

    void trackEvent(const qoString::IString& name, const qoAnalytics::Properties& properties);
    void trackPeopleSuperProperties();
    qo::Reference<qoJSONValue> createJSONString(const qoString::IString& text) const;

    void appEvent(AppEventType type);
    void dataCollectEvent(DataCollectEventType type);
    void fileEvent(FileEventType event, FileType type, int width, int height, int layers);
    // By the brush preset's numbering of media and brush types.
    void brushEvent(int mediaType, int brushType);
    void bannerLoadEvent(BannerTitleType title, BannerSubtitleType subtitle, const qoString::IString& language);
    void bannerClickEvent(BannerTitleType title, BannerSubtitleType subtitle, BannerClickType click,
                          const qoString::IString& language, const qoString::IString& text);

    static void setTitleProperties(qoAnalytics::Properties& properties, BannerTitleType title,
                                   BannerSubtitleType subtitle);

private:
    // The client, set up on its first use after initialize.
    qoAnalytics::Analytics& client();
    // Initialised, on and not suspended.
    bool tracking() const { return m_initialized && m_enabled && !m_suspended; }

    qoAnalytics::Analytics* m_client;
    bool m_initialized = false;
    bool m_clientSetUp = false;
    qoString::IString m_token;
    qoString::IString m_userId;
    qoString::IString m_device;
    bool m_enabled = true;
    bool m_suspended = false;
    bool m_firstTime = true;
    qoMixpanelDelegate* m_delegate = nullptr;
};
