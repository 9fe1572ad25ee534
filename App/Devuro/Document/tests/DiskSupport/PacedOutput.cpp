/*
 * Keeps a background task's file writes in step with the progress dialog's polls: each poll
 * releases one write, then waits until a write is let through or the task ends. Until the first
 * poll, writes off the main thread wait for the document clock to move instead. One mutex guards
 * the counters.
 */
#include "PacedOutput.h"

#include <chrono>

#include "TpDocumentClock.h"
#include "TpThreadedTaskRunner.h"

PacedOutput::PacedOutput(ScriptedProgressDialog& dialog, int cancelAfterWrites)
    : m_cancelAfter(cancelAfterWrites), m_lastUnpaced(TpDocumentClock::theOne().now())
{
    install(this);
    dialog.m_onPoll = [this](int, TpThreadedTaskRunner& runner) { step(runner); };
}

PacedOutput::~PacedOutput() { install(nullptr); }

ssize_t PacedOutput::writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset)
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (std::this_thread::get_id() != m_mainThread) {
            // The clock's moves are no event of this lock: the wait looks again.
            while (!m_polling && TpDocumentClock::theOne().now() <= m_lastUnpaced)
                m_moved.wait_for(hold, std::chrono::milliseconds(1));
            m_lastUnpaced = TpDocumentClock::theOne().now();
        }
        // Once polling has begun, each write uses up one release; before that it passes freely.
        m_moved.wait(hold, [&] { return !m_polling || m_released > 0; });
        if (m_polling)
            --m_released;
        ++m_writes;
    }
    m_moved.notify_all();
    return qoOutputFileIO::writeAt(fd, buffer, bytes, offset);
}

void PacedOutput::step(TpThreadedTaskRunner& runner)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // With a limit of 2, the first poll that finds two writes counted cancels the task, once. A
    // limit of 0 never cancels.
    if (m_cancelAfter > 0 && m_writes >= m_cancelAfter && !m_cancelled) {
        m_cancelled = true;
        runner.cancel();
    }
    m_polling = true;
    const int before = m_writes;
    ++m_released;
    m_moved.notify_all();
    // The end of the task is no event of its own: the wait looks again.
    while (m_writes == before && !runner.isFinished())
        m_moved.wait_for(hold, std::chrono::milliseconds(1));
}
