/*
 * Drives a notification record against a loopback server. notificationAnswer turns plain structs
 * into the service's XML, and the fixture routes that text at the service's path and points the
 * shared network settings there. The owner joins a record to a download controller: the record
 * asks its owner to start a download, and the controller reports back to the record through
 * callbacks. Tests start a check, run the event loop until the record is idle, then read the
 * outcome from preferences and disk.
 */
#include "NewsTestSupport.h"

#include "TpMacNotificationCheckNewController.h"
#include "../Update/UpdateTestSupport.h"
#include "qoRTBFunction.h"
#include "qoUserPreferenceTypes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Binds to port 0, so the kernel picks a free port, which getsockname reads back. listen is never
// called and the socket is closed before the return, so the port has no listener.
int closedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Text goes in unescaped, so a summary or link must already be valid XML text. The zip address is
// written after the summary because the record refuses an answer with the two the other way round.
std::string notificationAnswer(const std::vector<TestNotification>& notifications)
{
    std::string body = "<response><notifications>";
    for (const TestNotification& n : notifications) {
        body += "<notification><id>" + std::to_string(n.id) + "</id>";
        const std::pair<const char*, std::string> fields[] = {
            {"type", n.type}, {"begintime", n.begin}, {"endtime", n.end}, {"updatetime", n.update},
            {"summary", n.summary}, {"link", n.link}, {"zipUrl", n.zipUrl}};
        for (const auto& field : fields)
            if (!field.second.empty())
                body += std::string("<") + field.first + ">" + field.second + "</" + field.first + ">";
        body += "</notification>";
    }
    return body + "</notifications></response>";
}

TestNotificationOwner::TestNotificationOwner(qoThread::Mutex& mutex)
    : m_info(new TpNotificationInfo(this, L"Notification Id", L"Notification Last Id",
                                    L"Notification Last Update Time", L"Notification Type",
                                    L"Notification Begin Time", L"Notification End Time",
                                    L"Notification Update Time", L"Notification Link", L"Notification Title",
                                    qoString::IString())),
      m_downloads(new TpNotificationDownloadController(L"Notification"))
{
    m_info->setMutex(&mutex);
    m_downloads->m_downloaded.addCallback(
        new qoRTB::FunctionArgMember<int, TpNotificationInfo>(m_info.get(), &TpNotificationInfo::updateInfo),
        m_signalClient);
    m_downloads->m_ended.addCallback(
        new qoRTB::FunctionVoidMember<TpNotificationInfo>(m_info.get(), &TpNotificationInfo::downloadEnded),
        m_signalClient);
}

TestNotificationOwner::~TestNotificationOwner()
{
    // The check is stopped first, then the controller is let go before the record, since its
    // callbacks were built on the record's bare pointer.
    m_info->stopCheck();
    m_downloads.reset();
    m_info.reset();
}

int TestNotificationOwner::downloadNotification(TpNotificationInfo*, const qoString::IString& url, int id)
{
    return m_downloads->startDownload(url, id);
}

qoString::IString TestNotificationOwner::extractedPath(TpNotificationInfo*, int id)
{
    return m_downloads->extractedPath(id);
}

qoString::IString TestNotificationOwner::downloadedFilename(TpNotificationInfo*, int id)
{
    return m_downloads->downloadedFilename(id);
}

qoString::IString TestNotificationOwner::htmlLocalLink(TpNotificationInfo*, int id, const qoString::IString& url)
{
    return m_downloads->htmlLocalLink(id, url);
}

TpNotificationCheckNewController* TestNotificationOwner::generateCheckNewController(
    TpNotificationContentHandler* handler)
{
    return new TpMacNotificationCheckNewController(handler);
}

void NotificationFixture::SetUp()
{
    ShellFolders::SetUp();
    // The settings are one shared object, so a copy is kept here for TearDown to put back;
    // otherwise later tests would see this server's address.
    m_saved = TpNetworkSettings::theOne();
    TpNetworkSettings& settings = TpNetworkSettings::theOne();
    settings.m_caBundle = m_server.caBundle();
    settings.m_fetchTimeout = settings.m_redirectTimeout = 20;
    settings.m_notificationAddress = m_server.url("");
    settings.m_newsChannelId = "INKMOOR_NEWS_TEST";
}

void NotificationFixture::TearDown()
{
    // The clock is static and may hold a lambda that refers to a test's local variables, so it
    // must not outlive the test.
    TpNotificationInfo::setClock(nullptr);
    TpNetworkSettings::theOne() = m_saved;
    ShellFolders::TearDown();
}

void NotificationFixture::serveAnswer(const std::string& body)
{
    m_server.route("/api/v2/", TpLoopbackServer::page(200, "text/xml", body));
}

std::string NotificationFixture::serveZip(const std::string& path, const std::string& bytes)
{
    m_server.route(path, TpLoopbackServer::page(200, "application/zip", bytes));
    return m_server.url(path);
}

void NotificationFixture::checkAndWait(TpNotificationInfo& info)
{
    info.checkNew();
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_TRUE(runEventLoopUntil([&] { return !info.isBusy(); }, 20000));
}

int NotificationFixture::requestsTo(const std::string& prefix) const
{
    // The match is on the start of the target, so "/api/v2/" also counts
    // "/api/v2/?op=GetNotifications".
    int count = 0;
    for (const TpLoopbackServer::Request& request : m_server.requests())
        count += request.target.compare(0, prefix.size(), prefix) == 0;
    return count;
}

// Hands out the preference's own value, so a test can assign to the result to set up a stored
// state. The default of -1 stands for no notification.
int& NotificationFixture::intPref(const wchar_t* name)
{
    return *qoUserPreferenceInt::sCreate(name, -1, 1);
}

qoString::IString& NotificationFixture::textPref(const wchar_t* name)
{
    return *qoUserPreferenceString::sCreate(name, qoString::IString(), 1);
}

std::string NotificationFixture::text(const wchar_t* name)
{
    return utf8Text(textPref(name));
}

std::string NotificationFixture::stored(const std::string& prefix)
{
    // Keys are joined with a space: "Notification" and "Last Id" give "Notification Last Id". The
    // two integers come first, then the seven texts, and tests compare the result line by line in
    // this order.
    std::string all;
    for (const char* field : {"Id", "Last Id"})
        all += std::string(field) + "=" +
               std::to_string(intPref(wideText(prefix + " " + field).asWChar())) + "\n";
    for (const char* field : {"Last Update Time", "Type", "Begin Time", "End Time", "Update Time", "Link", "Title"})
        all += std::string(field) + "=" + text(wideText(prefix + " " + field).asWChar()) + "\n";
    return all;
}
