/*
 * Builds the notification record and its download controller together on first use, wires them up,
 * and answers the record's client calls by forwarding them to the download controller. A modal
 * showing runs through the base class and is followed by a check on the record. Download signals
 * go straight into the record, while the record reaches downloads through this object, so the two
 * have to be released in a fixed order, which shutdown() keeps. Once they are gone, the forwarding
 * calls answer 0 or an empty string.
 */
#include "TpNotificationPaneController.h"

#include "TpApplication.h"
#include "TpMacNotificationCheckNewController.h"
#include "TpNotificationPane.h"
#include "TpPaneMgr.h"
#include "qoRTBFunction.h"

TpNotificationPaneController* TpNotificationPaneController::instance()
{
    // Only the pointer is static, so program exit runs no destructor here; the stop and release
    // happen when shutdown() is called.
    static TpNotificationPaneController* const controller = new TpNotificationPaneController;
    return controller;
}

TpNotificationPaneController::TpNotificationPaneController()
{
    registerPane();
}

TpNotificationPaneController::~TpNotificationPaneController()
{
    shutdown();
}

void TpNotificationPaneController::registerPane()
{
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kNotificationPane, [] {
        qo::Reference<TpNotificationPane> pane(new TpNotificationPane);
        // instance() is called when the creator runs, not when it is registered. The registration
        // happens inside the constructor, while the static in instance() is still being
        // initialised, so the creator must not be invoked before the constructor has returned.
        pane->setController(instance());
        return qo::Reference<TpPane>(pane);
    });
}

TpNotificationPane* TpNotificationPaneController::notificationPane()
{
    // Null when the manager has no pane to give or the one it gives is of another type; callers
    // have to allow for that.
    return dynamic_cast<TpNotificationPane*>(TpPaneMgr::instance().notificationPane());
}

TpPane* TpNotificationPaneController::pane()
{
    return notificationPane();
}

int TpNotificationPaneController::showModal()
{
    // Held in a local because the check starts between the end of the showing and the return, and
    // must not alter the code the caller gets.
    const int code = TpPaneController::showModal();
    notificationInfo()->checkNew();
    return code;
}

void TpNotificationPaneController::hide()
{
    TpPaneController::hide();
}

void TpNotificationPaneController::onClose()
{
    stopModal(0);
}

qoString::IString TpNotificationPaneController::localHtmlPath()
{
    return notificationInfo()->getLink();
}

TpNotificationDownloadController* TpNotificationPaneController::downloadController()
{
    // Called for its effect: it makes the download controller along with the record, so even a
    // first call returns a real pointer. After shutdown() it would make a new pair, which then
    // needs a shutdown() of its own.
    notificationInfo();
    return m_downloadController.get();
}

TpNotificationInfo* TpNotificationPaneController::notificationInfo()
{
    // Both are made here, on the GUI thread, before a check can run.
    if (!m_notificationInfo) {
        m_notificationInfo = new TpNotificationInfo(
            this, L"Notification Id", L"Notification Last Id", L"Notification Last Update Time",
            L"Notification Type", L"Notification Begin Time", L"Notification End Time", L"Notification Update Time",
            L"Notification Link", L"Notification Title", qoString::IString());
        // The application's mutex, so that a store of the preferences and
        // an unpack never interleave.
        if (!m_mutex)
            if (TpApplication* application = TpApplication::theOne())
                m_mutex = &application->mutex();
        // Still null if neither setMutex() nor an application supplied one. The record gets the
        // pointer once, here, so a later setMutex() does not reach it.
        m_notificationInfo->setMutex(m_mutex);
        m_downloadController = new TpNotificationDownloadController(L"Notification");
        // Both callbacks hold this raw pointer, so the record has to outlive the signals of the
        // download controller.
        TpNotificationInfo* info = m_notificationInfo.get();
        m_downloadController->m_downloaded.addCallback(
            new qoRTB::FunctionArgMember<int, TpNotificationInfo>(info, &TpNotificationInfo::updateInfo),
            m_signalClient);
        m_downloadController->m_ended.addCallback(
            new qoRTB::FunctionVoidMember<TpNotificationInfo>(info, &TpNotificationInfo::downloadEnded),
            m_signalClient);
    }
    return m_notificationInfo.get();
}

void TpNotificationPaneController::shutdown()
{
    // The check is stopped first, while everything its threads may call is still there; then the
    // download controller goes, before the record its signals point at. The test also keeps a
    // shutdown without any earlier use from making a record, and a second call finds both null and
    // does nothing.
    if (m_notificationInfo)
        m_notificationInfo->stopCheck();
    m_downloadController.reset();
    m_notificationInfo.reset();
}

int TpNotificationPaneController::downloadNotification(TpNotificationInfo*, const qoString::IString& url, int id)
{
    // Reads the member instead of calling downloadController(), which would make a new pair after
    // shutdown(). The three methods below do the same.
    return m_downloadController ? m_downloadController->startDownload(url, id) : 0;
}

qoString::IString TpNotificationPaneController::extractedPath(TpNotificationInfo*, int id)
{
    return m_downloadController ? m_downloadController->extractedPath(id) : qoString::IString();
}

qoString::IString TpNotificationPaneController::downloadedFilename(TpNotificationInfo*, int id)
{
    return m_downloadController ? m_downloadController->downloadedFilename(id) : qoString::IString();
}

qoString::IString TpNotificationPaneController::htmlLocalLink(TpNotificationInfo*, int id,
                                                              const qoString::IString& url)
{
    return m_downloadController ? m_downloadController->htmlLocalLink(id, url) : qoString::IString();
}

// Nothing to refresh: localHtmlPath() asks the record each time, so this class holds no copy of
// the link.
void TpNotificationPaneController::onNotificationUpdated(TpNotificationInfo*, int)
{
}

TpNotificationCheckNewController* TpNotificationPaneController::generateCheckNewController(
    TpNotificationContentHandler* handler)
{
    return new TpMacNotificationCheckNewController(handler);
}
