#pragma once

#include <functional>

#include <QUrl>
#include <QWebEnginePage>

namespace qoUI {
class WebBrowser;
}

// The page of a browser control's web view, deciding what it may do.  Main
// frame navigations are reported to the control; mailto addresses go to the
// system and are never loaded in the view.  A page that asks for a new window
// (a link with a target, or a script after a user's action) gets a page that
// loads nothing: the address asked for goes to the system, for http, https
// and mailto only.  Scripts cannot open windows by themselves.
class MyWebPolicyDelegate : public QWebEnginePage
{
    Q_OBJECT
public:
    // What opens addresses outside the application; tests replace it.
    using Opener = std::function<void(const QUrl&)>;

    MyWebPolicyDelegate(qoUI::WebBrowser& client, QObject* parent);

    static void setOpener(Opener opener);
    // Whether the system may be asked to open the address.
    static bool opensOutside(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    qoUI::WebBrowser& m_client;
};
