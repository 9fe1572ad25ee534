#include "TpThreadedTaskDownload.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "qoRTBFunction.h"
#include "qoWeb.h"

namespace {

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

TpThreadedTaskDownload::TpThreadedTaskDownload(const qoString::IString& url, const qoString::IString& folder,
                                               const qoString::IString& fileName)
    : m_url(url), m_folder(folder), m_fileName(fileName)
{
    getSignal()->addCallback(new qoRTB::FunctionVoidMember<TpThreadedTaskDownload>(this, &TpThreadedTaskDownload::run),
                             m_signalClient);
}

TpThreadedTaskDownload::~TpThreadedTaskDownload() = default;

void TpThreadedTaskDownload::run()
{
    doDownload();
}

qoString::IString TpThreadedTaskDownload::targetPath() const
{
    const size_t slash = m_fileName.rfind(L'/');
    qoString::IString path = m_folder;
    if (!path.isEmpty() && path[path.length() - 1] != L'/')
        path.append(L'/');
    path.append(slash == qoString::IString::npos ? m_fileName : m_fileName.substr(slash + 1));
    return path;
}

void TpThreadedTaskDownload::doDownload()
{
    std::unique_ptr<qoWeb> web = qoWeb::sCreate(qoString::IString());
    web->setCancelFlag(&m_cancelled);
    if (m_bodyCap > 0)
        web->setBodyCap(m_bodyCap);
    const bool fetched = web->openForRead(m_url);
    if (!fetched || web->statusCode() < 200 || web->statusCode() > 299) {
        web.reset();
        m_finished.send(m_cancelled ? kCancelled : kFailed);
        return;
    }
    const char* folder = m_folder.asUTF8();
    mkdir(folder ? folder : "", 0755);
    const qoString::IString target = targetPath();
    const char* path = target.asUTF8();
    unlink(path);
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "wbx"));
    if (!file) {
        m_error = qoUtil::Error(1, "%s", std::strerror(errno));
        web.reset();
        m_finished.send(kFailed);
        return;
    }
    DownloadState state = kFinished;
    int remaining = web->totalBytes();
    unsigned char buffer[1024];
    for (int offset = 0; remaining > 0; offset += 1024) {
        const int read = web->readBytes(offset, buffer, sizeof buffer);
        if (read <= 0) {
            state = kFailed;
            break;
        }
        if (std::fwrite(buffer, 1, read, file.get()) != static_cast<size_t>(read)) {
            m_error = qoUtil::Error(1, "%s", std::strerror(errno));
            state = kFailed;
            break;
        }
        pieceWritten();
        if (m_cancelled) {
            state = kCancelled;
            break;
        }
        remaining -= read;
    }
    // The first read of an empty body gives nothing, which ends as a failure.
    if (web->totalBytes() == 0)
        state = kFailed;
    if (std::fclose(file.release()) != 0 && state == kFinished)
        state = kFailed;
    web.reset();
    m_finished.send(state);
}
