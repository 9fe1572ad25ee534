/*
 * Drives the toolkit's web browser against pages served from memory and from a temporary folder,
 * and checks what a page may do to the application. The fixture records three things: calls coming
 * from page scripts, address changes, and addresses handed to the system's opener; a log shared by
 * the tests holds what the engine requested. Tests load a page, wait for the script bridge where
 * they need it, then run scripts or click links and compare the records. The engine answers
 * asynchronously, so the steps wait in the event loop for a visible result.
 */
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "MyWebPolicyDelegate.h"
#include "PaneQtTestSupport.h"
#include "qoUICocoaWebBrowser.h"
#include "qoUIWebBrowser.h"

// Pages served from memory: "devuro-trusted" is a secure scheme that the
// tests name as the trusted origin, "devuro-foreign" stands for any other.
namespace {

// Qt WebEngine takes custom schemes only before the application object exists, so they are
// registered during static initialisation, ahead of main. Only the first one carries the secure
// flag.
const bool s_schemes = [] {
    QWebEngineUrlScheme trusted("devuro-trusted");
    trusted.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    trusted.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(trusted);
    QWebEngineUrlScheme foreign("devuro-foreign");
    foreign.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(foreign);
    return true;
}();

// Links are absolutely placed boxes of 80 x 30 in a body without margin, because the tests click
// them by coordinates. A point such as (110, 90) lies in the box at left 100, top 80, which leads
// to /two. Moving a box means changing the points in the tests.
const char* const kPage = R"HTML(<html><body style="margin:0">
<a id="blank" target="_blank" href="https://example.invalid/new" style="position:absolute;left:0;top:0;width:80px;height:30px;display:block">n</a>
<a id="mail" href="mailto:someone@example.invalid" style="position:absolute;left:0;top:40px;width:80px;height:30px;display:block">m</a>
<a id="js" target="_blank" href="javascript:void(0)" style="position:absolute;left:0;top:80px;width:80px;height:30px;display:block">j</a>
<a id="custom" target="_blank" href="devuro-foreign://other/x" style="position:absolute;left:100px;top:0;width:80px;height:30px;display:block">c</a>
<a id="file" target="_blank" href="file:///etc/hostname" style="position:absolute;left:100px;top:40px;width:80px;height:30px;display:block">f</a>
<a id="next" href="devuro-trusted://app/two" style="position:absolute;left:100px;top:80px;width:80px;height:30px;display:block">t</a>
</body></html>)HTML";

class PageServer : public QWebEngineUrlSchemeHandler
{
public:
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        // Only this path leaves the first scheme; any other path, /two included, gets the same
        // page, so the links sit at the same points there.
        if (url.path() == "/redirect") {
            job->redirect(QUrl("devuro-foreign://other/page"));
            return;
        }
        // The engine reads the body after this method has returned, so the buffer belongs to the
        // job and lives as long as it does.
        auto* body = new QBuffer(job);
        body->setData(kPage);
        job->reply("text/html", body);
    }
};

// Every address the engine asks for, of any scheme; the web addresses of
// the pages are never fetched.
class RequestLog : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        // Logged before the block below, so an address that is refused still counts as asked for.
        urls.push_back(info.requestUrl().toString());
        if (info.requestUrl().host() == "example.invalid")
            info.block(true);
    }
    std::vector<QString> urls;
};

class CocoaWebBrowserTest : public testing::Test
{
protected:
    CocoaWebBrowserTest() : pane(new TestPane()), browser(new qoUI::WebBrowser("news", pane.get()))
    {
        // The default profile outlives a single test and keeps pointers to the handler and the
        // log. Both are therefore static and installed by the first fixture only, while the log's
        // contents are emptied for each test.
        static PageServer server;
        static bool installed = false;
        if (!installed) {
            QWebEngineProfile::defaultProfile()->installUrlSchemeHandler("devuro-trusted", &server);
            QWebEngineProfile::defaultProfile()->installUrlSchemeHandler("devuro-foreign", &server);
            QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(&requests);
            installed = true;
        }
        requests.urls.clear();
        MyWebPolicyDelegate::setOpener([this](const QUrl& url) { opened.push_back(url.toString()); });
        qoUI::CocoaWebBrowser::registerWithFactory();
        browser->setTrustedOrigin(L"devuro-trusted://app");
        pane->setFrame(qoUI::Rectangle(100, 100, 400, 300));
        browser->setFrame(qoUI::Rectangle(0, 0, 400, 300));
        browser->scriptCalled.addCallback(
            new qoRTB::Function2ArgsMember<const qoString::IString&, const qoString::IString&, CocoaWebBrowserTest>(
                this, &CocoaWebBrowserTest::called),
            client);
        browser->urlChanged.addCallback(new qoRTB::FunctionArgMember<const qoString::CString&, CocoaWebBrowserTest>(
                                            this, &CocoaWebBrowserTest::went),
                                        client);
        pane->realizeWindow();
        pane->raiseWindow();
        view = static_cast<QWebEngineView*>(
            dynamic_cast<qoUI::CocoaToolkitImpl*>(browser->getToolkitImpl())->getNSObject());
    }
    // The opener captures this fixture, so it is taken away before the list it writes to is
    // destroyed.
    ~CocoaWebBrowserTest() override { MyWebPolicyDelegate::setOpener(nullptr); }

    void called(const qoString::IString& name, const qoString::IString& arguments)
    {
        // One string per call keeps name and arguments comparable together: name "open" with
        // arguments "page=2" is stored as "open|page=2".
        calls.push_back(std::string(name.asUTF8()) + "|" + arguments.asUTF8());
    }
    void went(const qoString::CString& address) { addresses.push_back(address.asChar()); }

    // Runs start and waits for the end of the load it begins, shown at an
    // address that has: the signals of a load before it do not count.
    bool loadBy(const std::function<void()>& start, const std::function<bool(const QUrl&)>& has = nullptr)
    {
        bool started = false, finished = false;
        // Connected before start runs, so that a load beginning at once is not missed.
        const QMetaObject::Connection begun =
            QObject::connect(view, &QWebEngineView::loadStarted, view, [&] { started = true; });
        const QMetaObject::Connection ended = QObject::connect(view, &QWebEngineView::loadFinished, view, [&] {
            // Once true, the result stays true even if another load ends elsewhere. The signal's
            // success flag is not looked at, so a load that failed also counts as ended.
            finished = finished || (started && (!has || has(view->url())));
        });
        start();
        const bool loaded = runEventLoopUntil([&] { return finished; }, 60000);
        // Both handlers refer to local variables of this call and must be gone before it returns.
        QObject::disconnect(begun);
        QObject::disconnect(ended);
        return loaded;
    }
    bool open(const char* address, const std::function<bool(const QUrl&)>& has = nullptr)
    {
        qoString::IString text(address, qoString::UTF8);
        return loadBy([&] { browser->navigate(text); }, has);
    }
    // A script call, then a marker call that shows the first was handled.
    void callFromPage(const char* text)
    {
        // The text is put between single quotes as it is, so it must not contain a quote or a
        // backslash that would change the script.
        qoString::IString script(QString("window.external.AppCall(%1); window.external.AppCall('marker');")
                                     .arg(QString("'") + text + "'")
                                     .toUtf8()
                                     .constData(),
                                 qoString::UTF8);
        browser->execScript(script);
    }
    bool waitForBridge()
    {
        // The bridge may appear only after the load has ended, so the probe tests for it first and
        // is sent again about every 200 ms, for up to 30 seconds. Earlier records in calls are
        // lost here.
        return runEventLoopUntil([&] {
            calls.clear();
            qoString::IString probe(L"if (window.external && window.external.AppCall) window.external.AppCall('ready');");
            browser->execScript(probe);
            runEventLoopUntil([&] { return !calls.empty(); }, 200);
            return !calls.empty();
        }, 30000);
    }
    void click(QPoint at)
    {
        // The web view takes its input through a child widget, its focus proxy; a click sent to
        // the view itself would not reach the page.
        QWidget* target = view->focusProxy();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }

    static RequestLog requests;
    // The order of declaration matters: the toolkit is built before the pane and the pane before
    // the browser that is given it, and they are destroyed in reverse.
    QtToolkit toolkit;
    qo::Reference<TestPane> pane;
    qo::Reference<qoUI::WebBrowser> browser;
    QWebEngineView* view = nullptr;
    std::vector<std::string> calls, addresses;
    std::vector<QString> opened;
    qoRTB::SignalClient client;
};

RequestLog CocoaWebBrowserTest::requests;

TEST_F(CocoaWebBrowserTest, TheTrustedPageCallsTheApplication)
{
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(open("devuro-trusted://app/page"));
    ASSERT_TRUE(waitForBridge());
    // The text is split at the ampersand. Without one, as in "marker", the whole text arrives as
    // both name and arguments; "&x" has an empty name and is not delivered; "close&" arrives with
    // empty arguments.
    struct Case
    {
        const char* text;
        std::vector<std::string> calls;
    } cases[] = {{"open&page=2", {"open|page=2", "marker|marker"}},
                 {"&x", {"marker|marker"}},
                 {"close&", {"close|", "marker|marker"}}};
    for (const Case& c : cases) {
        calls.clear();
        callFromPage(c.text);
        // The marker ends the wait even for a text that delivers nothing, where silence alone
        // could not be told from a slow answer.
        runEventLoopUntil([&] { return !calls.empty() && calls.back() == "marker|marker"; });
        // A probe of waitForBridge that was answered late may still arrive here.
        calls.erase(std::remove(calls.begin(), calls.end(), "ready|ready"), calls.end());
        EXPECT_EQ(calls, c.calls) << c.text;
    }
}

TEST_F(CocoaWebBrowserTest, AForeignPageHasNoBridge)
{
    ASSERT_TRUE(open("devuro-trusted://app/redirect"));
    EXPECT_EQ(view->url().scheme(), "devuro-foreign");
    // The probe is sent repeatedly until the time runs out, since a bridge that came up late would
    // be missed by a single try. Here the timeout is the expected result.
    EXPECT_FALSE(runEventLoopUntil([&] {
        qoString::IString probe(L"window.external.AppCall('open&x');");
        browser->execScript(probe);
        return !calls.empty();
    }, 1500)) << "nothing reaches the application";
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), "devuro-foreign://other/page"), addresses.end())
        << "the redirect was reported";
}

TEST_F(CocoaWebBrowserTest, LinksOpenOutsideOnlyForWebAndMailAddresses)
{
    ASSERT_TRUE(open("devuro-trusted://app/page"));
    ASSERT_TRUE(waitForBridge());
    // A window the page's script asks for on its own, before any click: right
    // after a click the engine takes it for the user's.
    calls.clear();
    qoString::IString popup(L"window.open('https://example.invalid/popup'); window.external.AppCall('marker');");
    browser->execScript(popup);
    // The marker follows window.open in the same script, so its arrival shows that the request for
    // a window has been made.
    ASSERT_TRUE(runEventLoopUntil([&] { return std::find(calls.begin(), calls.end(), "marker|marker") != calls.end(); }, 30000));
    // These clicks come before the permitted ones: an address opened by one of them would be an
    // extra entry in the list, which is compared whole and in order.
    for (QPoint link : {QPoint(10, 90), QPoint(110, 10), QPoint(110, 50)}) // javascript:, custom, file:
        click(link);
    click(QPoint(10, 10)); // target _blank to https
    EXPECT_TRUE(runEventLoopUntil([&] { return !opened.empty(); }, 30000));
    click(QPoint(10, 50)); // mailto
    EXPECT_TRUE(runEventLoopUntil([&] { return opened.size() >= 2; }, 30000));
    EXPECT_EQ(opened, (std::vector<QString>{"https://example.invalid/new", "mailto:someone@example.invalid"}))
        << "no script window, and no other scheme, reached the system";
    EXPECT_EQ(view->url().toString(), "devuro-trusted://app/page") << "the view stayed on its page";
    // Blocked requests are logged too, so a count of zero means that the engine did not even ask
    // for the address.
    for (const char* window : {"https://example.invalid/new", "https://example.invalid/popup", "devuro-foreign://other/x"})
        EXPECT_EQ(std::count(requests.urls.begin(), requests.urls.end(), window), 0)
            << window << ": a new window's address is judged, never loaded";
}

TEST_F(CocoaWebBrowserTest, AddressChangesComeForLinksAndRedirectsNotReloads)
{
    ASSERT_TRUE(open("devuro-trusted://app/page"));
    ASSERT_TRUE(waitForBridge());
    // Opening the first page has itself been reported; that entry must not mix with those of the
    // link.
    addresses.clear();
    // Each step waits for its own page to have loaded, so that no signal of
    // one is taken for the next.
    auto isTwo = [](const QUrl& url) { return url.path() == "/two"; };
    ASSERT_TRUE(loadBy([&] { click(QPoint(110, 90)); }, isTwo));
    EXPECT_EQ(addresses, std::vector<std::string>{"devuro-trusted://app/two"});
    addresses.clear();
    // A reload ends at the same address, so waiting for /two again proves that it took place
    // before the list is checked for being empty.
    ASSERT_TRUE(loadBy([&] { view->reload(); }, isTwo));
    EXPECT_TRUE(addresses.empty());
    // The engine names an empty page either way, depending on when it is
    // asked after the load.
    auto isEmpty = [](const QUrl& url) {
        return url.toString() == "about:blank" || url.toString() == "data:text/html;charset=UTF-8,";
    };
    EXPECT_TRUE(open("", isEmpty)) << "an empty address shows an empty page, not "
                                   << view->url().toString().toStdString();
}

// Downloaded pages are local files: they may show themselves, but not read
// other files or reach remote addresses from their scripts.
TEST_F(CocoaWebBrowserTest, ALocalPageReadsNoOtherFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile secret(folder.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    QFile page(folder.filePath("page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The script reports through the page's title, which the test can read without the bridge. It
    // leaves "waiting" either for "read:" with the file's contents or for "refused", whether the
    // refusal comes as an exception or as an error event.
    page.write(R"HTML(<html><head><title>waiting</title></head><body><script>
var request = new XMLHttpRequest();
request.onload = function () { document.title = 'read:' + request.responseText; };
request.onerror = function () { document.title = 'refused'; };
try { request.open('GET', 'secret.txt'); request.send(); } catch (e) { document.title = 'refused'; }
</script></body></html>)HTML");
    page.close();
    ASSERT_TRUE(open(QUrl::fromLocalFile(folder.filePath("page.html")).toString().toUtf8().constData()));
    // The script's request may still be under way when the load ends, so the title is awaited
    // separately.
    ASSERT_TRUE(runEventLoopUntil([&] { return view->title() != "waiting"; }, 30000));
    EXPECT_EQ(view->title().toStdString(), "refused");
}

} // namespace
