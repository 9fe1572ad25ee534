/*
 * Opens web addresses through the desktop's xdg-open and gives the analytics, news, notification
 * and update calls inert defaults. Only openWeb does real work here; the rest record nothing, show
 * nothing and answer false, and no call depends on an earlier one.
 */
#include "NetworkPort.h"

#include "TpDesktopTool.h"

bool NetworkPort::openWeb(const qoString::IString& address)
{
    // Guards against a null asUTF8() result, so run() still gets exactly one argument. fromUtf8
    // copies the bytes, so the QString does not depend on the pointer afterwards.
    const char* bytes = address.asUTF8();
    return TpDesktopTool::run(QStringLiteral("xdg-open"), {QString::fromUtf8(bytes ? bytes : "")}) ==
           TpDesktopTool::kAccepted;
}

void NetworkPort::initializeAnalytics() {}
bool NetworkPort::isAnalyticsEnabled() { return false; }
void NetworkPort::enableAnalytics(bool) {}
bool NetworkPort::isFirstAnalyticsRun() { return false; }
// The previous state is false, so a caller that saves it and later passes it back ends up not
// suspended.
bool NetworkPort::suspendAnalytics(bool) { return false; }
void NetworkPort::appEvent(int) {}
void NetworkPort::dataCollectEvent(int) {}
void NetworkPort::fileEvent(int, int, int, int, int) {}
void NetworkPort::brushEvent(int, int) {}
void NetworkPort::toolEvent(int) {}
void NetworkPort::drawStyleEvent(int) {}
void NetworkPort::helpEvent(int) {}
void NetworkPort::adjustEvent(int) {}
void NetworkPort::symmetryEvent(unsigned int, int) {}
void NetworkPort::perspectiveEvent(unsigned int) {}
void NetworkPort::fillEvent(unsigned int) {}
void NetworkPort::selectEvent(unsigned int) {}
void NetworkPort::transformEvent(unsigned int) {}
void NetworkPort::quickTransformEvent(unsigned int) {}
void NetworkPort::addImageEvent() {}
void NetworkPort::brushIconEvent(int, bool) {}
void NetworkPort::magnifyingGlassEvent() {}
void NetworkPort::preferencesEvent() {}
void NetworkPort::preferencesHotkeyEvent(const qoString::IString&) {}
void NetworkPort::openNews() {}
void NetworkPort::openTutorials() {}
void NetworkPort::startNewsPopup() {}
void NetworkPort::keyWindowNewsPopup() {}
void NetworkPort::blockNewsPopup() {}
void NetworkPort::showNotificationPane() {}
void NetworkPort::shutdownNotifications() {}
bool NetworkPort::hasAutoUpdate() { return false; }
void NetworkPort::manuallyCheckForUpdates() {}
bool NetworkPort::showInstallNotificationIfNecessary() { return false; }
// Answering false reports that no install was chosen.
bool NetworkPort::willInstallUpdate() { return false; }
void NetworkPort::startCheckUpdateIfNecessary() {}
void NetworkPort::findUpdate() {}
void NetworkPort::shutdownAutoUpdate() {}
