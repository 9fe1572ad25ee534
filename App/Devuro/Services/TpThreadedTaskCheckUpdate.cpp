#include "TpThreadedTaskCheckUpdate.h"

#include <chrono>
#include <thread>

#include "TpAutoUpdateContentHandler.h"
#include "TpNetworkSettings.h"
#include "qoRTBFunction.h"
#include "qoRTBSignal.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoWeb.h"

TpThreadedTaskCheckUpdate::Owner::~Owner() = default;

TpThreadedTaskCheckUpdate::TpThreadedTaskCheckUpdate(Owner& owner) : m_owner(owner)
{
    getSignal()->addCallback(new qoRTB::FunctionVoidMember<TpThreadedTaskCheckUpdate>(this, &TpThreadedTaskCheckUpdate::run),
                             m_signalClient);
}

TpThreadedTaskCheckUpdate::~TpThreadedTaskCheckUpdate() = default;

bool TpThreadedTaskCheckUpdate::setManuallyCheck(bool manual)
{
    return m_manualCheck.exchange(manual);
}

void TpThreadedTaskCheckUpdate::run()
{
    init();
    doCheck();
}

void TpThreadedTaskCheckUpdate::init()
{
    m_foundUpdate = false;
    m_feedRead = false;
    m_completed = false;
    // A cancel or time-out that came before the thread began still counts.
    int expected = kSuccess;
    m_errorStatus.compare_exchange_strong(expected, kNotKnown);
}

void TpThreadedTaskCheckUpdate::doCheck()
{
    std::unique_ptr<qoWeb> web = qoWeb::sCreate(qoString::IString());
    web->setHttpsOnly(true);
    web->setCancelFlag(&m_abort);
    const qoString::IString feed(TpNetworkSettings::theOne().m_updateFeedAddress.c_str(), qoString::UTF8);
    const bool manual = m_manualCheck;
    for (;;) {
        if (m_errorStatus == kCancelled || m_errorStatus == kTimedOut) {
            m_completed = true;
            break;
        }
        const qoString::IString resolved = web->getRedirectURL(feed);
        if (!resolved.isEmpty()) {
            int expected = kNotKnown;
            m_errorStatus.compare_exchange_strong(expected, kSuccess);
            m_completed = true;
            if (m_errorStatus == kSuccess)
                parse(resolved);
            break;
        }
        if (!m_manualCheck)
            break;
        // The pause between tries, in short steps so that a cancel ends it.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::microseconds(static_cast<long long>(
                               TpNetworkSettings::theOne().m_updateRetryInterval * 1.0e6));
        while (!m_abort && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    web.reset();
    if (!manual)
        m_owner.onCheckUpdateEnded();
}

bool TpThreadedTaskCheckUpdate::parse(const qoString::IString& resolvedAddress)
{
    m_products.clear();
    m_foundUpdate = false;
    m_feedRead = false;
    std::unique_ptr<qoWeb> web = qoWeb::sCreate(qoString::IString());
    web->setHttpsOnly(true);
    web->setCancelFlag(&m_abort);
    web->setBodyCap(kFeedCap);
    qoString::CString bytes;
    if (!web->readString(resolvedAddress, bytes) || web->statusCode() < 200 || web->statusCode() > 299)
        return false;
    bool utf8 = false;
    const qoString::IString text(bytes, qoString::UTF8, &utf8);
    return utf8 && parseText(text);
}

bool TpThreadedTaskCheckUpdate::parseText(const qoString::IString& feed)
{
    m_products.clear();
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return false;
    TpAutoUpdateContentHandler handler(*this);
    qoXML::SAXErrorHandler errors(nullptr);
    reader->contentHandler = &handler;
    reader->errorHandler = &errors;
    const bool read = reader->parseString(feed);
    reader->contentHandler = nullptr;
    reader->errorHandler = nullptr;
    qoString::IString name = m_owner.getCheckUpdateName();
    name.toLowerCase();
    m_foundUpdate = !name.isEmpty() && m_products.contains(name);
    m_feedRead = read;
    return read;
}

void TpThreadedTaskCheckUpdate::addProuct(const ProductInfo& product)
{
    if (product.product.isEmpty())
        return;
    qoString::IString key = product.product;
    key.toLowerCase();
    m_products[key] = std::make_shared<ProductInfo>(product);
}

const TpThreadedTaskCheckUpdate::ProductInfo* TpThreadedTaskCheckUpdate::findProduct(const qoString::IString& product) const
{
    if (product.isEmpty())
        return nullptr;
    qoString::IString key = product;
    key.toLowerCase();
    auto found = m_products.find(key);
    return found == m_products.end() ? nullptr : found.value().get();
}

const TpThreadedTaskCheckUpdate::VersionInfo* TpThreadedTaskCheckUpdate::findVersion(const qoString::IString& product) const
{
    const ProductInfo* info = findProduct(product);
    return info ? &info->versions[kLinuxX64] : nullptr;
}

void TpThreadedTaskCheckUpdate::cancel()
{
    if (!m_completed)
        setErrorStatus(kCancelled);
    // Also the fetch of a feed whose server already answered stops.
    m_abort = true;
}

void TpThreadedTaskCheckUpdate::setErrorStatus(ErrorStatus status)
{
    m_errorStatus = status;
    if (status == kCancelled || status == kTimedOut)
        m_abort = true;
}
