#pragma once

#include "TpAutoSaveWriters.h"
#include "qoAsyncTask.h"
#include "qoMutex.h"
#include "qoReference.h"

// One auto-save file to write on the auto-save worker.  The task's reference
// count is taken and dropped on the main thread only: the worker's queue holds
// a plain pointer, and the polling wait keeps its reference until it has seen
// the finished flag, the worker's last touch of the task.
class TpAsyncTask : public qoThread::AsyncTask
{
public:
    explicit TpAsyncTask(int id) : m_id(id) {}

    // Hands the task to the auto-save worker, which is made on first use.
    void submit() override;

    int id() const { return m_id; }
    // Waits while the writer runs; a task still queued then writes nothing.
    void cancel();
    bool cancelled() const { return m_cancelled; }
    // Whether the file was written whole; false until the task ran.
    virtual bool written() const = 0;
    virtual const FileWriter& writer() const = 0;

protected:
    qoThread::Mutex m_mutex{true};
    bool m_cancelled = false;

private:
    int m_id;
};

// The task of one writer, which the task keeps alive.
class TpAsyncTaskImpl : public TpAsyncTask
{
public:
    TpAsyncTaskImpl(int id, qo::Reference<FileWriter> writer) : TpAsyncTask(id), m_writer(writer) {}

    void run() override;
    bool written() const override { return m_ran && !m_writer->failed(); }
    const FileWriter& writer() const override { return *m_writer; }

private:
    qo::Reference<FileWriter> m_writer;
    bool m_ran = false;
};
