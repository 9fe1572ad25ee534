/*
 * Builds a web view inside the pane's view and ties it to the browser control. realizeImpl makes
 * the view, page, channel and bridge together; m_view tells whether they exist, and placing,
 * navigating and running scripts do nothing while it is null. Each navigation reinstalls the
 * bridge script first, so the script follows the trusted origin the control has at that moment.
 * The object ends in one of two ways: its destructor deletes the view, or the view's destruction
 * deletes the object.
 */
#include "qoUICocoaWebBrowser.h"

#include <cstdio>

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "CocoaWebBridge.h"
#include "MyWebPolicyDelegate.h"
#include "HfURISyntax.h"
#include "qoNSString.h"
#include "qoUICocoaFactory.h"
#include "qoUICocoaPanelWindow.h"
#include "qoUICocoaUtil.h"
#include "qoUIWebBrowser.h"
#include "qoUIWindow.h"

namespace qoUI {

namespace {

const char* const kBridgeScriptName = "devuro.bridge";

QWidget* paneViewOf(const WebBrowser& browser)
{
    const Window* window = browser.parentWnd();
    auto* panel = window ? dynamic_cast<CocoaPanelWindow*>(window->getToolkitImpl()) : nullptr;
    // Null when any link is absent: no window, another kind of toolkit window, or no panel yet.
    return panel && panel->panel() ? panel->panel()->paneView() : nullptr;
}

// A text as a JavaScript string literal.
QString quoted(const QString& text)
{
    QString out = "\"";
    for (const QChar c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c.unicode() < 0x20)
            out += QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
        else
            out += c;
    }
    return out + "\"";
}

// The web engine refuses to start its sandbox for root and ends the
// program: as root its pages run without it, said once.  A sandbox the
// environment already turned off stays off, unsaid.
void startWithoutSandboxAsRoot()
{
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fprintf(stderr, "Running as root: web pages are shown without the web engine's sandbox\n");
}

} // namespace

CocoaWebBrowser::CocoaWebBrowser(WebBrowser& browser) : m_browser(browser)
{
}

CocoaWebBrowser::~CocoaWebBrowser()
{
    // Must come before the delete: the view's destroyed signal would otherwise run the handler
    // that deletes this object again.
    QObject::disconnect(m_viewGone);
    delete m_view;
}

void CocoaWebBrowser::registerWithFactory()
{
    // Runs before the creator is set, so that the variable is in place before the factory can make
    // a browser.
    startWithoutSandboxAsRoot();
    if (CocoaFactory* factory = CocoaFactory::getInstance())
        factory->setWebBrowserCreator([](WebBrowser* browser) { return new CocoaWebBrowser(*browser); });
}

void CocoaWebBrowser::realizeImpl()
{
    // A call that found no pane view leaves m_view null, so a later call tries again.
    if (m_view)
        return;
    QWidget* parent = paneViewOf(m_browser);
    if (!parent)
        return;
    m_view = new QWebEngineView(parent);
    m_policy = new MyWebPolicyDelegate(m_browser, m_view);
    m_view->setPage(m_policy);
    QWebEngineSettings* settings = m_policy->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // The pages shown here are downloaded and unpacked on disk: they must not
    // read the user's other files or send them anywhere.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_channel = new QWebChannel(m_policy);
    m_bridge = new CocoaWebBridge(m_browser, *m_policy);
    m_channel->registerObject(QStringLiteral("bridge"), m_bridge);
    m_policy->setWebChannel(m_channel);
    // The pane's window went, and the web view with it: so does this.
    m_viewGone = QObject::connect(m_view, &QObject::destroyed, [this] {
        // Cleared first, as the destructor run by the next line would otherwise delete a view
        // already being destroyed.
        m_view = nullptr;
        delete this;
    });
    place();
    m_view->show();
}

void CocoaWebBrowser::place()
{
    if (!m_view)
        return;
    const QRect frame = qoUICocoaUtil::toRectangle(m_browser.getFrame());
    // Turns a frame measured from the bottom into Qt's distance from the top: in a parent 600
    // high, a frame at y 100 and 200 high goes to 600 - (100 + 200) = 300.
    m_view->setGeometry(frame.x(), m_view->parentWidget()->height() - (frame.y() + frame.height()), frame.width(),
                        frame.height());
}

void CocoaWebBrowser::setFrameImpl(const Rectangle&)
{
    place();
}

void CocoaWebBrowser::installBridgeScript()
{
    QWebEngineScriptCollection& scripts = m_policy->scripts();
    // Removed before the origin is checked, so that a script for an earlier origin does not
    // outlive a change to an untrusted one.
    for (const QWebEngineScript& old : scripts.findScripts(kBridgeScriptName))
        scripts.remove(old);
    const QUrl origin(qoNSString::stringWithIString(m_browser.trustedOrigin()));
    // Tested against itself, the origin passes if it is valid, has a host and is secure.
    if (!m_bridge->isTrusted(origin))
        return;
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly))
        return;
    // Built without path or query to compare with location.origin, which has neither.
    const QString originText = origin.scheme() + "://" + origin.authority();
    QWebEngineScript script;
    script.setName(kBridgeScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    // The library's text comes first, as it defines the QWebChannel used by the function after it.
    // window.external is set in the channel's callback, so it appears only once the channel has
    // connected, not at document creation.
    script.setSourceCode(QString::fromUtf8(library.readAll()) + "\n(function () {\n  if (location.origin !== " +
                         quoted(originText) +
                         " || typeof qt === 'undefined') return;\n"
                         "  new QWebChannel(qt.webChannelTransport, function (channel) {\n"
                         "    var bridge = channel.objects.bridge;\n"
                         "    window.external = { AppCall: function (text) { bridge.AppCall(String(text)); } };\n"
                         "  });\n})();\n");
    scripts.insert(script);
}

void CocoaWebBrowser::load(const QString& address)
{
    if (!m_view)
        return;
    // Installed before the load starts, since the script is injected when the new document is
    // created.
    installBridgeScript();
    if (address.isEmpty())
        m_policy->setHtml(QString());
    else
        m_policy->load(QUrl(address));
}

void CocoaWebBrowser::navigateImpl(qoString::IString& address)
{
    load(qoNSString::stringWithIString(address));
}

void CocoaWebBrowser::navigateImpl(const hef::HfURISyntax& address)
{
    load(QString::fromUtf8(address.toString().asChar()));
}

void CocoaWebBrowser::navigateLocalImpl(qoString::IString& path)
{
    if (!m_view)
        return;
    installBridgeScript();
    if (path.isEmpty())
        m_policy->setHtml(QString());
    else
        m_policy->load(QUrl::fromLocalFile(qoNSString::stringWithIString(path)));
}

void CocoaWebBrowser::execScriptImpl(qoString::IString& script)
{
    if (m_view)
        m_policy->runJavaScript(qoNSString::stringWithIString(script));
}

void* CocoaWebBrowser::getNSObject() const
{
    // Converted to QWidget* before the type is lost: whoever takes the pointer must cast it back
    // to QWidget*.
    return static_cast<QWidget*>(m_view);
}

void CocoaWebBrowser::registerHostSchemes(const char* const* schemes, int count)
{
    // Opened on demand, after the QApplication: the program has set it then.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    for (int i = 0; i < count; ++i) {
        QWebEngineUrlScheme scheme(schemes[i]);
        // With this syntax an address has a host but no port or user information.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

} // namespace qoUI
