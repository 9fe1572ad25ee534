#pragma once

#include <QMetaObject>

#include "qoUICocoaToolkitImpl.h"
#include "qoUIToolkitControlImpl.h"

class CocoaWebBridge;
class MyWebPolicyDelegate;
class QWebChannel;
class QWebEngineView;

namespace qoUI {

class WebBrowser;

// The Qt back end of a web browser control: a web view in the pane's view,
// its page deciding where it may go, and the bridge through which pages of the
// control's trusted origin, and only those, call the application.  Its control
// owns it; it goes when its web view goes with the pane's window.
class CocoaWebBrowser : public ToolkitWebBrowserImpl, public CocoaToolkitImpl
{
public:
    explicit CocoaWebBrowser(WebBrowser& browser);
    ~CocoaWebBrowser() override;

    // Web browsers are made only once this is registered with the factory,
    // at start-up; the web engine is not loaded before.  As root, the engine
    // will run without its sandbox, which it cannot start for root.
    static void registerWithFactory();
    // Before the first web view is made: the schemes in which a host's pages
    // address the application (reported, never loaded), and, unless already
    // set before the QApplication was made, the shared GL contexts the web
    // engine needs.
    static void registerHostSchemes(const char* const* schemes, int count);

    // Makes the web view once, in the view of the browser's pane.
    void realizeImpl() override;
    void raiseImpl() override {}
    void hideImpl() override {}
    void setFrameImpl(const Rectangle& frame) override;
    void updateImpl() override {}
    void displayImpl() override {}
    // An empty address shows an empty page.
    void navigateImpl(qoString::IString& address) override;
    void navigateImpl(const hef::HfURISyntax& address) override;
    void navigateLocalImpl(qoString::IString& path) override;
    void execScriptImpl(qoString::IString& script) override;
    // The web view.
    void* getNSObject() const override;

private:
    void load(const QString& address);
    void place();
    // The page's script is given window.external on pages of the trusted origin.
    void installBridgeScript();

    WebBrowser& m_browser;
    QWebEngineView* m_view = nullptr;
    MyWebPolicyDelegate* m_policy = nullptr; // the view's page
    QWebChannel* m_channel = nullptr;
    CocoaWebBridge* m_bridge = nullptr;
    QMetaObject::Connection m_viewGone;
};

} // namespace qoUI
