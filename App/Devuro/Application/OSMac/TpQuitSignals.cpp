/*
 * Turns two process signals into a callback run by the Qt event loop. The constructor makes the
 * pipe, claims the process-wide write end and sets up the notifier before it installs the
 * handlers, so the first signal finds a working path. The handler belongs to no object and reaches
 * the pipe through sWriteEnd alone.
 */
#include "TpQuitSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "TpOutsideXMLFile.h"
#include "qoLog.h"

namespace {

// -1 while no object is installed.
std::atomic<int> sWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler's descriptor must not take a lock");

} // namespace

TpQuitSignals::TpQuitSignals(std::function<void()> quitRequested) : m_quitRequested(std::move(quitRequested))
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        qoLog::log(TpOutsideXMLFile::kLogCategory, "SIGTERM and SIGINT cannot be watched: no pipe");
        return;
    }
    int none = -1;
    // Succeeds only from -1, so a second object leaves the first one's descriptor in place.
    if (!sWriteEnd.compare_exchange_strong(none, ends[1])) {
        qoLog::log(TpOutsideXMLFile::kLogCategory, "SIGTERM and SIGINT are watched already");
        close(ends[0]);
        close(ends[1]);
        return;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { onReadable(); });

    struct sigaction action{};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &m_previousTerm);
    sigaction(SIGINT, &action, &m_previousInt);
}

TpQuitSignals::~TpQuitSignals()
{
    if (!m_notifier)
        return;
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGINT, &m_previousInt, nullptr);
    m_notifier.reset();
    sWriteEnd = -1;
    close(m_readEnd);
    close(m_writeEnd);
}

void TpQuitSignals::onSignal(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const int fd = sWriteEnd.load();
    if (fd >= 0) {
        const char byte = 'q';
        // A full pipe already holds a request.
        (void)!write(fd, &byte, 1);
    }
    errno = saved;
}

void TpQuitSignals::onReadable()
{
    char bytes[64];
    bool requested = false;
    // Reads until the non-blocking pipe is empty, so several signals in a row make one request.
    while (read(m_readEnd, bytes, sizeof bytes) > 0)
        requested = true;
    if (requested && m_quitRequested)
        m_quitRequested();
}
