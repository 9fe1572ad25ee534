// The addresses of the news pane's own pages, as exact strings, and the
// banner analytics' lookup tables.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BrushManagerPort.h"
#include "InternetState.h"
#include "NewsTestSupport.h"
#include "TpAutoUpdate.h"
#include "TpBannerMixpanelTrack.h"
#include "TpBannerURLGenerator.h"
#include "../Update/UpdateTestSupport.h"
#include "qoMacResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The pages' locale comes from the user's language: this program runs as
// an American user, read before anything asks for the language.
const bool kAmerican = (setenv("LANGUAGE", "en_US", 1), true);

// The resource folder set in SetUp, as a file address, with the banner's subfolder behind it; the
// two have to change together.
const std::string kBanner = "file:///opt/app/share/app/Banner/html/";

// Reports a folder chosen by the test as the common icons directory, from which the generator is
// expected to derive the banner path.
class IconsFolder : public BrushManagerPort
{
public:
    explicit IconsFolder(const std::string& folder) : m_folder(folder) {}
    qoString::IString commonIconsDirectory() override { return wideText(m_folder); }

private:
    std::string m_folder;
};

// Points the shared resource manager at a fixed folder, so the expected addresses don't depend on
// where the program is installed.
class BannerURL : public NotificationFixture
{
protected:
    void SetUp() override
    {
        (void)kAmerican;
        NotificationFixture::SetUp();
        m_resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
        ASSERT_TRUE(m_resources);
        m_previousResources = m_resources->getBundle().path;
        m_resources->setResourceFolder(L"/opt/app/share/app");
    }
    void TearDown() override
    {
        // The tests change process-wide singletons, so whatever one of them may have set is undone
        // here, even if that test didn't set it. The base fixture goes last, in the reverse order
        // of SetUp.
        TpServiceRegistry::theOne().remove<BrushManagerPort>();
        m_resources->setResourceFolder(m_previousResources);
        TpNetworkSettings::theOne().m_probeAddress.clear();
        InternetState::shutdown();
        NotificationFixture::TearDown();
    }
    static std::string home(TpBannerURLGenerator::BannerHomePage page, const std::string& news,
                            const std::string& video)
    {
        return utf8Text(TpBannerURLGenerator::instance()->getHomeUrl(page, wideText(news), wideText(video)));
    }
    // Aims the connection probe at a loopback port where nothing listens, so that it fails without
    // needing an outside network.
    static void offline() { TpNetworkSettings::theOne().m_probeAddress = "http://127.0.0.1:" + std::to_string(closedPort()) + "/"; }

    qoMacResourceManager* m_resources = nullptr;
    qoString::IString m_previousResources;
};

} // namespace

TEST_F(BannerURL, HomePages)
{
    // A reference into the preference itself, so the assignments in the loop below change the
    // state that the generator sees.
    int& updateState = *qoUserPreferenceInt::sCreate(L"AutoUpdateState", 0, 1);
    ASSERT_TRUE(TpAutoUpdate::theOne());
    struct Case { const char* name; int page; std::string news, video; bool waiting; std::string url; };
    // The strings also fix the parameter order (locale, page, video, autoupdate, news) and that
    // empty values are left out. Slashes stay readable in the news path but become %2F in a video
    // name. Escaping keeps each value whole: the video "x&news=/etc/passwd#" unescaped would add a
    // second news parameter, and its "#" would turn the real one into part of a fragment.
    const Case cases[] = {
        {"the tutorials", 1, "", "", false, kBanner + "index.html?locale=en-US&page=tutorials"},
        {"the news with a video and a waiting build", 2, "/home/u/BannerNews/12/news.html", "v1", true,
         kBanner + "index.html?locale=en-US&page=news&video=v1&autoupdate=1&news=/home/u/BannerNews/12/news.html"},
        {"a space in the news path", 2, "/home/my u/n.html", "", false,
         kBanner + "index.html?locale=en-US&page=news&news=/home/my%20u/n.html"},
        {"query characters in the news path stay in its value", 2, "/a&b#c?d=e+f/n.html", "", false,
         kBanner + "index.html?locale=en-US&page=news&news=/a%26b%23c%3Fd%3De%2Bf/n.html"},
        {"a video naming another news page stays one value", 2, "/n.html", "x&news=/etc/passwd#", false,
         kBanner + "index.html?locale=en-US&page=news&video=x%26news%3D%2Fetc%2Fpasswd%23&news=/n.html"},
        {"query characters and a space in a video's name", 1, "", "a b?c=d", false,
         kBanner + "index.html?locale=en-US&page=tutorials&video=a%20b%3Fc%3Dd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // State 3 is the one expected to add "&autoupdate=1"; with 0 the parameter is absent.
        updateState = c.waiting ? 3 : 0;
        EXPECT_EQ(home(static_cast<TpBannerURLGenerator::BannerHomePage>(c.page), c.news, c.video), c.url);
    }
    updateState = 0;
    EXPECT_EQ(utf8Text(TpBannerURLGenerator::instance()->getHomePage(TpBannerURLGenerator::kNews)), "news");
    // The flag says whether the parameter comes first in the query, which picks "?" over "&".
    EXPECT_EQ(utf8Text(TpBannerURLGenerator::param(L"video", true)), "?video=");
    EXPECT_EQ(utf8Text(TpBannerURLGenerator::param(L"video", false)), "&video=");
}

// The same calls are made before and after offline(), so the order matters: the first group
// expects no error page, the second expects one appended.
TEST_F(BannerURL, LoadingAndOfflinePages)
{
    qo::Reference<TpBannerURLGenerator> urls = TpBannerURLGenerator::instance();
    EXPECT_EQ(utf8Text(urls->getLoadingUrl()), kBanner + "loading.html?locale=en-US");
    EXPECT_EQ(utf8Text(urls->getOfflineUrl()), kBanner + "loading.html");
    EXPECT_EQ(utf8Text(urls->getDefaultPageLink(L"")), kBanner + "loading.html");
    // The whole address travels as one parameter value, so its colon, slashes and query characters
    // are all escaped.
    EXPECT_EQ(utf8Text(urls->getDefaultPageLink(L"https://x.test/a?b=1")),
              kBanner + "loading.html?&INTERNAL_URL=https%3A%2F%2Fx.test%2Fa%3Fb%3D1");
    offline();
    // The error page is an address with a query of its own, so "fail_internet.html?locale=en-US"
    // has its "?" and "=" escaped to stay one value.
    const std::string error = "?&ERROR_URL=fail_internet.html%3Flocale%3Den-US";
    EXPECT_EQ(utf8Text(urls->getOfflineUrl()), kBanner + "loading.html" + error);
    EXPECT_EQ(utf8Text(urls->getDefaultPageLink(L"")), kBanner + "loading.html" + error);
    EXPECT_EQ(utf8Text(urls->getDefaultPageLink(L"index.html")),
              kBanner + "loading.html?&INTERNAL_URL=index.html" + error);
}

// An icons directory without "BrushPresetTextures" in its path gives an empty banner path, and the
// page addresses shrink to their bare names.
TEST_F(BannerURL, IconsOutsideTheResourcesGiveBarePageNames)
{
    TpServiceRegistry::theOne().install<BrushManagerPort>(std::make_unique<IconsFolder>("/srv/icons"));
    qo::Reference<TpBannerURLGenerator> urls = TpBannerURLGenerator::instance();
    EXPECT_EQ(utf8Text(urls->getBannerPath()), "");
    EXPECT_EQ(home(TpBannerURLGenerator::kTutorials, "", ""), "index.html?locale=en-US&page=tutorials");
    EXPECT_EQ(utf8Text(urls->getLoadingUrl()), "loading.html?locale=en-US");
    EXPECT_EQ(utf8Text(urls->getOfflineUrl()), "loading.html");
    // The last occurrence counts; the folder is written as an address path.
    TpServiceRegistry::theOne().install<BrushManagerPort>(
        std::make_unique<IconsFolder>("/srv/BrushPresetTextures/my app/BrushPresetTextures"));
    EXPECT_EQ(utf8Text(urls->getBannerPath()), "file:///srv/BrushPresetTextures/my%20app/Banner/html/");
}

// Event names are looked up with at(), which throws for a missing key and so fails the test.
TEST(BannerMixpanelTrack, LookupTables)
{
    const TpBannerMixpanelTrack& track = TpBannerMixpanelTrack::theOne();
    const auto& events = track.getEventIdToClickType();
    EXPECT_EQ(events.size(), 12u);
    EXPECT_EQ(events.at("tutorials-video-ruler-french"), qoMixpanel::kClickGuides);
    // The same entry as above, now by number: comparing integers catches a reordered enum, which a
    // comparison by name would let through.
    EXPECT_EQ(int(events.at("tutorials-video-ruler-french")), 26);
    EXPECT_EQ(int(events.at("tutorials-video-brush-puck")), 20);
    EXPECT_EQ(int(events.at("tutorials-video-brush-management")), 31);
    struct Case { const char* page; int title; int click; };
    // Page names match by exact case: "News" gets the same fallback as an empty name, title 1 and
    // click 0, rather than the 3 and 2 of "news".
    const Case cases[] = {{"tutorials", 2, 1}, {"news", 3, 2}, {"", 1, 0}, {"News", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(int(track.titleType(c.page)), c.title);
        EXPECT_EQ(int(track.clickTypeWithPageName(c.page)), c.click);
    }
}
