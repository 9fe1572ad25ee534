#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <queue>
#include <string>
#include <thread>

#include "Task.h"

namespace npc {

// Numbers the workers' names across the process.
extern std::atomic<int> g_workerThreadNo;

// One worker of the pool: a private main queue and low-priority queue, a
// neighbour in the ring of workers to steal from when both are empty.  It
// spins six idle cycles before it sleeps, so the short gaps between the tasks
// of one operation cost no wake-up.  Its mutex guards both queues and both
// flags and is never held while a task runs or while it steals.
class Thread
{
public:
    Thread();
    // Stops and joins a worker still running; the process-wide pool never
    // gets here.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the native thread on loop(); nothing if it runs already.
    // Failing to create it throws std::system_error.
    void run();
    void loop();
    // The newest task of the first other worker, in ring order, whose lock
    // is free and who has one; an invalid task when there is none.  Never
    // blocks.
    Task stealTaskFromNeighbor(Thread* origin);

    Thread* next() const { return m_next; }
    // "NPC Worker Thread %d" once the worker has started, else empty.  The
    // operating system gets a shorter name ("NPC Worker %d"): it keeps at
    // most 15 characters.
    std::string name() const;
    std::thread::id id() const { return m_thread.get_id(); }
    // Whether the worker sleeps, waiting for work.
    bool idle() const;

private:
    friend class TaskScheduler;
    friend class ThreadPool;

    std::thread m_thread;
    Thread* m_next = nullptr; // not owned
    int m_idleCycles = 0;     // touched only by the worker itself
    bool m_stopRequested = false;
    bool m_idle = true;
    std::deque<Task> m_queue;
    std::queue<Task> m_lowQueue;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_name;
};

} // namespace npc
