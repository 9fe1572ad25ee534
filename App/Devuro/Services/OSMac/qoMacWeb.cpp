/*
 * Fetches an address into memory with one blocking transfer and serves it as a text or in pieces.
 * The reading methods go through fetch(), which escapes the address, applies the reader's cap,
 * cancel flag and HTTPS restriction, and records the status code. openForRead() keeps the body
 * until close(), so readBytes() copies from memory without further network use. open() stands
 * apart and hands the address to the desktop.
 */
#include "qoMacWeb.h"

#include <algorithm>
#include <cstring>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "TpNetworkSettings.h"
#include "qoMacURLEncoder.h"

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUTF8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int more;
        unsigned long codePoint;
        // C0 and C1 could only begin overlong forms, and leads above F4 only values past U+10FFFF,
        // so the ranges leave them out.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its bytes are read.
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        p += more;
        // Indexed by the number of following bytes: E0 80 80 decodes to 0, below 0x800, and is
        // refused as overlong.
        const unsigned long smallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[more] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
    }
    return true;
}

} // namespace

// libcurl is opened by the first transfer, not here: a reader is made on
// every update check, with or without a feed to read.
qoMacWeb::qoMacWeb(const qoString::IString& address) : qoWeb(address) {}

qoMacWeb::~qoMacWeb() = default;

std::string qoMacWeb::escapedAddress(const qoString::IString& address)
{
    bool ok = true;
    const char* utf8 = address.asUTF8(&ok);
    if (!ok || !utf8)
        return std::string();
    const std::string escaped = qoMacURLEncoder::encodePathBytes(utf8);
    return qoURLTransfer::isFetchable(escaped) ? escaped : std::string();
}

bool qoMacWeb::open() const
{
    const std::string address = escapedAddress(m_url);
    if (address.empty())
        return false;
    // The address goes as an argument of its own, with no shell to interpret it. True means that
    // xdg-open was started, not that a page was shown.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(address)});
}

qoURLTransfer::Result qoMacWeb::fetch(const qoString::IString& url, double timeout, bool dropBody)
{
    const TpNetworkSettings& settings = TpNetworkSettings::theOne();
    qoURLTransfer::Request request;
    request.address = escapedAddress(url);
    request.timeout = timeout;
    request.bodyCap = m_bodyCap;
    request.dropBody = dropBody;
    request.cancel = m_cancel;
    request.caBundle = settings.m_caBundle;
    request.httpsOnly = m_httpsOnly;
    qoURLTransfer::Result result = qoURLTransfer::perform(request);
    // Written whatever the outcome, so a failed transfer does not leave the code of an earlier
    // one.
    m_statusCode = static_cast<int>(result.status);
    return result;
}

bool qoMacWeb::readString(qoString::CString& out)
{
    out = qoString::CString();
    qoURLTransfer::Result result = fetch(m_url, TpNetworkSettings::theOne().m_fetchTimeout, false);
    if (result.outcome != qoURLTransfer::kCompleted || !isUTF8(result.body))
        return false;
    out = qoString::CString(result.body.data(), static_cast<int>(result.body.size()));
    // A completed transfer with an empty body counts as a failed read.
    return !out.isEmpty();
}

bool qoMacWeb::openForRead(const qoString::IString& url)
{
    // Drops the former body first, so that after a failed transfer readBytes() gives 0 and not old
    // data.
    close();
    qoURLTransfer::Result result = fetch(url, TpNetworkSettings::theOne().m_fetchTimeout, false);
    if (result.outcome != qoURLTransfer::kCompleted)
        return false;
    // The cap keeps the size within an int.
    m_totalBytes = static_cast<int>(result.body.size());
    m_data = std::move(result.body);
    return true;
}

void qoMacWeb::close()
{
    m_data.reset();
    m_totalBytes = 0;
}

int qoMacWeb::readBytes(int offset, unsigned char* buffer, int count)
{
    if (!m_data || !buffer || offset < 0 || count <= 0 || static_cast<size_t>(offset) >= m_data->size())
        return 0;
    // With 10 bytes held, offset 8 and count 5 copy 2 bytes; offset 10 was already answered with 0
    // above, so the subtraction cannot wrap.
    const size_t n = std::min(static_cast<size_t>(count), m_data->size() - static_cast<size_t>(offset));
    std::memcpy(buffer, m_data->data() + offset, n);
    return static_cast<int>(n);
}

qoString::IString qoMacWeb::getRedirectURL(const qoString::IString& url)
{
    // Drops the body, as only the address at which the transfer ended is wanted.
    const qoURLTransfer::Result result = fetch(url, TpNetworkSettings::theOne().m_redirectTimeout, true);
    if (result.outcome != qoURLTransfer::kCompleted)
        return qoString::IString();
    return qoString::IString(result.effectiveAddress.c_str(), qoString::UTF8);
}
