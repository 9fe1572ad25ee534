// The notification pane and its controller on the test factory: the frame
// and the layout, the page the web view is given, and the check that
// follows each showing.

#include <string>

#include <gtest/gtest.h>

#include "PaneFrameworkTestSupport.h"
#include "TestWebBrowserImpl.h"
#include "TestWindowImpl.h"
#include "TpLoopbackServer.h"
#include "TpNetworkSettings.h"
#include "TpNotificationPane.h"
#include "TpNotificationPaneController.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneUtil.h"
#include "TpNetworkPanesAdapter.h"
#include "TpServiceRegistry.h"
#include "qoMutex.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIWebBrowser.h"
#include "qoUIWindowLayoutItem.h"

namespace {

using qoUI::Rectangle;

std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// Gives each test the controller in a known state and puts the shared settings back afterwards.
// Both are reached through single instances that outlive a test, so a change left in them would
// carry over to the next one.
class NotificationPane : public PaneFixture
{
protected:
    NotificationPane()
    {
        // Copied before the address is emptied, so that the destructor can restore it.
        // ClosingStartsACheck sets an address of its own later.
        m_saved = TpNetworkSettings::theOne();
        TpNetworkSettings::theOne().m_notificationAddress.clear();
        TpNotificationPaneController::registerPane();
        controller().setMutex(&m_mutex);
        factory->setMakesWebBrowsers(true);
    }
    ~NotificationPane() override
    {
        // Runs in the destructor's body, while the mutex handed to the controller still exists;
        // the members are destroyed only afterwards. ClosingStartsACheck has already shut the
        // controller down by this point, so a repeated shutdown has to be harmless.
        TpNotificationPaneController::instance()->shutdown();
        TpNetworkSettings::theOne() = m_saved;
    }

    static TpNotificationPaneController& controller() { return *TpNotificationPaneController::instance(); }
    static Rectangle region(TpPane& pane, const char* name)
    {
        Rectangle r;
        // A missing item is reported under its name without ending the test: the caller gets the
        // default rectangle and goes on.
        EXPECT_TRUE(TpPaneUtil::itemRegion(&pane, name, r)) << name;
        return r;
    }
    static TestWebBrowserImpl* web(TpNotificationPane& pane)
    {
        // Null both when the pane has no web browser and when its toolkit object is of another
        // class, so callers check it before use.
        return pane.webBrowser() ? dynamic_cast<TestWebBrowserImpl*>(pane.webBrowser()->getToolkitImpl()) : nullptr;
    }
    // Shows the pane modally; during the run, the close button ends it.
    int showAndClose(std::function<void()> whileShown = nullptr)
    {
        // The factory calls this from inside showModal(), at the window's raiseModalImpl call. So
        // whileShown sees the pane during its showing, and onClose() comes before showModal()
        // returns.
        factory->setDuringCall([&](const TestWindowImpl&, const std::string& call) {
            if (call == "raiseModalImpl") {
                if (whileShown)
                    whileShown();
                controller().onClose();
            }
        });
        const int code = controller().showModal();
        // The hook refers to this call's whileShown, which is gone after the return, so it must
        // not stay installed.
        factory->setDuringCall(nullptr);
        return code;
    }

private:
    TpNetworkSettings m_saved;
    qoThread::Mutex m_mutex{true};
};

} // namespace

TEST_F(NotificationPane, FrameAndLayout)
{
    TpNotificationPane* pane = controller().notificationPane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane, controller().pane());
    pane->realizeWindow();
    Rectangle work;
    ASSERT_TRUE(main->getWorkScreenFrame(work));
    // Centred in the work area, with whole-number halves: a work area 1280 wide starting at x 0
    // puts the pane at x (1280 - 636) / 2 = 322.
    EXPECT_EQ(pane->getFrame(), Rectangle(work.x() + (work.width() - 636) / 2,
                                          work.y() + (work.height() - 656) / 2, 636, 656));
    EXPECT_EQ(pane->wndStyle()->leftTopRadius() + pane->wndStyle()->rightBottomRadius(), 0);

    // In the pane's space, y up.
    struct Case { const char* name; Rectangle r; };
    // The parts add up: 14 + 608 + 14 = 636 across and 14 + 628 + 14 = 656 up. The side shadows
    // take the full height, so the corners belong to them. Inside the background, the title's 20
    // and the web view's 608 make up the 628.
    const Case cases[] = {
        {"MyRoot", Rectangle(0, 0, 636, 656)},
        {"LeftShadow", Rectangle(0, 0, 14, 656)},
        {"RightShadow", Rectangle(622, 0, 14, 656)},
        {"MiddleRootArea", Rectangle(14, 0, 608, 656)},
        {"TopShadow", Rectangle(14, 642, 608, 14)},
        {"BottomShadow", Rectangle(14, 0, 608, 14)},
        {"Background", Rectangle(14, 14, 608, 628)},
        {"NotificationPane.Title", Rectangle(14, 622, 608, 20)},
        {"WebBrowserContainer", Rectangle(14, 14, 608, 608)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(region(*pane, c.name), c.r) << c.name;
    // The button sits 7 and 3 from the title strip's bottom left corner, which is at (14, 622),
    // giving (21, 625).
    const Rectangle close = region(*pane, "Pane.closeButton");
    EXPECT_EQ(close.x(), 14 + 7);
    EXPECT_EQ(close.y(), 622 + 3);
    ASSERT_TRUE(pane->webBrowser());
    EXPECT_EQ(pane->webBrowser()->getFrame(), Rectangle(14, 14, 608, 608));

    struct RepCase { const char* item; const char* image; bool tiled; };
    const RepCase reps[] = {
        {"LeftShadow", "notification_border_left.png", false},
        {"RightShadow", "notification_border_right.png", false},
        {"TopShadow", "notification_border_top.png", false},
        {"BottomShadow", "notification_border_bottom.png", false},
        {"NotificationPane.Title", "gallery_title_bg.png", true},
    };
    for (const RepCase& c : reps) {
        SCOPED_TRACE(c.item);
        // The work rectangle only receives the item's region here; its screen frame is no longer
        // needed.
        qoUI::WindowLayoutItem* item = TpPaneUtil::itemRegion(pane, c.item, work);
        ASSERT_TRUE(item);
        auto* rep = dynamic_cast<TpPaneGenericItemRep*>(item->itemRep());
        ASSERT_TRUE(rep);
        // Each of the four states has to give the same image, so the border and the title look
        // alike whatever state the item is in.
        for (int state = 0; state < 4; ++state)
            EXPECT_EQ(utf8(rep->imageName(static_cast<qoUI::WindowLayoutItemRep::EState>(state))), c.image);
        EXPECT_EQ(rep->isTiledImage(), c.tiled);
    }
    // The title drags the window, while the web view's area must leave the mouse to the page.
    EXPECT_TRUE(pane->isMoveGrip(TpPaneUtil::itemRegion(pane, "NotificationPane.Title", work)));
    EXPECT_FALSE(pane->isMoveGrip(TpPaneUtil::itemRegion(pane, "WebBrowserContainer", work)));
}

TEST_F(NotificationPane, TheStoredPageIsLoadedWhenShownAndOnANewScale)
{
    std::vector<std::string> loads;
    TpNotificationPane* pane = controller().notificationPane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(showAndClose([&] {
                  // A failure here returns from the lambda only, so showAndClose() still closes
                  // the pane.
                  ASSERT_TRUE(web(*pane));
                  // As the platform window reports once it is on screen.
                  pane->afterShown();
                  loads = web(*pane)->takeCalls();
                  pane->onScaleFactorChanged();
                  for (const std::string& call : web(*pane)->takeCalls())
                      loads.push_back(call);
              }),
              0);
    // Only calls that begin with "navigate" are compared, so other calls to the web view can
    // change without breaking this test. One load has to come from the showing and one from the
    // scale change.
    std::vector<std::string> navigations;
    for (const std::string& call : loads)
        if (call.rfind("navigate", 0) == 0)
            navigations.push_back(call);
    // Nothing stored: an empty path, an empty page.
    EXPECT_EQ(navigations, (std::vector<std::string>{"navigateLocal ", "navigateLocal "}));
}

TEST_F(NotificationPane, ClosingStartsACheck)
{
    TpLoopbackServer server;
    // The test is about the request alone, so a plain 404 is answer enough.
    server.route("/api/v2/", TpLoopbackServer::page(404, "text/html", "none"));
    TpNetworkSettings::theOne().m_notificationAddress = server.url("");
    EXPECT_EQ(showAndClose(), 0);
    // Waiting first makes sure that the request has arrived before the controller is shut down.
    // The count below then also catches a second request.
    ASSERT_TRUE(server.waitForRequests(1));
    controller().shutdown();
    const std::vector<TpLoopbackServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Compared as a prefix: the language's value and whatever follows it are left open.
    EXPECT_EQ(requests[0].target.rfind("/api/v2/?op=GetNotifications&app_id=INKMOOR_ZARIN_MAC&language_id=", 0), 0u);
}

TEST_F(NotificationPane, TheNetworkPortShowsThePane)
{
    TpServiceRegistry& registry = TpServiceRegistry::theOne();
    registerServicesPanesAdapters(registry);
    int shown = 0;
    // The port starts this showing itself, so showAndClose() can't be used, and the hook does its
    // own closing and counting.
    factory->setDuringCall([&](const TestWindowImpl&, const std::string& call) {
        if (call == "raiseModalImpl") {
            ++shown;
            controller().onClose();
        }
    });
    registry.get<NetworkPort>().showNotificationPane();
    factory->setDuringCall(nullptr);
    EXPECT_EQ(shown, 1);
    registry.get<NetworkPort>().shutdownNotifications();
    // The registry is shared as well, so the port is taken out again for the tests that follow.
    registry.remove<NetworkPort>();
}
