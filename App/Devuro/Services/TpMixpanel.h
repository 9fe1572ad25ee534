#pragma once

#include <memory>

#include "qoHTTPConnection.h"
#include "qoMixpanel.h"
#include "qoMixpanelDelegate.h"

// The application's one entry to usage analytics: one method per family of
// happenings, which names the event and its properties when analytics is on
// and hands it to the analytics layer it embeds.  It keeps the user's consent
// ("MixpanelEnabled") and the analytics identity ("MixpanelMachineId") as
// user preferences, and answers the layer's questions.  Every event method
// ignores arguments outside its table.  Main thread only; the sending
// happens on the client's own thread.
class TpMixpanel : public qoMixpanelDelegate
{
public:
    enum HelpEventType : int {
        kHelpContents = 0,
        kHelpSupport = 1,
        kHelpNews = 2,
        kHelpOnline = 3,
        kHelpCheckForUpdates = 4,
    };
    enum CustomizeBrushIconType : int { kIconDefault = 0, kIconTemplate = 1, kIconTexture = 2, kIconImportImage = 3 };

    // The platform's front end, made on the first call and kept in _theOne
    // until process exit.
    static TpMixpanel* makeMeTheOne();
    static TpMixpanel* _theOne;

    ~TpMixpanel() override;

    // Once, at start-up: the device of the product configuration, then the
    // layer with the project token of the network settings, the stored
    // identity and the consent; then the identity is kept for later runs.
    void initialize();
    // Stores the consent and tells the layer.
    void enable(bool enabled);
    bool isEnabled() const { return *m_enabled; }
    bool isFirstTime() const { return m_mixpanel.isFirstTime(); }
    // The previous state.
    bool suspend(bool suspended) { return m_mixpanel.suspend(suspended); }

    void appEvent(qoMixpanel::AppEventType type);
    void dataCollectEvent(qoMixpanel::DataCollectEventType type);
    void fileEvent(qoMixpanel::FileEventType event, qoMixpanel::FileType type, int width = 0, int height = 0,
                   int layers = 0);
    void brushEvent(int mediaType, int brushType);
    // An empty language is the user's, as the services code it ("ja-JP").
    void bannerLoadEvent(qoMixpanel::BannerTitleType title, qoMixpanel::BannerSubtitleType subtitle,
                         const qoString::IString& language);
    void bannerClickEvent(qoMixpanel::BannerTitleType title, qoMixpanel::BannerSubtitleType subtitle,
                          qoMixpanel::BannerClickType click, const qoString::IString& language,
                          const qoString::IString& text);

    // By the tool bar's item ids.
    void toolEvent(int tool);
    void drawStyleEvent(int style);
    void helpEvent(HelpEventType type);
    void adjustEvent(int adjustment);
    void symmetryEvent(unsigned int kind, int value);
    void perspectiveEvent(unsigned int id);
    void fillEvent(unsigned int id);
    void selectEvent(unsigned int id);
    void transformEvent(unsigned int id);
    void quickTransformEvent(unsigned int id);
    void addImageEvent();
    void brushIconEvent(CustomizeBrushIconType type, bool preset);
    void magnifyingGlassEvent();
    // The rotate-canvas and colour-editor preferences as they are now.
    void preferencesEvent();
    // A command whose hotkey the user changed.
    void preferencesHotkeyEvent(const qoString::IString& name);

    const wchar_t* getOSVersionPropName() const override;
    const wchar_t* getAppVersionPropName() const override;
    // The product's three-part version.
    qoString::IString getAppVersion() const override;
    // Made on first use and kept.
    qoHTTPConnection* getHttpConnection() const override;

protected:
    // Sends through the process's client, or through client, which then
    // outlives the front end (tests).
    TpMixpanel();
    explicit TpMixpanel(qoAnalytics::Analytics& client);

private:
    // With the consent on and the layer initialised: the event with one
    // string property, when the value's name is in the table.
    void trackNamed(const wchar_t* event, const wchar_t* property, const wchar_t* name);

    qoString::IString* m_machineId;
    qoString::IString m_device;
    bool* m_enabled;
    mutable std::unique_ptr<qoHTTPConnection> m_connection;
    qoMixpanel m_mixpanel;
};
