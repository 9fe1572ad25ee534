/*
 * Turns a link key into an address and hands it to the browser through the network port. makeUrl
 * finds the key in a fixed table and asks the platform's object for the host. Both ways of opening
 * end in openBrowserAtURL, so an address passes isWebAddress before the port sees it. theOne is
 * null until makeMeTheOne runs.
 */
#include "TpWeb.h"

#include <QUrl>

#include "NetworkPort.h"
#include "TpMacWeb.h"

const wchar_t* const TpWeb::HELP_LINK = L"application help document";
TpWeb* TpWeb::theOne = nullptr;

namespace {

struct Link
{
    const wchar_t* key;
    bool secure;
    const wchar_t* path;
};

// In the order the keys are tried; the last row is the home page, the answer
// to every other key.
const Link kLinks[] = {
    {L"design", false, L""},
    {L"area", false, L"/inkmoor"},
    {L"check", false, L"/inkmoorzarinupdates"},
    {L"news", false, L"/inkmoornews"},
    {L"about tavix", false, L"/"},
    {L"ask questions", false, L"/inkmoorhelp"},
    {L"beta", true, L"/login.html"},
    {TpWeb::HELP_LINK, false, L"/inkmoordocs"},
    {L"home", false, L"/inkmoorzarin"},
};

} // namespace

TpWeb* TpWeb::makeMeTheOne()
{
    static TpMacWeb sTheOne;
    theOne = &sTheOne;
    return theOne;
}

TpWeb::~TpWeb() = default;

qoString::IString TpWeb::makeUrl(const qoString::IString& key) const
{
    // Starts on the last row, so a key that matches nothing keeps the home page.
    const Link* link = &kLinks[sizeof kLinks / sizeof kLinks[0] - 1];
    for (const Link& candidate : kLinks)
        if (key == qoString::IString(candidate.key)) {
            link = &candidate;
            break;
        }
    const qoString::IString host = hostOf(qoString::IString(link->key));
    if (host.isEmpty())
        return qoString::IString();
    qoString::IString address(link->secure ? L"https://" : L"http://");
    address.append(host);
    address.append(link->path);
    return address;
}

bool TpWeb::openBrowserAt(const qoString::IString& key) const
{
    return openBrowserAtURL(makeUrl(key));
}

bool TpWeb::openBrowserAtURL(const qoString::IString& address) const
{
    // The && keeps a refused address from the port; the empty one makeUrl gives without a host
    // stops here too.
    return isWebAddress(address) && tpPort<NetworkPort>().openWeb(address);
}

bool TpWeb::isWebAddress(const qoString::IString& address)
{
    const char* bytes = address.asUTF8();
    // StrictMode makes malformed text invalid, where QUrl's default mode would try to repair it.
    const QUrl url(QString::fromUtf8(bytes ? bytes : ""), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}
