/*
 * Sorts each navigation of a browser control's page into three outcomes: handed to the system,
 * reported to the control without loading, or loaded. Requests for a new window go through
 * createWindow to a throwaway page that shares the same openOutside check. The function that opens
 * addresses is one static shared by all pages, so setOpener affects every control at once.
 */
#include "MyWebPolicyDelegate.h"

#include <QDesktopServices>

#include "qoUIWebBrowser.h"
#include "qoUIWebBrowserHostBase.h"

namespace {

MyWebPolicyDelegate::Opener& opener()
{
    static MyWebPolicyDelegate::Opener open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return open;
}

void openOutside(const QUrl& url)
{
    // An empty opener is allowed and opens nothing.
    if (MyWebPolicyDelegate::opensOutside(url) && opener())
        opener()(url);
}

// The page a new window gets, never shown: its first navigation is judged
// on the address asked for and refused, so that nothing is fetched; then the
// page goes.
class NewWindowRequest : public QWebEnginePage
{
public:
    explicit NewWindowRequest(QObject* parent) : QWebEnginePage(parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        // deleteLater leaves the page alive until the event loop runs; the flag keeps a further
        // request in that time from opening a second address.
        if (!m_judged) {
            m_judged = true;
            openOutside(url);
            deleteLater();
        }
        return false;
    }

private:
    bool m_judged = false;
};

} // namespace

MyWebPolicyDelegate::MyWebPolicyDelegate(qoUI::WebBrowser& client, QObject* parent)
    : QWebEnginePage(parent), m_client(client)
{
}

void MyWebPolicyDelegate::setOpener(Opener open)
{
    opener() = std::move(open);
}

bool MyWebPolicyDelegate::opensOutside(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto");
}

bool MyWebPolicyDelegate::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Comes before the host is asked, and applies to subframes as well.
    if (url.scheme().toLower() == "mailto") {
        openOutside(url);
        return false;
    }
    const bool reported = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted ||
                          type == NavigationTypeTyped || type == NavigationTypeOther ||
                          type == NavigationTypeRedirect;
    const QByteArray address = url.toString(QUrl::FullyEncoded).toUtf8();
    // Addresses the host handles itself (the pages' commands) are reported
    // and never loaded.
    if (m_client.host() && m_client.host()->isSchemeDefined(address.constData())) {
        if (isMainFrame)
            m_client.onURLStringChanged(qoString::CString(address.constData()));
        return false;
    }
    // Back, forward and reload are not among the reported types: they load without the control
    // being told.
    if (isMainFrame && reported && url.isValid())
        m_client.onURLStringChanged(qoString::CString(address.constData()));
    return true;
}

QWebEnginePage* MyWebPolicyDelegate::createWindow(WebWindowType)
{
    return new NewWindowRequest(this);
}
