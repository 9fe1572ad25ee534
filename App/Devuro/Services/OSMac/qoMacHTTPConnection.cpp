/*
 * Queues HTTP requests for one worker thread and hands each answer to its handler on the
 * application object's thread. The four verbs go through HTTP(), which builds an Operation and
 * pushes it; the queue's run() performs the transfer, and complete() parses a JSON body and posts
 * the handler call. The two readString() methods bypass the queue, block their caller and leave
 * the status code in m_lastStatus. A shared flag, m_alive, tells calls still posted when the queue
 * is destroyed to do nothing.
 */
#include "qoMacHTTPConnection.h"

#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <locale.h>
#include <mutex>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>

#include <yajl/yajl_tree.h>

#include "TpNetworkSettings.h"
#include "qoMacJSONString.h"
#include "qoMacURLEncoder.h"
#include "qoWeb.h"

namespace {

// One queued request with the handler waiting for its answer. The handler may be null: the
// transfer still runs and its result is dropped.
struct Operation
{
    qoURLTransfer::Request request;
    qo::Reference<qoHTTPConnection::ResponseHandler> handler;
};

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Field names compare in ASCII, whatever the locale.
bool equalsIgnoringCase(const std::string& a, const char* b)
{
    // The lengths are compared first, which keeps the index below in range for both texts.
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// Whether a JSON text nests arrays and objects deeper than the limit,
// counted without parsing, so that no parser recurses that deep.
bool nestsDeeperThan(const std::string& text, int limit)
{
    // With a limit of 2, [[1]] reaches depth 2 and passes, while [[[1]]] reaches 3 at its third
    // bracket and is refused there. Brackets inside strings do not count, hence the string
    // tracking.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash covers just the next character: an escaped quote does not end the
            // string, but a quote after an escaped backslash does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// A number by its text, in the C locale whatever the program's.
qo::Reference<qoJSONValue> numberOf(const char* text)
{
    const char* end = text + std::strlen(text);
    if (!std::strpbrk(text, ".eE")) {
        long long integer = 0;
        // An integer such as 9223372036854775808, one past the largest, is reported as out of
        // range here and goes on to the double below, which may round it.
        const std::from_chars_result read = std::from_chars(text, end, integer);
        if (read.ec == std::errc() && read.ptr == end)
            return new qoJSONLongLong(integer);
    }
    // Made once and kept for later calls. Under a locale with a decimal comma, plain strtod would
    // stop at the point and read 1.5 as 1.
    static const locale_t sCLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return new qoJSONDouble(strtod_l(text, nullptr, sCLocale));
}

qo::Reference<qoJSONValue> convert(yajl_val value, int depth);

// A JSON text whose size is known to be within its cap.
qo::Reference<qoHTTPResponse> parseDocument(const std::string& data)
{
    // yajl reads up to the first zero byte, which no JSON text holds.
    if (data.find('\0') != std::string::npos || nestsDeeperThan(data, qoMacHTTPConnection::kMaxJSONDepth))
        return nullptr;
    char error[128];
    yajl_val tree = yajl_tree_parse(data.c_str(), error, sizeof error);
    if (!tree)
        return nullptr;
    // As the platform's parser without options: the top level is a container.
    qo::Reference<qoJSONValue> value;
    if (tree->type == yajl_t_object || tree->type == yajl_t_array)
        value = qoMacHTTPConnection::parseJSONValue(tree);
    // Freed before the null check, so that a tree with a refused top level is released too.
    yajl_tree_free(tree);
    if (!value)
        return nullptr;
    return new qoJSONHTTPResponse(value);
}

// Calls itself for each element and member, one level deeper each time. A null from inside is
// passed up through every level, so a caller gets the whole tree or nothing, never a container
// with gaps.
qo::Reference<qoJSONValue> convert(yajl_val value, int depth)
{
    if (!value || depth > qoMacHTTPConnection::kMaxJSONDepth)
        return nullptr;
    switch (value->type) {
    case yajl_t_true:
        return new qoJSONBoolean(true);
    case yajl_t_false:
        return new qoJSONBoolean(false);
    // Takes the number's source text rather than yajl's own converted values, so that numberOf()
    // alone decides between integer and double.
    case yajl_t_number:
        return value->u.number.r ? numberOf(value->u.number.r) : nullptr;
    case yajl_t_string:
        return new qoMacJSONString(qoString::CString(value->u.string));
    case yajl_t_null:
        return new qoJSONNull();
    case yajl_t_array: {
        qo::Reference<qoJSONArray> array(new qoJSONArray(qoJSONArray::Elements()));
        for (size_t i = 0; i < value->u.array.len; ++i) {
            qo::Reference<qoJSONValue> element = convert(value->u.array.values[i], depth + 1);
            if (!element)
                return nullptr;
            array->array().append(element);
        }
        return array;
    }
    case yajl_t_object: {
        qo::Reference<qoJSONObject> object(new qoJSONObject(qoJSONObject::Members()));
        for (size_t i = 0; i < value->u.object.len; ++i) {
            qo::Reference<qoJSONValue> member = convert(value->u.object.values[i], depth + 1);
            if (!member)
                return nullptr;
            object->map()[qoString::CString(value->u.object.keys[i])] = member;
        }
        return object;
    }
    default:
        return nullptr;
    }
}

} // namespace

// The connection's worker and what waits for it.  Handler references move
// from the caller to the main thread without being counted elsewhere: those
// of requests that never complete are let go by the destructor.
class qoMacHTTPConnection::OperationQueue
{
public:
    OperationQueue() : m_alive(std::make_shared<std::atomic<bool>>(true)), m_worker([this] { run(); }) {}

    // The order matters: calls already posted are disarmed, the worker is told to stop, its
    // running transfer is cancelled, and only then is it joined. The members it uses go after the
    // join.
    ~OperationQueue()
    {
        m_alive->store(false);
        {
            // Changed under the mutex, so that the worker cannot test its condition just before
            // the change and then sleep through the notification.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        // Without this the join would last until the running transfer ended by itself.
        m_cancel.store(true);
        m_wake.notify_all();
        m_worker.join();
    }

    void push(Operation&& operation)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_waiting.push_back(std::move(operation));
        }
        // One wake is enough, as the worker is the only thread that waits. It comes after the
        // unlock, so the worker does not wake just to block on the mutex.
        m_wake.notify_one();
    }

private:
    void run()
    {
        for (;;) {
            Operation operation;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // The condition is tested before sleeping, so a request pushed while the worker
                // was busy is found without a new notification. Stopping takes precedence:
                // requests still waiting then are not run.
                m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
                if (m_stopping)
                    return;
                operation = std::move(m_waiting.front());
                m_waiting.pop_front();
            }
            // Points into the queue itself, which stays valid because the destructor joins this
            // thread before the members go.
            operation.request.cancel = &m_cancel;
            // Runs without the mutex, so that push() does not wait for a transfer.
            const qoURLTransfer::Result result = qoURLTransfer::perform(operation.request);
            complete(std::move(operation), result);
        }
    }

    void complete(Operation&& operation, const qoURLTransfer::Result& result)
    {
        if (!operation.handler)
            return;
        QCoreApplication* application = QCoreApplication::instance();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // No call can be delivered in these cases. The operation is parked, so that its
            // handler is released by the thread that destroys the queue and not by this one.
            if (m_stopping || !application) {
                m_unfinished.push_back(std::move(operation));
                return;
            }
        }
        // An answer over the cap still has a status, so its handler may get 200 with a null
        // response. The outcomes other than these two give status 0.
        const bool answered = result.outcome == qoURLTransfer::kCompleted || result.outcome == qoURLTransfer::kTooLarge;
        const int status = answered ? static_cast<int>(result.status) : 0;
        // Stays null for another media type and for a body that does not parse; the handler then
        // has just the status to go by.
        qo::Reference<qoHTTPResponse> response;
        // The transfer kept the body within the cap of the request.
        if (result.outcome == qoURLTransfer::kCompleted && result.mediaType == "application/json")
            response = parseDocument(result.body);
        // The posted call holds this shared flag and not the queue, which may be gone by the time
        // the event runs.
        std::shared_ptr<std::atomic<bool>> alive = m_alive;
        QMetaObject::invokeMethod(
            application,
            [alive, status, handler = std::move(operation.handler), response = std::move(response)] {
                if (alive->load())
                    (*handler)(status, response);
            },
            Qt::QueuedConnection);
    }

    // Guards m_waiting, m_unfinished and m_stopping, which both the worker and other threads
    // touch. The atomics are used without it.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Operation> m_waiting;
    std::vector<Operation> m_unfinished;
    bool m_stopping = false;
    // Set for the destructor, which makes the running transfer stop.
    std::atomic<bool> m_cancel{false};
    // Read by the calls waiting on the main thread's queue.
    std::shared_ptr<std::atomic<bool>> m_alive;
    // Declared last, since members are made in this order and run() uses the others as soon as the
    // thread starts.
    std::thread m_worker;
};

qoMacHTTPConnection* qoMacHTTPConnection::macInstance()
{
    // Made on the first call and destroyed at process exit, where destroying its queue joins the
    // worker.
    static qoMacHTTPConnection sInstance;
    return &sInstance;
}

qoMacHTTPConnection::qoMacHTTPConnection()
{
    // Comes before the queue, whose worker may start a transfer as soon as it exists.
    qoURLTransfer::initialize();
    m_queue = std::make_unique<OperationQueue>();
}

// Defaulted here, where OperationQueue is a complete type, as the unique_ptr needs to delete it.
qoMacHTTPConnection::~qoMacHTTPConnection() = default;

// The four verbs differ just in the method name, by which setParametersFor() sends the parameters
// in the body or in the address. Each returns once the request is queued, and the answer comes
// through the handler.
void qoMacHTTPConnection::httpPOST(const hef::HfURISyntax& uri, const StringMap& headers,
                                   const StringMap& parameters, double timeout,
                                   qo::Reference<ResponseHandler> handler) const
{
    HTTP("POST", uri, headers, parameters, timeout, std::move(handler));
}

void qoMacHTTPConnection::httpPUT(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters,
                                  double timeout, qo::Reference<ResponseHandler> handler) const
{
    HTTP("PUT", uri, headers, parameters, timeout, std::move(handler));
}

void qoMacHTTPConnection::httpGET(const hef::HfURISyntax& uri, const StringMap& headers, const StringMap& parameters,
                                  double timeout, qo::Reference<ResponseHandler> handler) const
{
    HTTP("GET", uri, headers, parameters, timeout, std::move(handler));
}

void qoMacHTTPConnection::httpDELETE(const hef::HfURISyntax& uri, const StringMap& headers,
                                     const StringMap& parameters, double timeout,
                                     qo::Reference<ResponseHandler> handler) const
{
    HTTP("DELETE", uri, headers, parameters, timeout, std::move(handler));
}

// Runs the transfer on the calling thread with a reader of its own, so it neither waits for queued
// requests nor delays them. The status is stored for a failed read as well.
bool qoMacHTTPConnection::readString(const qoString::IString& url, qoString::CString& out)
{
    std::unique_ptr<qoWeb> web = qoWeb::sCreate(url);
    const bool read = web->readString(out);
    m_lastStatus.store(web->statusCode());
    return read;
}

bool qoMacHTTPConnection::readString(const qoString::IString& url, qoString::CString& out,
                                     const std::atomic<bool>& cancel)
{
    std::unique_ptr<qoWeb> web = qoWeb::sCreate(url);
    // Given before the read, which keeps this thread until it ends. Another thread sets the flag
    // to stop it.
    web->setCancelFlag(&cancel);
    const bool read = web->readString(out);
    m_lastStatus.store(web->statusCode());
    return read;
}

void qoMacHTTPConnection::HTTP(const char* method, const hef::HfURISyntax& uri, const StringMap& headers,
                               const StringMap& parameters, double timeout,
                               qo::Reference<ResponseHandler> handler) const
{
    const qoString::CString text = uri.toString();
    const std::string address(text.asChar(), text.length());
    // An address that cannot be fetched ends here: nothing is queued and the handler is not
    // called.
    if (!qoURLTransfer::isFetchable(address))
        return;
    const TpNetworkSettings& settings = TpNetworkSettings::theOne();
    Operation operation;
    qoURLTransfer::Request& request = operation.request;
    request.method = method;
    request.address = address;
    for (StringMap::const_iterator it = headers.begin(); it != headers.end(); ++it)
        request.headers.emplace_back(std::string(it.key().asChar(), it.key().length()),
                                     std::string(it.value().asChar(), it.value().length()));
    // libcurl knows no default time-out: the platform's 60 s is the settings'.
    request.timeout = timeout > 0 ? timeout : settings.m_requestTimeout;
    request.bodyCap = settings.m_jsonCap;
    request.caBundle = settings.m_caBundle;
    size_t bodyLength = 0;
    // Needs the method, address and headers already filled in: it chooses by the method, extends
    // the address and replaces some of the headers.
    setParametersFor(request, parameters, bodyLength);
    operation.handler = std::move(handler);
    m_queue->push(std::move(operation));
}

// For example, a = "1 2" and b = "x&y", met in that order, give a=1%202&b=x%26y. A space becomes
// %20 and not a plus sign, and an ampersand inside a value cannot be taken for a separator. As a
// body this has a Content-Length of 15.
void qoMacHTTPConnection::setParametersFor(qoURLTransfer::Request& request, const StringMap& parameters,
                                           size_t& bodyLength)
{
    std::string encoded;
    bool first = true;
    for (StringMap::const_iterator it = parameters.begin(); it != parameters.end(); ++it) {
        if (!first)
            encoded += '&';
        first = false;
        encoded += qoMacURLEncoder::encodeURLBytes(std::string(it.key().asChar(), it.key().length()));
        encoded += '=';
        encoded += qoMacURLEncoder::encodeURLBytes(std::string(it.value().asChar(), it.value().length()));
    }
    if (request.method == "POST" || request.method == "PUT") {
        request.body = encoded;
        bodyLength = encoded.size();
        auto& fields = request.headers;
        // Goes through the whole list, so repeated fields are removed as well. erase() gives the
        // next position, which is why the iterator advances only when nothing was erased.
        for (auto it = fields.begin(); it != fields.end();)
            if (equalsIgnoringCase(it->first, "Content-Length") || equalsIgnoringCase(it->first, "Content-Type"))
                it = fields.erase(it);
            else
                ++it;
        fields.emplace_back("Content-Length", std::to_string(bodyLength));
        fields.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    } else {
        request.address += '?';
        request.address += encoded;
        bodyLength = 0;
    }
}

qo::Reference<qoJSONValue> qoMacHTTPConnection::parseJSONValue(yajl_val value)
{
    return convert(value, 1);
}

qo::Reference<qoHTTPResponse> qoMacHTTPConnection::parseJSONResponse(const std::string& data)
{
    // Measured here because this text need not come from a transfer that kept to the cap. A cap of
    // zero or less means no limit.
    const int64_t cap = TpNetworkSettings::theOne().m_jsonCap;
    if (cap > 0 && static_cast<int64_t>(data.size()) > cap)
        return nullptr;
    return parseDocument(data);
}
