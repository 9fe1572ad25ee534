/*
 * Downloads an update package into a new file and reports one final message. doDownload prepares
 * the folder and path, then runs a macDownloader on the same thread; its callbacks leave their
 * verdict in the host's m_transferStatus, which doDownload turns into the message. A cancel works
 * from the other side, through the atomic m_abortTransfer that the transfer is given.
 */
#include "TpMacThreadedTaskDownloadUpdate.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TpNetworkSettings.h"
#include "qoLog.h"
#include "qoMacWeb.h"
#include "qoURLTransfer.h"

namespace {

const char* const kLog = "AutoUpdate";

} // namespace

void macDownloader::downloadUpdate()
{
    // Leaves the host's status at 0, which doDownload reports as a failure.
    if (downloadURL.isEmpty())
        return;
    download = true;
    const char* target = downloadTargetPath.asUTF8();
    // A fresh file, never through a link left at the path.
    const int fd = target ? open(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644) : -1;
    if (fd < 0) {
        didFailWithError(std::strerror(errno));
        return;
    }
    const TpNetworkSettings& settings = TpNetworkSettings::theOne();
    qoURLTransfer::Request request;
    request.address = qoMacWeb::escapedAddress(downloadURL);
    request.httpsOnly = true;
    request.failOnError = true;
    request.timeout = settings.m_fetchTimeout;
    request.bodyCap = settings.m_updatePackageCap;
    request.cancel = &m_host->m_abortTransfer;
    request.caBundle = settings.m_caBundle;
    request.sink = [fd](const char* data, size_t size) {
        // write may take only part of the data: if 6000 of 10000 bytes are taken, the loop goes on
        // with the other 4000. A signal's interruption is retried; any other error, or no
        // progress, ends with false.
        while (size > 0) {
            const ssize_t written = write(fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= static_cast<size_t>(written);
        }
        return true;
    };
    const qoURLTransfer::Result result = qoURLTransfer::perform(request);
    // Closed whatever the outcome, and the result counts, since a file system may report a failed
    // write only at close.
    const bool closed = close(fd) == 0;
    if (result.outcome == qoURLTransfer::kCompleted && closed)
        downloadDidFinish();
    else
        didFailWithError(result.outcome == qoURLTransfer::kTooLarge ? "the package is larger than allowed"
                                                                      : "the transfer failed");
}

void macDownloader::cancelDownload()
{
    m_host->m_abortTransfer = true;
}

void macDownloader::downloadDidFinish()
{
    m_host->m_transferStatus = 1;
}

void macDownloader::didFailWithError(const char* reason)
{
    qoLog::log(kLog, "An error occurred while downloading the update. Please try again later. (%s)", reason);
    m_host->m_transferStatus = 2;
}

TpMacThreadedTaskDownloadUpdate::~TpMacThreadedTaskDownloadUpdate() = default;

void TpMacThreadedTaskDownloadUpdate::doDownload()
{
    const char* folder = m_folder.asUTF8();
    // The result is not checked: the folder may exist already, and if it can't be made, opening
    // the target fails. Only the last level of the path is created.
    mkdir(folder ? folder : "", 0755);
    const qoString::IString target = targetPath();
    // Removes a file left by an earlier download, which would make the exclusive open fail.
    if (const char* path = target.asUTF8())
        unlink(path);
    m_transferStatus = 0;
    macDownloader downloader(*this);
    downloader.setURL(m_url);
    downloader.setTargetPath(target);
    downloader.downloadUpdate();
    // A cancel takes precedence over the status, even if the transfer had already finished.
    if (m_cancelled)
        m_finished.send(kCancelled);
    else
        m_finished.send(m_transferStatus == 1 ? kFinished : kFailed);
}

void TpMacThreadedTaskDownloadUpdate::cancel(bool quiet)
{
    TpThreadedTaskDownloadUpdate::cancel(quiet);
    // Not lowered again by doDownload, so a cancel that comes before the transfer starts still
    // applies to it.
    m_abortTransfer = true;
}
