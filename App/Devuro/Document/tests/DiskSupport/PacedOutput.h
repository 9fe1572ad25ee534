#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <sys/types.h>
#include <thread>

#include "ScriptedProgressDialog.h"
#include "qoOutputFileIO.h"

class TpThreadedTaskRunner;

// Moves a save and the progress dialog in step, and cancels after a chosen
// number of writes: once the dialog polls, each poll lets exactly one write
// through and waits for it (or the end of the task), so the cancel comes
// after exactly that many writes whatever the threads' timing.  Before the
// dialog polls (a file's header is written before the size of the job is
// known, so before the dialog can show), a worker's write waits for the next
// move of the documents' clock, one pass of the main thread, so the job
// cannot run to its end before the runner has seen it start.
class PacedOutput : public qoOutputFileIO
{
public:
    // 0 writes: never cancel.
    PacedOutput(ScriptedProgressDialog& dialog, int cancelAfterWrites);
    ~PacedOutput() override;

    ssize_t writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset) override;
    int writes() const { return m_writes; }

private:
    void step(TpThreadedTaskRunner& runner);

    const int m_cancelAfter;
    const std::thread::id m_mainThread = std::this_thread::get_id();
    std::mutex m_lock;
    std::condition_variable m_moved;
    bool m_polling = false;
    bool m_cancelled = false;
    int m_released = 0;
    int m_writes = 0;
    double m_lastUnpaced;
};

