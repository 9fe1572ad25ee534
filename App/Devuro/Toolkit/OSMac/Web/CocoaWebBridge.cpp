/*
 * Guards the page's one call into the application: its current address must match the control's
 * trusted origin in scheme, host and port before the text is handed over.
 */
#include "CocoaWebBridge.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlScheme>

#include "qoNSString.h"
#include "qoUIWebBrowser.h"

CocoaWebBridge::CocoaWebBridge(qoUI::WebBrowser& client, QWebEnginePage& page)
    : QObject(&page), m_client(client), m_page(page)
{
}

bool CocoaWebBridge::isTrusted(const QUrl& url) const
{
    const QUrl origin(qoNSString::stringWithIString(m_client.trustedOrigin()));
    if (!origin.isValid() || origin.host().isEmpty())
        return false;
    // A secure origin only: https, or a scheme registered as secure.
    const QString scheme = origin.scheme().toLower();
    const bool secure = scheme == "https" ||
                        (QWebEngineUrlScheme::schemeByName(scheme.toUtf8()).flags() & QWebEngineUrlScheme::SecureScheme);
    // A port not written reads as -1, so it differs from an explicit 443.
    return secure && url.scheme().toLower() == scheme && url.host().toLower() == origin.host().toLower() &&
           url.port(-1) == origin.port(-1);
}

void CocoaWebBridge::AppCall(const QString& text)
{
    // Checked at each call, as the page may have navigated since the last.
    if (!isTrusted(m_page.url()))
        return;
    qoString::IString call = qoNSString::IString(text);
    m_client.onCalledByScript(call);
}
