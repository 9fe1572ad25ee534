#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "qoIString.h"
#include "qoJSONValue.h"
#include "qoMap.h"
#include "qoReference.h"

class qoHTTPConnection;

namespace qoAnalytics {

// The properties of an event or a profile update, in ascending order of their
// keys' characters.  Values are of the four scalar kinds only: qoJSONDouble,
// qoJSONLongLong, qoJSONString, qoJSONBoolean.
typedef qo::map<qoString::IString, qo::Reference<qoJSONValue>> Properties;

class Analytics;

// The profile of the user the client identifies: each update is queued as a
// profile request with the project token and the distinct id.
class People
{
public:
    class Impl;

    // "$set": the properties replace those of the profile.
    void set(const Properties& properties);
    // "$add": the numbers are added to those of the profile.
    void increment(const Properties& properties);

private:
    friend class Analytics;
    explicit People(Impl& impl) : m_impl(impl) {}

    Impl& m_impl;
};

// The client of the usage-analytics service: events and profile updates are
// stamped with the project token, the distinct id and the time, queued, and
// sent by one sender thread of the client's own, in batches of up to 50
// requests of one kind, as Base64 of JSON text in the query of a GET.  It
// knows nothing of the application's events.
//
// Callers use it from one thread (the main thread); each request holds its
// own copies of every value, so nothing the callers hold is shared with the
// sender.
class Analytics
{
public:
    class Impl;

    // The process's client, the platform's, made on first use with its
    // sender thread and ended at process exit.
    static Analytics& getInstance();

    // How long the end of the client lets the sender go on.
    static constexpr std::chrono::milliseconds kExitGrace{300};

    // Ends the sender with endSender(kExitGrace), unless a subclass has;
    // afterwards nothing the sender used is left.
    virtual ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // On the sender thread, at its start and its end.
    virtual void startThread();
    virtual void endThread();

    // The project token (32 lower-case hexadecimal digits; any other text
    // counts as none, with one log line) and the connection to send with,
    // which outlives the client.  The service's base address is read from
    // the network settings here.  Without a token, a base address or a
    // connection every batch is dropped unsent.
    void init(const qoString::IString& token, qoHTTPConnection* connection);
    // The distinct id of every request queued from now on.
    void identify(const qoString::IString& distinctId);
    // Tracks "$create_alias" with "alias" = newId.
    void alias(const qoString::IString& newId);
    // Queues the event with its properties, the project token, the distinct
    // id (when there is one), the time and the super properties.
    void track(const qoString::IString& eventName, const Properties& properties = Properties());
    // Properties that every later event carries, over its own; each replaces
    // one of the same name, the others stay.
    void registerSuperProperties(const Properties& properties);
    People& people();

    // Queues the stop marker: the sender ends once it has sent what was
    // queued before it.  Requests queued afterwards are never sent.
    void queueStop();
    // Queues the stop marker, lets the sender go on for at most grace while
    // it has requests before it, then aborts the request in flight and waits
    // for the sender to end; what it had not sent by then is dropped.
    void endSender(std::chrono::milliseconds grace);

    // What allocates the encoded text of a batch (malloc until set; the text
    // is released with free), so that tests can make it fail.
    void setEncodingAllocator(void* (*allocate)(size_t));

protected:
    // The sender calls the hooks above, so the most derived class starts it
    // once it is constructed, and ends it (endSender) in its destructor.
    Analytics();
    void startSender();

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace qoAnalytics
