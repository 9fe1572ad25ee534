#ifndef QOUTILIDLETASKS_H
#define QOUTILIDLETASKS_H

#include "qoList.h"
#include "qoMap.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// Long-running work polled from the main thread: each `run` gives one task one
// turn, round robin, so the thread stays responsive.

namespace qoUtil {

class IdleTask : public qo::ReferenceCount {
public:
    ~IdleTask() override;
    // One turn of the work; call setFinished() when there is nothing left.
    virtual void onIdle() = 0;

    bool isFinished() const { return m_finished; }
    void setFinished() { m_finished = true; }

private:
    bool m_finished = false;
};

class IdleTasks {
public:
    virtual ~IdleTasks();
    // Adding a listed task or removing an absent one does nothing.
    virtual void addTask(qo::Reference<IdleTask> task) = 0;
    virtual void removeTask(qo::Reference<IdleTask> task) = 0;
    // One turn of the task at the cursor.
    virtual void run() = 0;
    // One turn of each task listed when it is called, from the cursor on.
    virtual void runEachOnce() = 0;
    virtual bool haveTasks() const = 0;

    // Emitted when the list gains its first task and when it loses its last.
    qoRTB::SignalVoid sigTasksChanged;
};

class IdleTasksImpl : public IdleTasks {
public:
    // Tasks may add or remove tasks, themselves included, during their turn.
    void addTask(qo::Reference<IdleTask> task) override;
    void removeTask(qo::Reference<IdleTask> task) override;
    void run() override;
    void runEachOnce() override;
    bool haveTasks() const override { return !m_tasks.empty(); }

private:
    using TaskList = qo::list<qo::Reference<IdleTask>>;

    TaskList m_tasks;                                          // in order of addition
    qo::map<qo::Reference<IdleTask>, TaskList::iterator> m_index;
    TaskList::iterator m_cursor = m_tasks.end();               // served by the next run
};

// The process-wide list, created on first use.
IdleTasks* getIdleTasks();

} // namespace qoUtil

#endif
