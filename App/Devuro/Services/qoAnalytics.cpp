#include "qoAnalytics.h"

#include "qoAnalyticsImpl.h"

namespace qoAnalytics {

void People::set(const Properties& properties)
{
    m_impl.queue(Impl::s_operationSet, properties);
}

void People::increment(const Properties& properties)
{
    m_impl.queue(Impl::s_operationAdd, properties);
}

Analytics::Analytics() : m_impl(std::make_unique<Impl>(*this)) {}

Analytics::~Analytics()
{
    m_impl->endSender(kExitGrace);
}

void Analytics::startThread() {}
void Analytics::endThread() {}

void Analytics::startSender()
{
    m_impl->start();
}

void Analytics::init(const qoString::IString& token, qoHTTPConnection* connection)
{
    m_impl->init(token, connection);
}

void Analytics::identify(const qoString::IString& distinctId)
{
    m_impl->identify(distinctId);
}

void Analytics::alias(const qoString::IString& newId)
{
    Properties properties;
    const char* bytes = newId.asUTF8();
    properties[Impl::s_aliasProperty] = new qoJSONString(qoString::CString(bytes ? bytes : ""));
    track(Impl::s_aliasEvent, properties);
}

void Analytics::track(const qoString::IString& eventName, const Properties& properties)
{
    m_impl->track(eventName, properties);
}

void Analytics::registerSuperProperties(const Properties& properties)
{
    m_impl->registerSuperProperties(properties);
}

People& Analytics::people()
{
    return m_impl->people();
}

void Analytics::queueStop()
{
    m_impl->queueStop();
}

void Analytics::endSender(std::chrono::milliseconds grace)
{
    m_impl->endSender(grace);
}

void Analytics::setEncodingAllocator(void* (*allocate)(size_t))
{
    m_impl->m_allocate.store(allocate);
}

} // namespace qoAnalytics
