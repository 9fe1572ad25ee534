#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "AnalyticsRequest.h"
#include "qoAnalytics.h"
#include "qoCondition.h"
#include "qoQueue.h"
#include "qoRTBSignalBase.h"
#include "qoThread.h"

namespace qoAnalytics {

// The profile side of the client: the texts of profile requests, and the
// client it queues them on.
class People::Impl
{
public:
    explicit Impl(Analytics::Impl& client) : m_client(client) {}

    // A profile request: token, distinct id and the operation's properties.
    void queue(const wchar_t* operation, const Properties& properties);

    static const wchar_t* const s_tokenProperty;
    static const wchar_t* const s_distinctIdProperty;
    static const wchar_t* const s_operationSet;
    static const wchar_t* const s_operationAdd;

private:
    Analytics::Impl& m_client;
};

class Analytics::Impl
{
public:
    // Requests of one kind that share one transfer.
    static constexpr size_t kBatchLimit = 50;

    explicit Impl(Analytics& owner);
    // Frees what is left in the queue; the sender has ended by then.
    ~Impl();

    void start();
    void init(const qoString::IString& token, qoHTTPConnection* connection);
    void identify(const qoString::IString& distinctId);
    void track(const qoString::IString& eventName, const Properties& properties);
    void registerSuperProperties(const Properties& properties);
    // The request goes to the sender; it is dropped when the sender did not
    // start or the stop marker is queued.
    void queue(std::unique_ptr<AnalyticsRequest> request);
    void queueStop();
    void endSender(std::chrono::milliseconds grace);

    // The project token and the distinct id as they are now.
    qoString::IString token();
    qoString::IString distinctId();
    People& people() { return m_people; }

    static const wchar_t* const s_event;
    static const wchar_t* const s_properties;
    static const wchar_t* const s_tokenProperty;
    static const wchar_t* const s_distinctIdProperty;
    static const wchar_t* const s_timeProperty;
    static const wchar_t* const s_aliasProperty;
    static const wchar_t* const s_aliasEvent;
    // Each follows the service's base address.
    static const char* const s_eventEndPoint;
    static const char* const s_profileEndPoint;

    std::atomic<void* (*)(size_t)> m_allocate;

private:
    // The sender: batches of 1 to kBatchLimit requests of one kind, until
    // the stop marker (a null request).
    void threadFunc();
    // One transfer for the list, unless the client is aborting or has no
    // address; its answer is not looked at.
    void sendRequests(const RequestList& requests);
    void freeQueued();

    qoRTB::SignalClient m_signalClient;
    People::Impl m_peopleImpl;
    People m_people;
    Properties m_superProperties;
    qoString::IString m_distinctId;
    qoString::IString m_token;
    // Owns the requests it holds; null is the stop marker.
    qoThread::Queue<AnalyticsRequest*> m_queue;
    qoThread::Thread m_thread;
    // Its mutex guards the identity and what the sender reads of init.
    qoThread::Condition m_identityLock;
    Analytics& m_owner;
    qoHTTPConnection* m_connection = nullptr;
    // The endpoints' full addresses; empty without a base address or a token.
    std::string m_eventAddress;
    std::string m_profileAddress;

    // The main thread's view of the sender.
    bool m_started = false;
    bool m_stopQueued = false;
    bool m_joined = false;
    // Set to abort the transfer in flight and drop the batches still to come.
    std::atomic<bool> m_abort{false};
    std::mutex m_endMutex;
    std::condition_variable m_endChanged;
    bool m_senderEnded = false;
};

} // namespace qoAnalytics
