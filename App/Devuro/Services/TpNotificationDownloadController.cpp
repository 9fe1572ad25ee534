/*
 * Runs one notification download at a time on a task thread and derives the local paths for its
 * zip and pages. startDownload ends the previous task before it records the new id and address.
 * onDownloaded later reads that id on the task's thread and signals the result, so listeners are
 * called there too.
 */
#include "TpNotificationDownloadController.h"

#include "TpFeatureManager.h"
#include "TpMacThreadedTaskDownload.h"
#include "TpUpdateFolders.h"
#include "qoRTBFunction.h"

TpNotificationDownloadController::TpNotificationDownloadController(const qoString::IString& folderName)
    : m_folderName(folderName)
{
}

TpNotificationDownloadController::~TpNotificationDownloadController()
{
    // Set before the cancel, so that an end reported while the task winds down is not passed to
    // listeners. The wait then ensures that the task is done with this object before its members
    // go.
    m_closing = true;
    if (m_task) {
        m_task->cancel();
        m_task->wait();
        m_task.reset();
    }
    m_id = -1;
    m_url = qoString::IString();
}

qoString::IString TpNotificationDownloadController::notificationPath()
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    qoString::IString folder = features ? features->getPrefPath() : qoString::IString();
    if (folder.isEmpty())
        return folder;
    // The separator is added only when missing. With a preference path of "/p" or "/p/" and the
    // folder name "news", id 7 unpacks to "/p/news/7" and its zip is "/p/news/_7".
    if (folder[folder.length() - 1] != L'/')
        folder.append(L'/');
    folder.append(m_folderName);
    return folder;
}

qoString::IString TpNotificationDownloadController::extractedPath(int id)
{
    qoString::IString path = notificationPath();
    if (path.isEmpty())
        return path;
    qoString::IString name;
    name.format(L"/%d", id);
    path.append(name);
    return path;
}

qoString::IString TpNotificationDownloadController::downloadedFilename(int id)
{
    qoString::IString path = notificationPath();
    if (path.isEmpty())
        return path;
    qoString::IString name;
    name.format(L"/_%d", id);
    path.append(name);
    return path;
}

qoString::IString TpNotificationDownloadController::htmlLocalLink(int id, const qoString::IString& url)
{
    qoString::IString path = extractedPath(id);
    if (path.isEmpty())
        return path;
    // For id 7 and an address ending in "/pages/spring.v2.zip", the page is cut to
    // "spring.v2.zip", then to "spring", which gives "7/spring.html" under the notification
    // folder.
    const size_t slash = url.rfind(L'/');
    qoString::IString page = slash == qoString::IString::npos ? url : url.substr(slash + 1);
    const size_t dot = page.find(L'.');
    if (dot != qoString::IString::npos)
        page = page.substr(0, dot);
    path.append(L'/');
    path.append(page);
    path.append(L".html");
    return path;
}

int TpNotificationDownloadController::startDownload(const qoString::IString& url, int id)
{
    // An empty address also matches the initial m_url and starts nothing.
    if (url == m_url)
        return 0;
    if (m_task) {
        m_task->cancel();
        m_task->wait();
        m_task.reset();
    }
    m_id = -1;
    m_url = qoString::IString();
    const qoString::IString folder = notificationPath();
    if (folder.isEmpty() || !TpUpdateFolders::makeFolders(folder))
        return 0;
    m_id = id;
    m_url = url;
    qoString::IString fileName;
    fileName.format(L"_%d", id);
    m_task = std::make_unique<TpMacThreadedTaskDownload>(url, folder, fileName);
    m_task->setBodyCap(kZipCap);
    // The callback is connected before start, as a short download may end on its thread before
    // start returns here.
    m_task->m_finished.addCallback(
        new qoRTB::FunctionArgMember<TpThreadedTaskDownload::DownloadState, TpNotificationDownloadController>(
            this, &TpNotificationDownloadController::onDownloaded),
        m_signalClient);
    if (m_task->start().code()) {
        m_task.reset();
        return 0;
    }
    return 1;
}

void TpNotificationDownloadController::onDownloaded(TpThreadedTaskDownload::DownloadState state)
{
    if (m_closing)
        return;
    if (state == TpThreadedTaskDownload::kFinished)
        m_downloaded.send(m_id);
    m_ended.send();
}
