#include "TpThreadedTaskDownloadUpdate.h"

#include "qoRTBFunction.h"

TpThreadedTaskDownloadUpdate::TpThreadedTaskDownloadUpdate(const qoString::IString& url,
                                                           const qoString::IString& folder,
                                                           const qoString::IString& fileName)
    : m_url(url), m_folder(folder), m_fileName(fileName)
{
    getSignal()->addCallback(
        new qoRTB::FunctionVoidMember<TpThreadedTaskDownloadUpdate>(this, &TpThreadedTaskDownloadUpdate::run),
        m_signalClient);
}

TpThreadedTaskDownloadUpdate::~TpThreadedTaskDownloadUpdate() = default;

qoString::IString TpThreadedTaskDownloadUpdate::targetPath() const
{
    const size_t slash = m_fileName.rfind(L'/');
    qoString::IString path = m_folder;
    if (!path.isEmpty() && path[path.length() - 1] != L'/')
        path.append(L'/');
    path.append(slash == qoString::IString::npos ? m_fileName : m_fileName.substr(slash + 1));
    return path;
}

void TpThreadedTaskDownloadUpdate::run()
{
    doDownload();
}

void TpThreadedTaskDownloadUpdate::doDownload()
{
    m_finished.send(kFailed);
}

void TpThreadedTaskDownloadUpdate::cancel(bool quiet)
{
    if (quiet)
        m_quietCancel = true;
    else
        m_cancelled = true;
}
