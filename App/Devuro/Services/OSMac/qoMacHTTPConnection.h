#pragma once

#include <memory>
#include <string>

#include "qoHTTPConnection.h"
#include "qoJSONValue.h"
#include "qoURLTransfer.h"

struct yajl_val_s;
typedef struct yajl_val_s* yajl_val;

// The connection over libcurl.  Its requests run in order on one worker
// thread of its own, which also parses the answers; the handlers are called
// on the main thread through the application object's event queue.
class qoMacHTTPConnection : public qoHTTPConnection
{
public:
    // The deepest nesting of a JSON answer, and the depth to which a parsed
    // tree is ever converted.
    static constexpr int kMaxJSONDepth = 512;

    static qoMacHTTPConnection* macInstance();

    qoMacHTTPConnection();
    // Aborts the running transfer, drops the waiting ones and joins the
    // worker; no handler is called after this begins.
    ~qoMacHTTPConnection() override;

    void httpPOST(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters, double timeout,
                  qo::Reference<ResponseHandler> handler) const override;
    void httpPUT(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters, double timeout,
                 qo::Reference<ResponseHandler> handler) const override;
    void httpGET(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters, double timeout,
                 qo::Reference<ResponseHandler> handler) const override;
    void httpDELETE(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters,
                    double timeout, qo::Reference<ResponseHandler> handler) const override;
    bool readString(const qoString::IString& url, qoString::CString& out) override;
    bool readString(const qoString::IString& url, qoString::CString& out, const std::atomic<bool>& cancel) override;

    // A parsed tree as values: numbers with a fraction or an exponent, and
    // integers beyond 64 bits, become doubles, other numbers integers; every
    // string is a qoMacJSONString; of two members with one key the last stays.
    // Null for a tree deeper than kMaxJSONDepth.
    static qo::Reference<qoJSONValue> parseJSONValue(yajl_val value);
    // A JSON answer whose top level is an object or an array, as a
    // qoJSONHTTPResponse; null when it does not parse, is larger than the
    // settings' cap or nested deeper than kMaxJSONDepth.
    static qo::Reference<qoHTTPResponse> parseJSONResponse(const std::string& data);
    // Form-encodes the parameters, each key and value in UTF-8 with all but
    // letters, digits and "-_.~" escaped, joined by "&".  POST and PUT send
    // them as the body, with "Content-Length" and "Content-Type:
    // application/x-www-form-urlencoded" in place of the caller's fields of
    // those names; GET and DELETE append "?" and them to the address.
    static void setParametersFor(qoURLTransfer::Request& request, const StringMap& parameters, size_t& bodyLength);

    void HTTP(const char* method, const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters,
              double timeout, qo::Reference<ResponseHandler> handler) const;

private:
    class OperationQueue;

    std::unique_ptr<OperationQueue> m_queue;
};
