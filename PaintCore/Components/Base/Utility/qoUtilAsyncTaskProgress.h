#ifndef QOUTILASYNCTASKPROGRESS_H
#define QOUTILASYNCTASKPROGRESS_H

#include <atomic>

namespace qoUtil {

// Progress and cancellation shared by a background task and the main thread.  The
// worker writes the announcement, progress and status; the interface side reads
// them and requests cancellation.  Every field is atomic, so either side may read
// while the other writes.
class AsyncTaskProgress {
public:
    // What the task announces at its start: the image's dimensions and the number
    // of layers or steps.
    struct TaskInfo {
        int width = 0, height = 0, count = 0;

        TaskInfo() = default;
        TaskInfo(int w, int h, int c) : width(w), height(h), count(c) {}
    };

    enum Status : int { Succeeded = 0, Failed = 1, Cancelled = 2, NotFinished = 3 };

    AsyncTaskProgress() = default;
    AsyncTaskProgress(const AsyncTaskProgress&) = delete;
    AsyncTaskProgress& operator=(const AsyncTaskProgress&) = delete;

    void start(const TaskInfo& info);
    TaskInfo getTaskInfo() const;
    bool started() const { return m_started.load(); }

    void set(float fraction) { m_progress.store(fraction); }
    float get() const { return m_progress.load(); }

    // Refused once the task has committed.
    void cancel();
    bool cancelled() const { return statusOf(m_status.load()) == Cancelled; }
    // The task's point of no return (a file renamed over the one it replaces):
    // false when it was cancelled first, and the task must not go on; else a
    // later cancel is refused, so that a task reported cancelled has changed
    // nothing.  One atomic step, so either the cancel or the commit wins.
    bool commit();
    // A worker finishing as the user cancels must not hide the cancel: Succeeded
    // never replaces Cancelled.  Every other status is stored as it is.
    void setStatus(Status status);
    Status getStatus() const { return statusOf(m_status.load()); }

    bool enableCancelButton() const { return m_enableCancelButton.load(); }
    void setEnableCancelButton(bool on) { m_enableCancelButton.store(on); }

private:
    // Kept beside the status in one word once the task has committed.
    static constexpr int kCommitted = 0x100;
    static Status statusOf(int word) { return static_cast<Status>(word & ~kCommitted); }

    std::atomic<int> m_width{0}, m_height{0}, m_count{0};
    std::atomic<float> m_progress{0};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_enableCancelButton{true};
    std::atomic<int> m_status{NotFinished};
};

} // namespace qoUtil

#endif
