// The shipped home page of the news pane in the real web view under Xvfb,
// at the addresses the pane's controller builds: a video's name stays one
// value of the page's query, and a downloaded news page in the home page's
// frame opens links in the browser but never moves the home page, the one
// whose addresses the controller judges, to a page command or the update
// link.  (The host schemes are registered before the QApplication by
// PanesScreenTest.cpp, as the program does.)

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include "MyWebPolicyDelegate.h"
#include "PaneQtTestSupport.h"
#include "TpBannerURLGenerator.h"
#include "qoMacResourceManager.h"
#include "qoPathText.h"
#include "qoUICocoaToolkitImpl.h"
#include "qoUICocoaWebBrowser.h"
#include "qoUIWebBrowser.h"

namespace {

const int kBound = 60000; // reached only by a broken test

class BannerPage : public testing::Test
{
protected:
    BannerPage() : pane(new TestPane()), browser(new qoUI::WebBrowser("banner", pane.get()))
    {
        auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        EXPECT_TRUE(resources);
        if (resources)
            resources->setResourceFolder(qoOS::fromUTF8(PANE_RESOURCES));
        qoUI::CocoaWebBrowser::registerWithFactory();
        MyWebPolicyDelegate::setOpener([this](const QUrl& url) { opened.push_back(url.toString()); });
        pane->setFrame(qoUI::Rectangle(100, 100, 600, 500));
        browser->setFrame(qoUI::Rectangle(0, 0, 600, 500));
        browser->urlChanged.addCallback(
            new qoRTB::FunctionArgMember<const qoString::CString&, BannerPage>(this, &BannerPage::went), client);
        pane->realizeWindow();
        pane->raiseWindow();
        view = static_cast<QWebEngineView*>(
            dynamic_cast<qoUI::CocoaToolkitImpl*>(browser->getToolkitImpl())->getNSObject());
    }
    ~BannerPage() override { MyWebPolicyDelegate::setOpener(nullptr); }

    void went(const qoString::CString& address) { addresses.push_back(address.asChar()); }

    // Shows the home page the controller builds, once it and its frame have loaded.
    bool showHome(TpBannerURLGenerator::BannerHomePage page, const QString& newsPath, const QString& video)
    {
        const qoString::IString url = TpBannerURLGenerator::instance()->getHomeUrl(
            page, qoOS::fromUTF8(newsPath.toUtf8().constData()), qoOS::fromUTF8(video.toUtf8().constData()));
        // The load this navigation begins, not the end of one before it.
        bool started = false, finished = false;
        const QMetaObject::Connection begun =
            QObject::connect(view, &QWebEngineView::loadStarted, view, [&] { started = true; });
        const QMetaObject::Connection ended = QObject::connect(view, &QWebEngineView::loadFinished, view, [&] {
            finished = finished || (started && view->url().path().endsWith("/index.html"));
        });
        qoString::IString address = url;
        browser->navigate(address);
        const bool loaded = runEventLoopUntil([&] { return finished; }, kBound);
        QObject::disconnect(begun);
        QObject::disconnect(ended);
        addresses.clear();
        return loaded;
    }
    // The value of a script run in the home page.
    QVariant evaluate(const QString& script)
    {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(runEventLoopUntil([&] { return done; }, kBound)) << script.toStdString();
        return result;
    }
    // The top left of the home page's news frame in the view; (-1, -1) without one.
    QPoint newsFrame()
    {
        const QJsonObject box = QJsonDocument::fromJson(evaluate(R"JS(
            (function () {
              var frame = document.querySelector("iframe");
              if (!frame) return "{}";
              var box = frame.getBoundingClientRect();
              return JSON.stringify({x: box.left, y: box.top});
            })())JS").toString().toUtf8()).object();
        return box.contains("x") ? QPoint(box["x"].toInt(), box["y"].toInt()) : QPoint(-1, -1);
    }
    static QString write(const QTemporaryDir& folder, const char* name, const QString& text)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        file.write(text.toUtf8());
        return file.fileName();
    }

    QtToolkit toolkit;
    qo::Reference<TestPane> pane;
    qo::Reference<qoUI::WebBrowser> browser;
    QWebEngineView* view = nullptr;
    std::vector<std::string> addresses;
    std::vector<QString> opened;
    qoRTB::SignalClient client;
};

TEST_F(BannerPage, AVideosNameStaysOneValueOfTheHomePagesAddress)
{
    ASSERT_NE(view, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString news = write(folder, "news.html", "<html><body>news</body></html>");
    const QString other = write(folder, "other.html", "<html><body>other</body></html>");
    const QString newsFrame = QUrl::fromLocalFile(news).toString(QUrl::FullyEncoded);
    struct Case
    {
        const char* name;
        TpBannerURLGenerator::BannerHomePage page;
        QString news, video;
        QString frame, text; // the news frame's address, the text under the tabs
    } cases[] = {
        {"query characters in the video's name", TpBannerURLGenerator::kTutorials, "", "a&b#c?d=e", "",
         "Video: a&b#c?d=e"},
        {"a video's name naming another news page", TpBannerURLGenerator::kNews, news, "x&news=" + other + "#",
         newsFrame, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(showHome(c.page, c.news, c.video));
        const QStringList shown = evaluate(R"JS(
            (function () {
              var frame = document.querySelector("iframe"), text = document.querySelector("main p");
              return (frame ? frame.src : "") + "\n" + (text ? text.textContent : "");
            })())JS").toString().split('\n');
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0].toStdString(), c.frame.toStdString());
        EXPECT_EQ(shown[1].toStdString(), c.text.toStdString());
    }
}

TEST_F(BannerPage, ADownloadedPageNeverMovesTheHomePage)
{
    ASSERT_NE(view, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString update = QString::fromUtf8(TpBannerURLGenerator::instance()->getBannerPath().asUTF8()) +
                           "autoupdate/now";
    const QString link = R"(<a target="%1" href="%2" style="position:absolute;left:0;top:%3px;width:200px;)"
                         R"(height:30px;display:block">%4</a>)";
    const QString news = write(folder, "news.html",
                               "<html><body style=\"margin:0\">" +
                                   link.arg("_top", "inkmoor://close", "0", "command") +
                                   link.arg("_top", update, "40", "update") +
                                   link.arg("_blank", "https://example.invalid/news", "80", "outside") +
                                   "</body></html>");
    ASSERT_TRUE(showHome(TpBannerURLGenerator::kNews, news, ""));
    const QString home = view->url().toString();
    const QPoint frame = newsFrame();
    ASSERT_GE(frame.y(), 0) << "the home page shows the news in its frame";
    QWidget* target = view->focusProxy();
    // The page's own links, clicked in order: the last one, which goes to
    // the browser, comes after the others have been handled.
    for (int top : {0, 40, 80})
        QTest::mouseClick(target, Qt::LeftButton, {}, frame + QPoint(20, top + 15));
    EXPECT_TRUE(runEventLoopUntil([&] { return !opened.empty(); }, kBound));
    EXPECT_EQ(opened, std::vector<QString>{"https://example.invalid/news"}) << "a link to the web still opens";
    EXPECT_EQ(addresses, std::vector<std::string>{}) << "no command or update link reached the home page";
    EXPECT_EQ(view->url().toString().toStdString(), home.toStdString());
}

} // namespace
