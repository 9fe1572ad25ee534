#pragma once

#include <memory>
#include <string>

#include "ShellTestSupport.h"
#include "TpLoopbackServer.h"
#include "TpNetworkSettings.h"
#include "TpNotificationDownloadController.h"
#include "TpNotificationInfo.h"
#include "TpNotificationInfoClientBase.h"
#include "qoMutex.h"

// A port of 127.0.0.1 where nothing listens.
int closedPort();

// One notification element of the service's answer; fields left empty are
// left out.
struct TestNotification
{
    int id = 12;
    std::string type = "1";
    std::string begin = "2024-06-01 00:00:00";
    std::string end = "2099-06-30 23:59:59";
    std::string update = "2024-06-01 10:00:00";
    std::string summary = "Welcome";
    std::string link = "http://example.invalid/welcome";
    std::string zipUrl; // an address of the server
};

// The whole answer: the notifications in order, in UTF-8 with no declaration.
std::string notificationAnswer(const std::vector<TestNotification>& notifications);

// An owner of a record as the notification pane keeps one: the
// "Notification" keys and folder, the product's app id.
class TestNotificationOwner : public TpNotificationInfoClientBase
{
public:
    explicit TestNotificationOwner(qoThread::Mutex& mutex);
    ~TestNotificationOwner() override;

    TpNotificationInfo& info() { return *m_info; }
    TpNotificationDownloadController& downloads() { return *m_downloads; }
    int updates() const { return m_updates; }

    int downloadNotification(TpNotificationInfo*, const qoString::IString& url, int id) override;
    qoString::IString extractedPath(TpNotificationInfo*, int id) override;
    qoString::IString downloadedFilename(TpNotificationInfo*, int id) override;
    qoString::IString htmlLocalLink(TpNotificationInfo*, int id, const qoString::IString& url) override;
    void onNotificationUpdated(TpNotificationInfo*, int) override { ++m_updates; }
    TpNotificationCheckNewController* generateCheckNewController(TpNotificationContentHandler* handler) override;

private:
    qoRTB::SignalClient m_signalClient;
    qo::Reference<TpNotificationInfo> m_info;
    qo::Reference<TpNotificationDownloadController> m_downloads;
    int m_updates = 0;
};

// Temporary user folders with the product configuration, a loopback server
// as the notification service at "/api/v2/", preferences at their defaults.
class NotificationFixture : public ShellFolders
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The service answers body (200, text/xml) from now on.
    void serveAnswer(const std::string& body);
    // A zip at path of the server; its address.
    std::string serveZip(const std::string& path, const std::string& bytes);
    // checkNew, then waits until the check and its download have ended.
    void checkAndWait(TpNotificationInfo& info);
    // Requests whose target starts with prefix.
    int requestsTo(const std::string& prefix) const;
    std::string folder(const std::string& name = "Notification") const { return prefFolder() + "/" + name; }

    static int& intPref(const wchar_t* name);
    static qoString::IString& textPref(const wchar_t* name);
    static std::string text(const wchar_t* name);
    // The stored notification's nine fields, one a line.
    static std::string stored(const std::string& prefix = "Notification");

    TpLoopbackServer m_server;
    qoThread::Mutex m_mutex{true};

private:
    TpNetworkSettings m_saved;
};
