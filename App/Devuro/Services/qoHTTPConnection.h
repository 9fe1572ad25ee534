#pragma once

#include <atomic>
#include <memory>

#include "HfURISyntax.h"
#include "qoCString.h"
#include "qoHTTPResponse.h"
#include "qoIString.h"
#include "qoMap.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// The HTTP client of the program: requests to JSON services whose answers
// reach a handler on the main thread, and a blocking read of one address for
// worker threads.  Only http and https targets with a host are sent; for any
// other nothing is sent and no handler is called.
class qoHTTPConnection
{
public:
    typedef qo::map<qoString::CString, qoString::CString> StringMap;

    // Called once on the main thread with the status (0 without an answer)
    // and the answer: a qoJSONHTTPResponse for a JSON answer that parsed, null
    // for anything else.  Held from the request until it has been called.
    class ResponseHandler : public qo::ReferenceCount
    {
    public:
        ~ResponseHandler() override;
        virtual void operator()(int status, qo::Reference<qoHTTPResponse> response) const = 0;
    };

    // The process's shared connection, made on first use.
    static qoHTTPConnection* instance();
    // A connection with a queue of its own.
    static std::unique_ptr<qoHTTPConnection> sCreate();

    // Aborts what the connection still has to do and calls none of its handlers.
    virtual ~qoHTTPConnection();

    // Each sends the request and returns at once.  Parameters are form-encoded:
    // appended to the target after "?" for GET and DELETE, the body for POST
    // and PUT.  A negative time-out means the default (60 s).
    virtual void httpPOST(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters,
                          double timeout, qo::Reference<ResponseHandler> handler) const = 0;
    virtual void httpPUT(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters,
                         double timeout, qo::Reference<ResponseHandler> handler) const = 0;
    virtual void httpGET(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters,
                         double timeout, qo::Reference<ResponseHandler> handler) const = 0;
    virtual void httpDELETE(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters,
                            double timeout, qo::Reference<ResponseHandler> handler) const = 0;

    // Blocking, for worker threads: a GET of url through a web reader, whose
    // text lands in out; true when it is not empty.
    virtual bool readString(const qoString::IString& url, qoString::CString& out) = 0;
    // As readString, stopping, false, soon after cancel turns true.
    virtual bool readString(const qoString::IString& url, qoString::CString& out,
                            const std::atomic<bool>& cancel) = 0;
    // The status of the last readString's response; 0 when it got none.
    int lastStatus() const { return m_lastStatus.load(); }

protected:
    qoHTTPConnection() = default;

    std::atomic<int> m_lastStatus{0};
};
