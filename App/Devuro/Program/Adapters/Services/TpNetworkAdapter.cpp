/*
 * Answers the shell's network port by passing its calls to three services: the web opener, the
 * analytics front end and the update manager. The adapter holds no state of its own. Analytics are
 * created on first use, whichever call comes first, while the update manager is looked up and
 * never made here. Callers therefore ask hasAutoUpdate before the other update calls, and
 * shutdownAutoUpdate comes last.
 */
#include "TpNetworkAdapter.h"

#include <memory>

#include "InternetState.h"
#include "TpAutoUpdate.h"
#include "TpMixpanel.h"
#include "TpServiceRegistry.h"
#include "qoWeb.h"

namespace {

// Gives the existing instance or makes one, so no analytics call here depends on
// initializeAnalytics having created the object.
TpMixpanel& analytics()
{
    return *(TpMixpanel::_theOne ? TpMixpanel::_theOne : TpMixpanel::makeMeTheOne());
}

} // namespace

bool TpNetworkAdapter::openWeb(const qoString::IString& address)
{
    return qoWeb::sCreate(address)->open();
}

void TpNetworkAdapter::initializeAnalytics() { analytics().initialize(); }
bool TpNetworkAdapter::isAnalyticsEnabled() { return analytics().isEnabled(); }
void TpNetworkAdapter::enableAnalytics(bool enabled) { analytics().enable(enabled); }
bool TpNetworkAdapter::isFirstAnalyticsRun() { return analytics().isFirstTime(); }
bool TpNetworkAdapter::suspendAnalytics(bool suspended) { return analytics().suspend(suspended); }

void TpNetworkAdapter::appEvent(int type)
{
    // The port carries plain numbers, so its callers need not know the analytics types. The cast
    // doesn't check the range: the number must be the value of an enumerator of the target type,
    // here and in the other casts below.
    analytics().appEvent(static_cast<qoMixpanel::AppEventType>(type));
}

void TpNetworkAdapter::dataCollectEvent(int type)
{
    analytics().dataCollectEvent(static_cast<qoMixpanel::DataCollectEventType>(type));
}

void TpNetworkAdapter::fileEvent(int event, int type, int width, int height, int layers)
{
    // The first two numbers are the event and then the file type. Both arrive as int, so a caller
    // that swaps them still compiles; the casts fix their meaning here.
    analytics().fileEvent(static_cast<qoMixpanel::FileEventType>(event), static_cast<qoMixpanel::FileType>(type),
                          width, height, layers);
}

void TpNetworkAdapter::brushEvent(int mediaType, int brushType) { analytics().brushEvent(mediaType, brushType); }
void TpNetworkAdapter::toolEvent(int tool) { analytics().toolEvent(tool); }
void TpNetworkAdapter::drawStyleEvent(int style) { analytics().drawStyleEvent(style); }

void TpNetworkAdapter::helpEvent(int type)
{
    analytics().helpEvent(static_cast<TpMixpanel::HelpEventType>(type));
}

void TpNetworkAdapter::adjustEvent(int adjustment) { analytics().adjustEvent(adjustment); }
void TpNetworkAdapter::symmetryEvent(unsigned int kind, int value) { analytics().symmetryEvent(kind, value); }
void TpNetworkAdapter::perspectiveEvent(unsigned int id) { analytics().perspectiveEvent(id); }
void TpNetworkAdapter::fillEvent(unsigned int id) { analytics().fillEvent(id); }
void TpNetworkAdapter::selectEvent(unsigned int id) { analytics().selectEvent(id); }
void TpNetworkAdapter::transformEvent(unsigned int id) { analytics().transformEvent(id); }
void TpNetworkAdapter::quickTransformEvent(unsigned int id) { analytics().quickTransformEvent(id); }
void TpNetworkAdapter::addImageEvent() { analytics().addImageEvent(); }

void TpNetworkAdapter::brushIconEvent(int type, bool preset)
{
    analytics().brushIconEvent(static_cast<TpMixpanel::CustomizeBrushIconType>(type), preset);
}

void TpNetworkAdapter::magnifyingGlassEvent() { analytics().magnifyingGlassEvent(); }
void TpNetworkAdapter::preferencesEvent() { analytics().preferencesEvent(); }
void TpNetworkAdapter::preferencesHotkeyEvent(const qoString::IString& name)
{
    analytics().preferencesHotkeyEvent(name);
}

void registerServicesAdapters(TpServiceRegistry& registry)
{
    // The registry takes ownership of the adapter. registerServicesPanesAdapters later installs
    // its own under the same port.
    registry.install<NetworkPort>(std::make_unique<TpNetworkAdapter>());
}

bool TpNetworkAdapter::hasAutoUpdate()
{
    // False means there is no update manager. The calls below use theOne() directly, so they are
    // meant for a program where this answers true.
    return TpAutoUpdate::theOne() != nullptr;
}

void TpNetworkAdapter::manuallyCheckForUpdates()
{
    TpAutoUpdate::theOne()->manuallyCheckForUpdates();
}

bool TpNetworkAdapter::showInstallNotificationIfNecessary()
{
    return TpAutoUpdate::theOne()->showInstallNotifictionIfNecessary();
}

bool TpNetworkAdapter::willInstallUpdate()
{
    return TpAutoUpdate::theOne()->willInstall();
}

void TpNetworkAdapter::startCheckUpdateIfNecessary()
{
    TpAutoUpdate::theOne()->startCheckUpdateIfNecessary();
}

void TpNetworkAdapter::findUpdate()
{
    TpAutoUpdate::theOne()->findUpdate();
}

void TpNetworkAdapter::shutdownAutoUpdate()
{
    // The update manager is shut down first and the connectivity state after it.
    TpAutoUpdate::theOne()->shutdown(true);
    InternetState::shutdown();
}
