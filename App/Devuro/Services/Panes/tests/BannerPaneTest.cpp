// The news and tutorial pane and its controller on the test factory, with a
// recording web view: the sizes and the layout, the deferred loads, the
// automatic popup on the factory's clock, the pages' commands and the
// update link.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BrushManagerPort.h"
#include "NetworkPort.h"
#include "PaneFrameworkTestSupport.h"
#include "TestWebBrowserImpl.h"
#include "TestWindowImpl.h"
#include "TpAutoUpdate.h"
#include "TpBannerPageCommands.h"
#include "TpBannerPane.h"
#include "TpBannerPaneController.h"
#include "TpBannerURLGenerator.h"
#include "TpIBannerClient.h"
#include "TpNetworkPanesAdapter.h"
#include "TpNetworkSettings.h"
#include "TpPaneUtil.h"
#include "TpPreferences.h"
#include "TpServiceRegistry.h"
#include "qoMutex.h"
#include "qoUIMouseEvent.h"
#include "qoUIWebBrowser.h"
#include "qoUserPreferenceTypes.h"

namespace {

using qoUI::Rectangle;

// A null from asUTF8() becomes an empty string, because a std::string must not be built from a
// null pointer.
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// Gives the stored value itself, so the tests both read and assign through it. The name has to be
// that of an existing bool preference, since the result is dereferenced at once.
bool& preference(const wchar_t* name)
{
    return *qoUserPreferenceBool::sGet(name);
}

// The page addresses ask the update manager whether a build waits; it reads
// the program's resources, so it is made before the fixtures replace them.
class UpdateManagerFirst : public testing::Environment
{
public:
    void SetUp() override { TpAutoUpdate::theOne(); }
};
// GoogleTest runs SetUp() once before the first test and owns the environment from here on, so it
// is made with new and not deleted.
testing::Environment* const kUpdateManagerFirst = testing::AddGlobalTestEnvironment(new UpdateManagerFirst);

// The brush manager's common folder, under which the pages ship.
class IconsFolder : public BrushManagerPort
{
public:
    qoString::IString commonIconsDirectory() override { return L"/opt/app/Resources/BrushPresetTextures"; }
};

// The network settings and the two launch preferences are shared by the whole process, so the
// fixture saves them, lets each test change them, and puts them back afterwards.
class BannerPane : public PaneFixture
{
protected:
    BannerPane()
    {
        (void)kUpdateManagerFirst;
        // Copied before the next line clears the address in the live settings; otherwise the
        // destructor would restore the cleared one.
        m_saved = TpNetworkSettings::theOne();
        TpNetworkSettings::theOne().m_notificationAddress.clear();
        m_savedBanner = preference(TpPreferences::kShowBannerOnLaunch);
        m_savedTour = preference(TpPreferences::kShowQuickTourOnLaunch);
        // Set before any pane is made, since web() needs a TestWebBrowserImpl behind the pane's
        // browser.
        factory->setMakesWebBrowsers(true);
        TpServiceRegistry::theOne().install<BrushManagerPort>(std::make_unique<IconsFolder>());
    }
    ~BannerPane() override
    {
        // The controller is reset first, while the port and the mutex it was given still exist.
        // m_mutex is a member, so it is destroyed only after this body.
        TpBannerPaneController::resetInstance();
        TpServiceRegistry::theOne().remove<BrushManagerPort>();
        preference(TpPreferences::kShowBannerOnLaunch) = m_savedBanner;
        preference(TpPreferences::kShowQuickTourOnLaunch) = m_savedTour;
        TpNetworkSettings::theOne() = m_saved;
    }
    // A controller as at start-up, with the preference as given.
    void start(bool showBanner, double popupSeconds = 86400, double checkSeconds = 86400)
    {
        // The preferences are written before the controller is made anew, so that it starts with
        // the values the test asked for. The default interval of 86400 seconds is one day.
        preference(TpPreferences::kShowBannerOnLaunch) = showBanner;
        preference(TpPreferences::kShowQuickTourOnLaunch) = false;
        TpBannerPaneController::resetInstance(popupSeconds, checkSeconds);
        controller().setMutex(&m_mutex);
    }

    static TpBannerPaneController& controller() { return *TpBannerPaneController::instance(); }
    // Null if the pane has no browser, or if its implementation is not the recording one.
    static TestWebBrowserImpl* web(TpBannerPane& pane)
    {
        return pane.webBrowser() ? dynamic_cast<TestWebBrowserImpl*>(pane.webBrowser()->getToolkitImpl()) : nullptr;
    }
    static std::vector<std::string> loads(TpBannerPane& pane)
    {
        std::vector<std::string> out;
        // The calls are taken, not copied, so a second loads() shows just what came after the
        // first. rfind with position 0 is a prefix test, and 9 is the length of "navigate " with
        // its space: "navigate about:blank" gives "about:blank", and other calls are dropped.
        if (TestWebBrowserImpl* impl = web(pane))
            for (const std::string& call : impl->takeCalls())
                if (call.rfind("navigate ", 0) == 0)
                    out.push_back(call.substr(9));
        return out;
    }
    TpBannerPane& realizedPane()
    {
        TpBannerPane* pane = controller().bannerPane();
        EXPECT_TRUE(pane);
        pane->realizeWindow();
        return *pane;
    }
    // Counts the modal showings; during each, whileShown runs, then the
    // showing is ended unless something in whileShown ended it
    // (m_stoppedWhileShown).
    int showings(std::function<void()> run, std::function<void()> whileShown = nullptr)
    {
        int shown = 0;
        // Cleared once for each call of showings(), not for each showing within it, so with
        // several showings it tells whether any of them was stopped from inside.
        m_stoppedWhileShown = false;
        bool inside = false;
        // The factory reports toolkit calls to this hook while they are being made, so the body of
        // raiseModalImpl below stands for the time the pane is on screen. Calls made by whileShown
        // come back into the same hook, which is how a stop is noticed.
        factory->setDuringCall([&](const TestWindowImpl&, const std::string& call) {
            // A prefix test, so a stop counts whatever text follows the name.
            if (inside && call.rfind("stopModalImpl", 0) == 0)
                m_stoppedWhileShown = true;
            if (call == "raiseModalImpl") {
                ++shown;
                inside = true;
                if (whileShown)
                    whileShown();
                // Cleared before onClose(), so that the helper's own stop is not recorded as one
                // that whileShown caused.
                inside = false;
                if (!m_stoppedWhileShown)
                    controller().onClose();
            }
        });
        run();
        // The hook refers to locals of this function, so it has to be removed before they go out
        // of scope.
        factory->setDuringCall(nullptr);
        return shown;
    }
    static std::string shippedPage(const char* name)
    {
        // The name is appended as it stands, without adding a separator or resolving "..", so a
        // name that climbs out of the folder still begins with the shipped path as text. One of
        // the refused pages below relies on this.
        return utf8(TpBannerURLGenerator::instance()->getBannerPath()) + name;
    }

    qoThread::Mutex m_mutex{true};
    bool m_stoppedWhileShown = false;

private:
    TpNetworkSettings m_saved;
    bool m_savedBanner = true;
    bool m_savedTour = false;
};

// Records the client calls a page command makes.
class RecordingClient : public TpIBannerClient
{
public:
    std::vector<std::string> calls;
    // The page a "back" command starts from: with "tutorials" it leads to one navigateHome call,
    // with "help" to none.
    std::string page = "tutorials";

    void navigate(const qoString::IString& url, bool) override { calls.push_back("navigate " + utf8(url)); }
    void simpleNavigate(const qoString::IString& url) override { calls.push_back("simpleNavigate " + utf8(url)); }
    void navigateHome(const std::string& p, const qoString::IString& news, const qoString::IString& video) override
    {
        // The parts are joined by single spaces, so an empty video leaves a trailing space, which
        // the expected strings must have too.
        calls.push_back("navigateHome " + p + " " + utf8(news) + " " + utf8(video));
    }
    void simpleNavigateLoading() override { calls.push_back("simpleNavigateLoading"); }
    void navigateLoading() override { calls.push_back("navigateLoading"); }
    void navigateOffline() override { calls.push_back("navigateOffline"); }
    // A word that no expected call has as its video, so a command that took the video from here
    // instead of from its own address would fail its case.
    qoString::IString getParamVideo() override { return L"video"; }
    void openExternalUrl(const qoString::IString& url) override { calls.push_back("openExternalUrl " + utf8(url)); }
    bool isBannerVisible() override { return true; }
    void setCloseButtonVisible(bool) override { calls.push_back("setCloseButtonVisible"); }
    void raiseWindow() override { calls.push_back("raiseWindow"); }
    void stopBannerModalWithCancel() override { calls.push_back("stopBannerModalWithCancel"); }
    void showMessageDialog(const qoString::IString&) override { calls.push_back("showMessageDialog"); }
    int showBannerModal() override { return 0; }
    bool isIE8() override { return false; }
    qoString::IString getCurrentURLString() override { return {}; }
    qoString::IString localBannerNewsPath() override { return L"/news/3/page.html"; }
    void resetNews() override { calls.push_back("resetNews"); }
    // Kept but not recorded, so a change of page does not appear among a case's expected calls.
    void setCurrentPage(const std::string& p) override { page = p; }
    void setCurrentSubpage(const std::string&) override {}
    std::string getCurrentPage() override { return page; }
    std::string getCurrentSubpage() override { return {}; }
    void checkAppUpdate() override { calls.push_back("checkAppUpdate"); }
};

} // namespace

TEST_F(BannerPane, SizesFollowTheWorkScreen)
{
    start(false);
    struct Case { int screenHeight; Rectangle frame; int browserWidth, browserHeight; int closeX, closeY; };
    // At height 900 the pane is centred: x = (1600 - 696) / 2 = 452 and y = (900 - 742) / 2 = 79.
    // At 742 it just fits, and keeps the same size. At 700 it takes the screen's full height and
    // is 20 wider. The web view is 56 narrower and 75 lower than the pane in each case (696 - 56 =
    // 640, 742 - 75 = 667; 716 - 56 = 660, 700 - 75 = 625), and the close button starts 41 in from
    // the right and top edges.
    const Case cases[] = {
        {900, Rectangle((1600 - 696) / 2, (900 - 742) / 2, 696, 742), 640, 667, 655, 701},
        {742, Rectangle((1600 - 696) / 2, 0, 696, 742), 640, 667, 655, 701},
        {700, Rectangle((1600 - 716) / 2, 0, 716, 700), 660, 625, 675, 659},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        factory->setWorkFrame(Rectangle(0, 0, 1600, c.screenHeight));
        TpBannerPane& pane = realizedPane();
        pane.updateLayout();
        EXPECT_EQ(pane.getFrame(), c.frame);
        ASSERT_TRUE(pane.webBrowser());
        // On the backdrop's bottom margin (31) and its left one (28), so
        // that it leaves the close button above it free.
        EXPECT_EQ(pane.webBrowser()->getFrame(), Rectangle(28, 31, c.browserWidth, c.browserHeight));
        // With the tall pane the web view ends at 31 + 667 = 698 and the button begins at 701;
        // with the short one it is 656 and 659, so 3 stay free either way.
        Rectangle close;
        ASSERT_TRUE(TpPaneUtil::itemRegion(&pane, "banner.close.botton", close));
        EXPECT_EQ(close, Rectangle(c.closeX, c.closeY, 26, 26));
        // itemRegion() returns the item it found besides filling the rectangle, so the same lookup
        // shows that closeButton() is the named item.
        EXPECT_EQ(pane.closeButton(), TpPaneUtil::itemRegion(&pane, "banner.close.botton", close));
    }
}

TEST_F(BannerPane, LoadsAreDeferredToTheNextTurnAndRepeatOnShowAndDensity)
{
    start(false);
    TpBannerPane& pane = realizedPane();
    // Discards whatever was loaded while the pane was being realized.
    loads(pane);
    // Two requests in one turn: neither loads until the clock moves, and then just the later one
    // does.
    pane.navigateWebBrowser(L"file:///one.html", false);
    pane.navigateWebBrowser(L"file:///two.html", false);
    EXPECT_TRUE(loads(pane).empty());
    factory->advance(0.01);
    EXPECT_EQ(loads(pane), std::vector<std::string>{"file:///two.html"});
    // The waiting load is used up, so more time brings no second one.
    factory->advance(1);
    EXPECT_TRUE(loads(pane).empty());

    // Hidden: an empty page, the address kept for the next showing.
    pane.beforeHide();
    EXPECT_EQ(loads(pane), std::vector<std::string>{"about:blank"});
    EXPECT_EQ(utf8(pane.urlString()), "file:///two.html");
    // Showing the pane loads at once, without the clock moving, whereas the change of scale below
    // waits for the next turn like an ordinary request.
    pane.afterShown();
    EXPECT_EQ(loads(pane), std::vector<std::string>{"file:///two.html"});

    pane.onScaleFactorChanged();
    factory->advance(0.01);
    EXPECT_EQ(loads(pane), std::vector<std::string>{"file:///two.html"});

    // Hiding drops a load still waiting.
    pane.navigateWebBrowser(L"file:///three.html", false);
    pane.beforeHide();
    factory->advance(0.01);
    EXPECT_EQ(loads(pane), std::vector<std::string>{"about:blank"});
}

TEST_F(BannerPane, TheSchemesThePagesUse)
{
    struct Case { const char* url; bool defined; bool command; };
    const Case cases[] = {
        {"inkmoor://close", true, true},
        {"pelta-native://back", true, true},
        {"INKMOOR://close", false, true},
        {"https://example.test/?next=inkmoor://close", true, false},
        {"file:///Banner/html/index.html", false, false},
        {"inkmoor:close", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TpBannerPaneController::isSchemeDefined(c.url), c.defined) << c.url;
        EXPECT_EQ(TpBannerPageCommands::isCommand(c.url), c.command) << c.url;
    }
}

TEST_F(BannerPane, EachPageCommandMakesOneClientCall)
{
    struct Case { const char* url; std::vector<std::string> calls; };
    // Parameters are percent-decoded, so "brush%20basics" arrives as "brush basics", and a
    // trailing slash or fragment does not change the command. An unknown command, an unknown or
    // absent page, and an address of another scheme make no call at all.
    const Case cases[] = {
        {"inkmoor://show?page=news", {"navigateHome news /news/3/page.html "}},
        {"inkmoor://show?page=tutorials&video=brush%20basics", {"navigateHome tutorials /news/3/page.html brush basics"}},
        {"inkmoor://show?page=../../etc", {}},
        {"inkmoor://show", {}},
        {"pelta-native://back", {"navigateHome tutorials /news/3/page.html "}},
        {"inkmoor://close", {"stopBannerModalWithCancel"}},
        {"inkmoor://close/", {"stopBannerModalWithCancel"}},
        {"inkmoor://open?url=https%3A%2F%2Fexample.test%2Fa%3Fb%3D1", {"openExternalUrl https://example.test/a?b=1"}},
        {"inkmoor://resetnews", {"resetNews"}},
        {"inkmoor://checkupdate#x", {"checkAppUpdate"}},
        {"inkmoor://track?event=no-such-event", {}},
        {"inkmoor://format-disk", {}},
        {"inkmoor://", {}},
        {"https://example.test/close", {}},
    };
    for (const Case& c : cases) {
        // A new client for each case, so that calls from one case do not add to the next.
        RecordingClient client;
        TpBannerPageCommands::run(c.url, client);
        EXPECT_EQ(client.calls, c.calls) << c.url;
    }
    RecordingClient other;
    other.page = "help";
    TpBannerPageCommands::run("inkmoor://back", other);
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(BannerPane, OnlyTheShippedPagesIssueCommands)
{
    start(false);
    // With an empty path shippedPage() would return bare names, and the cases below would no
    // longer test addresses inside the shipped folder.
    ASSERT_FALSE(utf8(TpBannerURLGenerator::instance()->getBannerPath()).empty());
    // On the tutorials page: its close command ends the showing.
    int code = -1;
    // No page address is reported first, so the command is judged against the tutorials page that
    // openTutorials() has just opened.
    EXPECT_EQ(showings([&] { code = controller().openTutorials(); },
                       [&] { controller().onURLStringChanged("inkmoor://close"); }),
              1);
    // The showing's stop code; the -1 it started with would mean that openTutorials() never
    // returned a value.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(m_stoppedWhileShown);

    // A page that left the shipped set may not.
    struct Case { const char* page; };
    // Begins with the shipped folder's path and then climbs out of it, so a plain prefix
    // comparison would wrongly take it for a shipped page. The string has its own variable because
    // the case keeps just a pointer into it.
    const std::string escaped = shippedPage("../../../../tmp/evil.html");
    const Case cases[] = {{"file:///tmp/Notification/12/page.html"}, {"https://example.test/"}, {escaped.c_str()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(showings([&] { controller().openTutorials(); },
                           [&] {
                               // The move to the other page is reported before the command, as the
                               // controller judges a command by the page it was last told of.
                               controller().onURLStringChanged(c.page);
                               controller().onURLStringChanged("inkmoor://close");
                           }),
                  1);
        // The showing was ended by the helper, not by the command.
        EXPECT_FALSE(m_stoppedWhileShown);
    }
}

TEST_F(BannerPane, TheUpdateLinkClosesThePaneOnlyFromTheShippedPages)
{
    start(false);
    struct Case { std::string url; bool closes; };
    // The update word is matched without regard to case, but a name one letter short is not
    // enough, and neither is the right word on a web address or in a downloaded file.
    const Case cases[] = {
        {shippedPage("banner/AutoUpdate/now"), true},
        {shippedPage("banner/autoupdat"), false},
        {"https://example.test/banner/autoupdate", false},
        {"file:///tmp/Notification/12/autoupdate.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The count is left unused here; what matters is who ended the showing.
        showings([&] { controller().openTutorials(); }, [&] { controller().onURLStringChanged(c.url); });
        EXPECT_EQ(m_stoppedWhileShown, c.closes);
        // The install, when asked for, is a queued call.
        EXPECT_EQ(factory->runPosted() > 0, c.closes);
    }
}

TEST_F(BannerPane, ANestedShowingAnswersOne)
{
    start(false);
    int nested = -1;
    // The inner showModal() returns 1 without raising a second modal window, so the count stays at
    // 1 and the outer showing carries on until the helper ends it.
    EXPECT_EQ(showings([&] { controller().openTutorials(); }, [&] { nested = controller().showModal(); }), 1);
    EXPECT_EQ(nested, 1);
}

TEST_F(BannerPane, TheNewsPageNeedsValidNews)
{
    start(false);
    EXPECT_FALSE(controller().doesHaveValidBannerNews());
    // The inner check covers the returned 0 and the outer one that no modal window came up on the
    // way.
    EXPECT_EQ(showings([&] { EXPECT_EQ(controller().openNews(), 0); }), 0);
    EXPECT_EQ(controller().localBannerNewsPath().isEmpty(), true);
}

TEST_F(BannerPane, TheAutomaticPopupIsArmedByBothCallersAndComesOnceADay)
{
    // Start-up, then the key window: the tutorials are asked for.
    start(true);
    // Set after start(), which clears it.
    preference(TpPreferences::kShowQuickTourOnLaunch) = true;
    // The first of the two callers shows nothing; the popup comes with the second one, on the next
    // line.
    EXPECT_EQ(showings([] { controller().runKeyWindowPopup(); }), 0);
    EXPECT_EQ(showings([&] { controller().runStartupPopup(&m_mutex); }), 1);
    // The showing clears both launch preferences, and since the quick tour was asked for, the page
    // is the tutorials.
    EXPECT_FALSE(preference(TpPreferences::kShowQuickTourOnLaunch));
    EXPECT_FALSE(preference(TpPreferences::kShowBannerOnLaunch));
    EXPECT_EQ(controller().getCurrentPage(), "tutorials");

    // Not again the same day.
    EXPECT_EQ(showings([] { controller().runKeyWindowPopup(); }), 0);
    EXPECT_FALSE(preference(TpPreferences::kShowBannerOnLaunch));

    // News arrived (the preference is set again) and the day passed: the
    // attempt runs; the news is not valid here, so it shows nothing but
    // uses up the day.
    preference(TpPreferences::kShowBannerOnLaunch) = true;
    EXPECT_EQ(showings([] { controller().runKeyWindowPopup(); }), 0);
    // A preference still set tells that no attempt was made, as an attempt clears it even when
    // nothing is shown. The count alone is 0 in both cases.
    EXPECT_TRUE(preference(TpPreferences::kShowBannerOnLaunch));
    // One second past the popup interval that start() passes by default.
    factory->advance(86401);
    EXPECT_EQ(showings([] { controller().runKeyWindowPopup(); }), 0);
    EXPECT_FALSE(preference(TpPreferences::kShowBannerOnLaunch));

    // A day with nothing new: no attempt, even when news comes later.
    factory->advance(86401);
    preference(TpPreferences::kShowBannerOnLaunch) = true;
    EXPECT_EQ(showings([] { controller().runKeyWindowPopup(); }), 0);
    EXPECT_TRUE(preference(TpPreferences::kShowBannerOnLaunch));
}

TEST_F(BannerPane, BlockedOrNotAllowedPopupsShowNothing)
{
    enum Block { kNone, kByController, kThroughThePort };
    struct Case { const char* name; bool showBanner; Block block; int shown; };
    const Case cases[] = {
        {"allowed", true, kNone, 1},
        {"blocked after start-up", true, kByController, 0},
        {"blocked through the network port", true, kThroughThePort, 0},
        {"preference off at start", false, kNone, 0},
    };
    TpServiceRegistry& registry = TpServiceRegistry::theOne();
    // Installs the NetworkPort that the third case blocks through.
    registerServicesPanesAdapters(registry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the controller anew for each case, so that a block from an earlier one does not
        // carry over.
        start(c.showBanner);
        // Runs outside showings(), so nothing it did would be counted. The block comes after it
        // and therefore has to work on a controller that is already past its start-up.
        controller().runStartupPopup(&m_mutex);
        if (c.block == kByController)
            controller().blockAutoPopupBanner();
        else if (c.block == kThroughThePort)
            registry.get<NetworkPort>().blockNewsPopup();
        EXPECT_EQ(showings([] { controller().openTutorialsIfNecessary(); }), c.shown);
    }
    // The registry is shared by the whole process, and the fixture's destructor removes only the
    // brush manager's port.
    registry.remove<NetworkPort>();
}

TEST_F(BannerPane, TheCloseButtonReachesTheController)
{
    start(false);
    // An event at a point of the pane (its own space, y up).
    auto at = [](const TpPane& pane, double x, double y, int newButton, int buttons) {
        const Rectangle f = pane.getFrame();
        // The same point in three spaces: the pane's with y up, the pane's with y down, and the
        // screen's. In a pane 742 high, (660, 710) becomes (660, 32) in the second.
        return qoUI::MouseEvent(qoLinear::Point2(x, y), qoLinear::Point2(x, f.height() - y),
                                qoLinear::Point2(f.x() + x, f.y() + y), newButton, buttons, 1, 0);
    };
    EXPECT_EQ(showings([&] { controller().openTutorials(); },
                       [&] {
                           TpBannerPane* pane = controller().bannerPane();
                           // The move comes first because it sets the hover item, which the check
                           // confirms before the press. In a pane of 696 by 742 the button spans
                           // 655 to 681 across and 701 to 727 up, so (660, 710) lies on it.
                           qoUI::MouseEvent move = at(*pane, 660, 710, 0, 0);
                           pane->onMouseEvent(move);
                           // A failed ASSERT returns from this lambda alone: the press is skipped,
                           // and the helper still ends the showing.
                           ASSERT_EQ(pane->hoverItem(), pane->closeButton());
                           qoUI::MouseEvent press = at(*pane, 660, 710, 1, 1);
                           pane->onMouseEvent(press);
                       }),
              1);
    // The press was enough to end the showing, with no release sent; had it done nothing, the
    // helper would have closed the pane and this would be false.
    EXPECT_TRUE(m_stoppedWhileShown);
}
