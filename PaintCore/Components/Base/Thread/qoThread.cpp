/*
 * Starts and joins POSIX threads for `Thread`. `start` packs the body, or the start signal, into a
 * heap record that passes to the new thread, where `threadBody` runs it and frees it. The creating
 * side keeps the identifier and a running flag, from which `wait` and the destructor decide
 * whether there is a thread to join or detach. The flag is a plain bool, so calls on one `Thread`
 * must not overlap.
 */
#include "qoThread.h"

#include "qoIString.h"
#include "qoThreadSystem.h"

#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <pthread.h>

namespace qoThread {

struct ThreadImpl {
    void (*body)(void*) = nullptr;
    void* argument = nullptr;
    std::unique_ptr<qoRTB::SignalVoid> startSignal;   // until the first start
    // Means started and not yet joined: it stays true after the body has returned.
    bool running = false;
    pthread_t identifier{};
};

namespace {

// What the new thread needs; it owns the record and frees it when its body returns.
struct StartRecord {
    void (*body)(void*);
    void* argument;
    std::unique_ptr<qoRTB::SignalVoid> startSignal;
};

void* threadBody(void* data)
{
    const std::unique_ptr<StartRecord> record(static_cast<StartRecord*>(data));
    // A body wins over a signal. With neither, as when a signal thread is started a second time,
    // the thread ends at once.
    if (record->body)
        record->body(record->argument);
    else if (record->startSignal)
        record->startSignal->send();
    return nullptr;
}

// Child processes are reaped by whoever waits for them, not by a signal handler on
// an arbitrary thread.
void blockChildExitOnce()
{
    static std::once_flag blocked;
    std::call_once(blocked, [] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGCHLD);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    });
}

qoUtil::Error systemError(const char* format, int number)
{
    char buffer[256];
    const char* text = strerror_r(number, buffer, sizeof buffer);
    if (!text || !*text)
        text = "unknown error";
    qoString::IString wide(text, qoString::Multibyte, nullptr);
    return qoUtil::Error(1, format, wide.asWChar());
}

} // namespace

Thread::Thread() : m_impl(new ThreadImpl)
{
    m_impl->startSignal = std::make_unique<qoRTB::SignalVoid>();
    blockChildExitOnce();
}

Thread::Thread(void (*body)(void*), void* argument) : m_impl(new ThreadImpl)
{
    m_impl->body = body;
    m_impl->argument = argument;
    blockChildExitOnce();
}

Thread::~Thread()
{
    if (m_impl->running)
        pthread_detach(m_impl->identifier);
}

qoRTB::SignalVoid* Thread::getSignal()
{
    return m_impl->startSignal.get();
}

qoUtil::Error Thread::start()
{
    // The signal is moved while body and argument are copied, so a function thread can start
    // again. When creation fails, the record dies here and takes the signal with it.
    auto record = std::unique_ptr<StartRecord>(
        new StartRecord{m_impl->body, m_impl->argument, std::move(m_impl->startSignal)});

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int result = systemCalls().create.load()(&m_impl->identifier, &attributes, &threadBody, record.get());
    pthread_attr_destroy(&attributes);
    if (result != 0)
        return systemError("pthread_create() failed: %S", result);
    record.release(); // the new thread frees it
    m_impl->running = true;
    return qoUtil::Error();
}

qoUtil::Error Thread::wait()
{
    if (!m_impl->running)
        return qoUtil::Error(2, "cannot wait for a stopped thread");
    int result = systemCalls().join.load()(m_impl->identifier, nullptr);
    // Cleared before the result is examined, so after a failed join the destructor does not detach
    // and another `wait` gives code 2.
    m_impl->running = false;
    if (result != 0)
        return systemError("pthread_join() failed: %S", result);
    return qoUtil::Error();
}

bool Thread::isRunning() const
{
    return m_impl->running;
}

} // namespace qoThread
