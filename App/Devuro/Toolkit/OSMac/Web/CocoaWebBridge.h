#pragma once

#include <QObject>
#include <QString>

namespace qoUI {
class WebBrowser;
}
class QWebEnginePage;

// What the page's script may call: the one method AppCall, as
// window.external.AppCall(text).  Calls from a page not of the browser's
// trusted origin are dropped.
class CocoaWebBridge : public QObject
{
    Q_OBJECT
public:
    CocoaWebBridge(qoUI::WebBrowser& client, QWebEnginePage& page);

    // Whether pages at the address may call the application.
    bool isTrusted(const QUrl& url) const;

public slots:
    void AppCall(const QString& text);

private:
    qoUI::WebBrowser& m_client;
    QWebEnginePage& m_page;
};
