#include "NetworkPort.h"

#include "TpDesktopTool.h"

bool NetworkPort::openWeb(const qoString::IString& address)
{
    const char* bytes = address.asUTF8();
    return TpDesktopTool::run(QStringLiteral("xdg-open"), {QString::fromUtf8(bytes ? bytes : "")}) ==
           TpDesktopTool::kAccepted;
}

void NetworkPort::fileEvent(int, int, int, int, int) {}
void NetworkPort::helpEvent(int) {}
void NetworkPort::adjustEvent(int) {}
void NetworkPort::addImageEvent() {}
void NetworkPort::dataCollectEvent(int) {}
bool NetworkPort::suspendAnalytics(bool) { return false; }
void NetworkPort::openNews() {}
void NetworkPort::openTutorials() {}
void NetworkPort::showNotificationPane() {}
bool NetworkPort::hasAutoUpdate() { return false; }
void NetworkPort::manuallyCheckForUpdates() {}
