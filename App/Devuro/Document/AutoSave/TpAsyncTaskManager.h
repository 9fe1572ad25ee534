#pragma once

#include <map>

#include "TpAsyncTask.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class ITaskObserver;

// The registry of the auto-save's file tasks: made, submitted and cancelled
// by id, their completions announced to their observers on the main thread,
// one polling check per runIdle().  Main thread only.
class TpAsyncTaskManager
{
public:
    static TpAsyncTaskManager& theOne();

    // A task for the writer, under the next id.
    int createTask(qo::Reference<FileWriter> writer);
    // Nothing for an id without a task.
    void runTask(int id);
    void cancelTask(int id);
    void addObserver(int id, ITaskObserver* observer);
    void removeObserver(int id);
    // One step of the auto-save's polling list.
    void runIdle();
    // Tasks made and not yet announced.
    size_t pendingCount() const { return m_tasks.size(); }

private:
    TpAsyncTaskManager() = default;

    // Tells the observer whether the file was written (a failure is logged),
    // then forgets the task.
    void onAsyncTaskComplete(qoThread::AsyncTask* task);

    qoRTB::SignalClient m_client;
    int m_nextId = 0;
    std::map<int, qo::Reference<TpAsyncTask>> m_tasks;
    std::map<int, ITaskObserver*> m_observers;
};
