#include "TpBannerNewsInfo.h"

#include "TpApplication.h"
#include "TpMacBannerNewsCheckNewController.h"
#include "TpPreferences.h"
#include "qoRTBFunction.h"
#include "qoUserPreferenceTypes.h"

TpBannerNewsInfo::TpBannerNewsInfo(qoThread::Mutex* mutex) : m_mutex(mutex)
{
    if (!m_mutex)
        if (TpApplication* application = TpApplication::theOne())
            m_mutex = &application->mutex();
}

TpBannerNewsInfo::~TpBannerNewsInfo()
{
    m_channel.reset();
}

void TpBannerNewsInfo::setMutex(qoThread::Mutex* mutex)
{
    if (!mutex)
        return;
    m_mutex = mutex;
    if (m_channel)
        m_channel->m_info->setMutex(mutex);
}

qo::Reference<TpNotificationInfo> TpBannerNewsInfo::currentInfo()
{
    if (!m_channel) {
        qo::Reference<TpBannerNewsHelper> channel(new TpBannerNewsHelper);
        channel->m_info = new TpNotificationInfo(this, L"News Id", L"News Last Id", L"News Last Update Time",
                                                 L"News Type", L"News Begin Time", L"News End Time",
                                                 L"News Update Time", L"News Link", L"News Title",
                                                 qoString::IString());
        channel->m_info->setMutex(m_mutex);
        channel->m_downloadController = new TpNotificationDownloadController(L"BannerNews");
        channel->m_downloadController->m_downloaded.addCallback(
            new qoRTB::FunctionArgMember<int, TpNotificationInfo>(channel->m_info.get(),
                                                                  &TpNotificationInfo::updateInfo),
            m_signalClient);
        channel->m_downloadController->m_ended.addCallback(
            new qoRTB::FunctionVoidMember<TpNotificationInfo>(channel->m_info.get(),
                                                              &TpNotificationInfo::downloadEnded),
            m_signalClient);
        m_channel = channel;
    }
    return m_channel->m_info;
}

void TpBannerNewsInfo::checkNew()
{
    currentInfo()->checkNew();
}

bool TpBannerNewsInfo::isValid()
{
    return currentInfo()->isValid();
}

int TpBannerNewsInfo::getID()
{
    return currentInfo()->getID();
}

qoString::IString TpBannerNewsInfo::getLink()
{
    return currentInfo()->getLink();
}

void TpBannerNewsInfo::reset(int id)
{
    currentInfo()->reset(id);
}

int TpBannerNewsInfo::downloadNotification(TpNotificationInfo*, const qoString::IString& url, int id)
{
    return m_channel ? m_channel->m_downloadController->startDownload(url, id) : 0;
}

qoString::IString TpBannerNewsInfo::extractedPath(TpNotificationInfo*, int id)
{
    return m_channel ? m_channel->m_downloadController->extractedPath(id) : qoString::IString();
}

qoString::IString TpBannerNewsInfo::downloadedFilename(TpNotificationInfo*, int id)
{
    return m_channel ? m_channel->m_downloadController->downloadedFilename(id) : qoString::IString();
}

qoString::IString TpBannerNewsInfo::htmlLocalLink(TpNotificationInfo*, int id, const qoString::IString& url)
{
    return m_channel ? m_channel->m_downloadController->htmlLocalLink(id, url) : qoString::IString();
}

void TpBannerNewsInfo::onNotificationUpdated(TpNotificationInfo*, int)
{
    *qoUserPreferenceBool::sGet(TpPreferences::kShowBannerOnLaunch) = true;
}

TpNotificationCheckNewController* TpBannerNewsInfo::generateCheckNewController(TpNotificationContentHandler* handler)
{
    return new TpMacBannerNewsCheckNewController(handler);
}
