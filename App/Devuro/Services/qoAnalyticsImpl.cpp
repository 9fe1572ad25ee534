#include "qoAnalyticsImpl.h"

#include <cstdlib>
#include <ctime>

#include "TpNetworkSettings.h"
#include "TpOutsideXMLFile.h"
#include "qoBase64.h"
#include "qoHTTPConnection.h"
#include "qoLog.h"
#include "qoMacURLEncoder.h"
#include "qoMutex.h"
#include "qoRTBFunction.h"

namespace qoAnalytics {

const wchar_t* const Analytics::Impl::s_event = L"event";
const wchar_t* const Analytics::Impl::s_properties = L"properties";
const wchar_t* const Analytics::Impl::s_tokenProperty = L"token";
const wchar_t* const Analytics::Impl::s_distinctIdProperty = L"distinct_id";
const wchar_t* const Analytics::Impl::s_timeProperty = L"time";
const wchar_t* const Analytics::Impl::s_aliasProperty = L"alias";
const wchar_t* const Analytics::Impl::s_aliasEvent = L"$create_alias";
const char* const Analytics::Impl::s_eventEndPoint = "/track/?ip=1&data=";
const char* const Analytics::Impl::s_profileEndPoint = "/engage/?ip=1&data=";

const wchar_t* const People::Impl::s_tokenProperty = L"$token";
const wchar_t* const People::Impl::s_distinctIdProperty = L"$distinct_id";
const wchar_t* const People::Impl::s_operationSet = L"$set";
const wchar_t* const People::Impl::s_operationAdd = L"$add";

namespace {

qo::Reference<qoJSONValue> stringValue(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return new qoJSONString(qoString::CString(bytes ? bytes : ""));
}

// Copies made here, on the caller's thread, so that the request shares no
// counted value with the caller.
void copyInto(Properties& target, const Properties& source)
{
    for (Properties::const_iterator it = source.begin(); it != source.end(); ++it)
        target[it.key()] = it.value() ? it.value()->createClone() : qo::Reference<qoJSONValue>();
}

bool isProjectToken(const qoString::IString& token)
{
    if (token.length() != 32)
        return false;
    for (size_t i = 0; i < token.length(); ++i) {
        const wchar_t c = token[i];
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f')))
            return false;
    }
    return true;
}

} // namespace

void People::Impl::queue(const wchar_t* operation, const Properties& properties)
{
    std::unique_ptr<AnalyticsRequest> request = std::make_unique<AnalyticsRequest>();
    request->m_kind = AnalyticsRequest::kProfile;
    request->m_members[s_tokenProperty] = stringValue(m_client.token());
    request->m_members[s_distinctIdProperty] = stringValue(m_client.distinctId());
    request->m_nestedName = operation;
    copyInto(request->m_nested, properties);
    m_client.queue(std::move(request));
}

Analytics::Impl::Impl(Analytics& owner)
    : m_allocate(std::malloc), m_peopleImpl(*this), m_people(m_peopleImpl), m_owner(owner)
{
    m_thread.getSignal()->addCallback(new qoRTB::FunctionVoidMember<Impl>(this, &Impl::threadFunc), m_signalClient);
}

Analytics::Impl::~Impl()
{
    freeQueued();
}

void Analytics::Impl::start()
{
    const qoUtil::Error error = m_thread.start();
    m_started = error.code() == 0;
    if (!m_started)
        qoLog::log(TpOutsideXMLFile::kLogCategory, "The analytics sender could not start: nothing will be sent");
}

void Analytics::Impl::init(const qoString::IString& token, qoHTTPConnection* connection)
{
    const bool valid = isProjectToken(token);
    if (!valid && !token.isEmpty())
        qoLog::log(TpOutsideXMLFile::kLogCategory,
                   "The analytics project token is not 32 lower-case hexadecimal digits: nothing will be sent");
    const std::string& base = TpNetworkSettings::theOne().m_analyticsBaseAddress;
    qoThread::MutexOp lock(*m_identityLock.getMutex(), true);
    lock.lock();
    m_token = valid ? token : qoString::IString();
    m_connection = connection;
    const bool addressed = valid && !base.empty();
    m_eventAddress = addressed ? base + s_eventEndPoint : std::string();
    m_profileAddress = addressed ? base + s_profileEndPoint : std::string();
}

void Analytics::Impl::identify(const qoString::IString& distinctId)
{
    qoThread::MutexOp lock(*m_identityLock.getMutex(), true);
    lock.lock();
    m_distinctId = distinctId;
}

qoString::IString Analytics::Impl::token()
{
    qoThread::MutexOp lock(*m_identityLock.getMutex(), true);
    lock.lock();
    return m_token;
}

qoString::IString Analytics::Impl::distinctId()
{
    qoThread::MutexOp lock(*m_identityLock.getMutex(), true);
    lock.lock();
    return m_distinctId;
}

void Analytics::Impl::track(const qoString::IString& eventName, const Properties& properties)
{
    std::unique_ptr<AnalyticsRequest> request = std::make_unique<AnalyticsRequest>();
    request->m_kind = AnalyticsRequest::kEvent;
    request->m_members[s_event] = stringValue(eventName);
    request->m_nestedName = s_properties;
    Properties& nested = request->m_nested;
    copyInto(nested, properties);
    {
        qoThread::MutexOp lock(*m_identityLock.getMutex(), true);
        lock.lock();
        nested[s_tokenProperty] = stringValue(m_token);
        if (!m_distinctId.isEmpty())
            nested[s_distinctIdProperty] = stringValue(m_distinctId);
        nested[s_timeProperty] = new qoJSONLongLong(static_cast<long long>(std::time(nullptr)));
        copyInto(nested, m_superProperties);
    }
    queue(std::move(request));
}

void Analytics::Impl::registerSuperProperties(const Properties& properties)
{
    qoThread::MutexOp lock(*m_identityLock.getMutex(), true);
    lock.lock();
    copyInto(m_superProperties, properties);
}

void Analytics::Impl::queue(std::unique_ptr<AnalyticsRequest> request)
{
    // Without a sender nothing would ever take it.
    if (m_started && !m_stopQueued)
        m_queue.push(request.release());
}

void Analytics::Impl::queueStop()
{
    if (m_stopQueued)
        return;
    m_stopQueued = true;
    m_queue.push(nullptr);
}

void Analytics::Impl::endSender(std::chrono::milliseconds grace)
{
    queueStop();
    if (!m_started || m_joined)
        return;
    {
        std::unique_lock<std::mutex> lock(m_endMutex);
        m_endChanged.wait_for(lock, grace, [this] { return m_senderEnded; });
    }
    m_abort.store(true);
    m_thread.wait();
    m_joined = true;
    freeQueued();
}

void Analytics::Impl::freeQueued()
{
    AnalyticsRequest* left = nullptr;
    while (m_queue.tryPop(left))
        delete left;
}

void Analytics::Impl::threadFunc()
{
    m_owner.startThread();
    for (bool stop = false; !stop;) {
        RequestList batch;
        std::unique_ptr<AnalyticsRequest> aside;
        AnalyticsRequest* next = m_queue.pop();
        for (;;) {
            if (!next) {
                stop = true;
                break;
            }
            if (!batch.empty() && next->m_kind != batch.front()->m_kind) {
                aside.reset(next);
                break;
            }
            batch.emplace_back(next);
            if (batch.size() >= kBatchLimit || !m_queue.tryPop(next))
                break;
        }
        sendRequests(batch);
        if (aside) {
            RequestList alone;
            alone.push_back(std::move(aside));
            sendRequests(alone);
        }
    }
    m_owner.endThread();
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        m_senderEnded = true;
    }
    m_endChanged.notify_all();
}

void Analytics::Impl::sendRequests(const RequestList& requests)
{
    if (requests.empty() || m_abort.load())
        return;
    const std::string text = generateData(requests);
    size_t length = 0;
    char* encoded = base64_encode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), &length,
                                  m_allocate.load());
    if (!encoded) {
        qoLog::log(TpOutsideXMLFile::kLogCategory, "An analytics batch of %zu requests could not be encoded: dropped",
                   requests.size());
        return;
    }
    // Form decoders read "+" as a space, so the Base64 text is escaped.
    const std::string query = qoMacURLEncoder::encodeURLBytes(std::string(encoded, length));
    std::free(encoded);
    std::string address;
    qoHTTPConnection* connection = nullptr;
    {
        qoThread::MutexOp lock(*m_identityLock.getMutex(), true);
        lock.lock();
        address = requests.front()->m_kind == AnalyticsRequest::kEvent ? m_eventAddress : m_profileAddress;
        connection = m_connection;
    }
    if (address.empty() || !connection)
        return;
    qoString::CString answer;
    connection->readString(qoString::IString((address + query).c_str(), qoString::UTF8), answer, m_abort);
}

} // namespace qoAnalytics
