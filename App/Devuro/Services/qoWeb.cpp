/*
 * Keeps the address and the body cap for every reader, and leaves the fetching to the subclass
 * that sCreate makes.
 */
#include "qoWeb.h"

#include <algorithm>
#include <climits>

#include "TpNetworkSettings.h"
#include "qoMacWeb.h"

std::unique_ptr<qoWeb> qoWeb::sCreate(const qoString::IString& address)
{
    return std::make_unique<qoMacWeb>(address);
}

qoWeb::qoWeb(const qoString::IString& address) : m_url(address)
{
    setBodyCap(TpNetworkSettings::theOne().m_bodyCap);
}

qoWeb::~qoWeb() = default;

int qoWeb::totalBytes() const
{
    return m_totalBytes;
}

bool qoWeb::readString(const qoString::IString& url, qoString::CString& out)
{
    m_url = url;
    return readString(out);
}

void qoWeb::setBodyCap(int64_t bytes)
{
    // A cap of zero or less means the largest int, and a larger one is cut to it: 3000000000
    // becomes 2147483647.
    m_bodyCap = std::min<int64_t>(bytes > 0 ? bytes : INT_MAX, INT_MAX);
}
