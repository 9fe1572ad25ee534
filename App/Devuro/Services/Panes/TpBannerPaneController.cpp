/*
 * Shows the news and tutorial pane modally through one shared controller. Opening a page builds
 * its address, stores it in the pane, reports the load and then enters the modal showing;
 * automatic popups reach the same path through popupAttempt, which weighs the flags and timers
 * first. Addresses the view goes to come back through onURLStringChanged, where page commands run
 * against this controller. m_pageAddress joins the two directions: navigation records it, and
 * command handling checks it. Popups start blocked, so unblockAutoPopupBanner, which
 * runStartupPopup calls, must run before one can open.
 */
#include "TpBannerPaneController.h"

#include <algorithm>
#include <cctype>

#include "HfURISyntax.h"
#include "TpApplication.h"
#include "TpAutoUpdate.h"
#include "TpBannerMixpanelTrack.h"
#include "TpBannerPageCommands.h"
#include "TpBannerPane.h"
#include "TpBannerURLGenerator.h"
#include "TpDevuroMenuManager.h"
#include "TpMixpanel.h"
#include "TpPaneMgr.h"
#include "TpPreferences.h"
#include "TpWeb.h"
#include "qoAlertMessage.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoUIFactory.h"
#include "qoUIWebBrowser.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Returns the pointer by reference, so that instance() can fill it and resetInstance() can clear
// it.
TpBannerPaneController*& current()
{
    static TpBannerPaneController* controller = nullptr;
    return controller;
}

// The timers' intervals of the next controller made.
double g_popupSeconds = 86400, g_checkSeconds = 86400;

// A reference into the preference, so assigning through it changes the preference itself.
bool& showBannerOnLaunch()
{
    return *qoUserPreferenceBool::sGet(TpPreferences::kShowBannerOnLaunch);
}

// A null byte pointer becomes an empty string, since building a std::string from null is
// undefined.
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

} // namespace

bool TpBannerPaneController::s_isOldBrowser = false;

TpBannerPaneController* TpBannerPaneController::instance()
{
    if (!current())
        current() = new TpBannerPaneController(g_popupSeconds, g_checkSeconds);
    return current();
}

// Pointers obtained earlier from instance() dangle after this. The intervals are only stored here;
// the next instance() call reads them.
void TpBannerPaneController::resetInstance(double popupSeconds, double checkSeconds)
{
    delete current();
    current() = nullptr;
    g_popupSeconds = popupSeconds;
    g_checkSeconds = checkSeconds;
}

TpBannerPaneController::TpBannerPaneController(double popupSeconds, double checkSeconds)
    : m_popupTimer(popupSeconds), m_checkTimer(checkSeconds)
{
    registerPane();
    m_popupTimer.sigFired.addCallback(new qoRTB::FunctionArgMember<qoUI::Timer*, TpBannerPaneController>(
                                          this, &TpBannerPaneController::onPopupBannerTimeout),
                                      m_signalClient);
    m_checkTimer.sigFired.addCallback(new qoRTB::FunctionArgMember<qoUI::Timer*, TpBannerPaneController>(
                                          this, &TpBannerPaneController::onCheckNewBannerNewsTimeout),
                                      m_signalClient);
    // The popup timer runs only after a popup attempt, while the check timer runs from the start.
    m_popupTimer.stop();
    m_checkTimer.start();
    m_popupAllowed = showBannerOnLaunch();
    s_isOldBrowser = false;
}

TpBannerPaneController::~TpBannerPaneController()
{
    m_popupTimer.stop();
    m_checkTimer.stop();
}

void TpBannerPaneController::registerPane()
{
    // The creator asks for instance() when it runs instead of capturing a controller, so a pane
    // made after resetInstance() gets the new one.
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kBannerPane, [] {
        qo::Reference<TpBannerPane> pane(new TpBannerPane);
        pane->setController(instance());
        return qo::Reference<TpPane>(pane);
    });
}

// A news object that already exists keeps its own mutex setting, so the change is passed on;
// otherwise newsInfo() uses m_mutex when it makes the object.
void TpBannerPaneController::setMutex(qoThread::Mutex* mutex)
{
    m_mutex = mutex;
    if (m_newsInfo)
        m_newsInfo->setMutex(mutex);
}

TpBannerNewsInfo* TpBannerPaneController::newsInfo()
{
    if (!m_newsInfo) {
        // Until set, the application's mutex, so that a store of the
        // preferences and an unpack never interleave.
        if (!m_mutex)
            if (TpApplication* application = TpApplication::theOne())
                m_mutex = &application->mutex();
        m_newsInfo = new TpBannerNewsInfo(m_mutex);
    }
    return m_newsInfo.get();
}

void TpBannerPaneController::checkNewBannerNews()
{
    newsInfo()->checkNew();
}

bool TpBannerPaneController::doesHaveValidBannerNews()
{
    return newsInfo()->isValid();
}

qoString::IString TpBannerPaneController::localBannerNewsPath()
{
    // Remembers which item was handed out, for resetNews(). Without valid news the id stays -1 and
    // the path is empty.
    m_shownNewsId = -1;
    if (!newsInfo()->isValid())
        return qoString::IString();
    m_shownNewsId = newsInfo()->getID();
    return newsInfo()->getLink();
}

void TpBannerPaneController::resetNews()
{
    // Passes the id recorded by the last localBannerNewsPath() call, not the id of whatever news
    // is stored by now.
    newsInfo()->reset(m_shownNewsId);
}

// The page "news" gives 0 once the news is no longer valid, so the same name can map to different
// types over time.
int TpBannerPaneController::toPageType(const std::string& page)
{
    if (page == "tutorials")
        return TpBannerURLGenerator::kTutorials;
    if (page == "news" && newsInfo()->isValid())
        return TpBannerURLGenerator::kNews;
    return 0;
}

// The page name is set even if there is no pane, in which case the result is 0 and nothing is
// shown.
int TpBannerPaneController::openHome(const std::string& page, int type, int title)
{
    m_currentPage = page;
    m_currentSubpage.clear();
    TpBannerPane* banner = bannerPane();
    if (!banner)
        return 0;
    const qoString::IString url = TpBannerURLGenerator::instance()->getHomeUrl(
        static_cast<TpBannerURLGenerator::BannerHomePage>(type), localBannerNewsPath(), qoString::IString());
    // Only stored here; the pane loads it when shown. The page address is recorded along with it,
    // so that commands from this first page are judged by the right address.
    banner->setURLString(url);
    m_pageAddress = utf8(url);
    // Reported before showModal(), whose result is this method's own result.
    if (TpMixpanel* analytics = TpMixpanel::makeMeTheOne())
        analytics->bannerLoadEvent(static_cast<qoMixpanel::BannerTitleType>(title), qoMixpanel::kSubtitleNone,
                                   qoString::IString());
    return showModal();
}

int TpBannerPaneController::openNews()
{
    if (!doesHaveValidBannerNews())
        return 0;
    return openHome("news", TpBannerURLGenerator::kNews, qoMixpanel::kTitleNews);
}

int TpBannerPaneController::openTutorials()
{
    return openHome("tutorials", TpBannerURLGenerator::kTutorials, qoMixpanel::kTitleQuickTour);
}

// Gives 0 without side effects while popups are blocked, the pane is visible or the permission is
// used up. Otherwise the attempt spends the permission, even if openNews() then finds no valid
// news and returns 0.
int TpBannerPaneController::popupAttempt(bool news)
{
    if (m_popupBlocked || isVisible() || !m_popupAllowed)
        return 0;
    // The check timer only raises a flag; the news check it asks for happens here, just before the
    // news is needed, and its interval then starts afresh.
    if (m_checkDue) {
        checkNewBannerNews();
        m_checkDue = false;
        m_checkTimer.stop();
        m_checkTimer.start();
    }
    // Cleared before opening, so that a further attempt made while the pane is showing is turned
    // away.
    m_popupAllowed = false;
    const int code = news ? openNews() : openTutorials();
    showBannerOnLaunch() = false;
    // The interval counts from the end of the opening call, not from its start.
    m_popupTimer.stop();
    m_popupTimer.start();
    return code;
}

int TpBannerPaneController::openNewsfeedIfNecessary()
{
    return popupAttempt(true);
}

int TpBannerPaneController::openTutorialsIfNecessary()
{
    return popupAttempt(false);
}

// Start-up and the key window each call in, and whichever comes first only sets the enabled flag.
// For example, start-up finds it false, sets it and returns; the key window then finds it true and
// tries the newsfeed.
void TpBannerPaneController::runStartupPopup(qoThread::Mutex* mutex)
{
    // Set before the news check, so that the check already runs under this mutex.
    setMutex(mutex);
    checkNewBannerNews();
    unblockAutoPopupBanner();
    if (!enablePopupBanner()) {
        setEnablePopupBanner(true);
        return;
    }
    bool& quickTour = *qoUserPreferenceBool::sGet(TpPreferences::kShowQuickTourOnLaunch);
    if (quickTour) {
        // Cleared before the attempt, so the tour is tried once here and later start-ups go to the
        // newsfeed, whatever the attempt returns.
        quickTour = false;
        openTutorialsIfNecessary();
    } else {
        openNewsfeedIfNecessary();
    }
}

// Tries the newsfeed only; the quick tour belongs to start-up. Until popups are unblocked,
// popupAttempt() turns this call away even with the flag set.
void TpBannerPaneController::runKeyWindowPopup()
{
    if (!enablePopupBanner()) {
        setEnablePopupBanner(true);
        return;
    }
    openNewsfeedIfNecessary();
}

void TpBannerPaneController::onPopupBannerTimeout(qoUI::Timer*)
{
    // One shot: popupAttempt() starts the timer again. The permission is read afresh from the
    // preference, which popupAttempt() set to false, so a popup is allowed again only if the
    // preference has been turned on since.
    m_popupTimer.stop();
    m_popupAllowed = showBannerOnLaunch();
}

void TpBannerPaneController::onCheckNewBannerNewsTimeout(qoUI::Timer*)
{
    m_checkDue = true;
}

int TpBannerPaneController::showModal()
{
    // The flag stays set for the whole base call, so a call arriving from within it gets 1 and
    // does not start a second showing.
    if (m_inShowModal)
        return 1;
    m_inShowModal = true;
    TpBannerPane* banner = bannerPane();
    // A pane whose window exists already is laid out again before it is shown.
    if (banner && banner->isRealized())
        banner->updateLayout();
    const int code = TpPaneController::showModal();
    m_inShowModal = false;
    return code;
}

int TpBannerPaneController::showBannerModal()
{
    return showModal();
}

void TpBannerPaneController::onClose()
{
    stopModal(0);
}

void TpBannerPaneController::stopBannerModalWithCancel()
{
    stopModal(0);
}

void TpBannerPaneController::onAbort()
{
    abortModal();
}

void TpBannerPaneController::hide()
{
    TpPaneController::hide();
}

// Null when the slot holds no pane or one of another type, so callers test the result.
TpBannerPane* TpBannerPaneController::bannerPane()
{
    return dynamic_cast<TpBannerPane*>(TpPaneMgr::instance().bannerPane());
}

TpPane* TpBannerPaneController::pane()
{
    return bannerPane();
}

// Only reports the click; it does not end the modal showing.
void TpBannerPaneController::onCloseButtonClicked()
{
    if (TpMixpanel* analytics = TpMixpanel::makeMeTheOne())
        analytics->bannerClickEvent(TpBannerMixpanelTrack::theOne().titleType(m_currentPage),
                                    qoMixpanel::kSubtitleNone, qoMixpanel::kClickClose, qoString::IString(),
                                    qoString::IString());
}

bool TpBannerPaneController::isBannerVisible()
{
    return isVisible();
}

void TpBannerPaneController::raiseWindow()
{
    TpBannerPane* banner = bannerPane();
    if (banner && banner->isRealized())
        banner->raiseWindow();
}

void TpBannerPaneController::setCloseButtonVisible(bool visible)
{
    if (TpBannerPane* banner = bannerPane())
        banner->setCloseButtonVisible(visible);
}

void TpBannerPaneController::navigate(const qoString::IString& url, bool now)
{
    TpBannerPane* banner = bannerPane();
    if (!banner)
        return;
    // The empty page loads at once and the target follows, at the next turn of the run loop when
    // now is false.
    banner->navigateWebBrowser(qoString::IString(L"about:blank"), true);
    banner->navigateWebBrowser(url, now);
    // Recorded after both calls, so the target's address replaces the empty page's if the view
    // reported that one meanwhile.
    m_pageAddress = utf8(url);
}

// Skips the empty page and always defers the load, so of several calls in one turn only the last
// loads.
void TpBannerPaneController::simpleNavigate(const qoString::IString& url)
{
    if (TpBannerPane* banner = bannerPane()) {
        banner->navigateWebBrowser(url, false);
        m_pageAddress = utf8(url);
    }
}

void TpBannerPaneController::navigateHome(const std::string& page, const qoString::IString& newsPath,
                                          const qoString::IString& video)
{
    // Stored first, so that a later back() returns to this page.
    setCurrentPage(page);
    navigate(TpBannerURLGenerator::instance()->getHomeUrl(
                 static_cast<TpBannerURLGenerator::BannerHomePage>(toPageType(page)), newsPath, video),
             false);
}

void TpBannerPaneController::simpleNavigateLoading()
{
    simpleNavigate(TpBannerURLGenerator::instance()->getLoadingUrl());
}

void TpBannerPaneController::navigateLoading()
{
    navigate(TpBannerURLGenerator::instance()->getLoadingUrl(), false);
}

void TpBannerPaneController::navigateOffline()
{
    simpleNavigate(TpBannerURLGenerator::instance()->getOfflineUrl());
}

void TpBannerPaneController::back()
{
    // Other page names have no home address to return to, so the call does nothing.
    if (m_currentPage != "tutorials" && m_currentPage != "news")
        return;
    navigate(TpBannerURLGenerator::instance()->getHomeUrl(
                 static_cast<TpBannerURLGenerator::BannerHomePage>(toPageType(m_currentPage)),
                 localBannerNewsPath(), qoString::IString()),
             false);
}

qoString::IString TpBannerPaneController::getCurrentURLString()
{
    TpBannerPane* banner = bannerPane();
    return banner ? banner->urlString() : qoString::IString();
}

qoString::IString TpBannerPaneController::getParamVideo()
{
    return TpBannerURLGenerator::PARAM_ACTIVE_QUICK_TOUR_VIDEO;
}

void TpBannerPaneController::openExternalUrl(const qoString::IString& url)
{
    // The opener refuses everything but http and https.
    if (TpWeb* web = TpWeb::makeMeTheOne())
        web->openBrowserAtURL(url);
}

void TpBannerPaneController::showMessageDialog(const qoString::IString& text)
{
    qoAlertMessage::showMessageDialog(text, qoString::IString(), qoAlertMessage::kInformation,
                                      qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

void TpBannerPaneController::checkAppUpdate()
{
    qoAlertMessage::showMessageDialog(localized(L"Update Needed"),
                                      localized(L"You need a newer version of Inkmoor to complete this task."),
                                      qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK,
                                      qoString::IString());
    if (TpApplication* application = TpApplication::theOne())
        if (TpDevuroMenuManager* menus = application->menuManager())
            menus->onHelpCheckForUpdates();
}

bool TpBannerPaneController::isSchemeDefined(const std::string& url)
{
    return url.find("pelta-native://") != std::string::npos || url.find("inkmoor://") != std::string::npos;
}

// True for a file address whose path lies below the shipped folder. With a base path of
// /app/pages/, the path /app/pages/a.html passes, while /app/pages/ itself fails for not being
// longer than the base.
bool TpBannerPaneController::isShippedPage(const std::string& url)
{
    const std::string folder = utf8(TpBannerURLGenerator::instance()->getBannerPath());
    if (folder.empty())
        return false;
    const hef::HfURISyntax address{qoString::CString(url.c_str())};
    const hef::HfURISyntax base{qoString::CString(folder.c_str())};
    const std::string path = address.getPath().asChar() ? address.getPath().asChar() : "";
    const std::string basePath = base.getPath().asChar() ? base.getPath().asChar() : "";
    if (lower(address.getScheme().asChar() ? address.getScheme().asChar() : "") != "file" || basePath.empty())
        return false;
    // No step out of the folder.
    if (path.find("/../") != std::string::npos || path.find("/./") != std::string::npos)
        return false;
    return path.size() > basePath.size() && path.compare(0, basePath.size(), basePath) == 0;
}

void TpBannerPaneController::onURLStringChanged(const std::string& url)
{
    // Commands only from the shipped pages; a downloaded news page or a
    // remote page may not drive the pane.
    if (TpBannerPageCommands::isCommand(url)) {
        if (isShippedPage(m_pageAddress))
            TpBannerPageCommands::run(url, *this);
        // Leaves m_pageAddress alone: a command is not a page, and the next command must still be
        // judged by the page that issued it.
        return;
    }
    m_pageAddress = url;
    if (!isShippedPage(url))
        return;
    const hef::HfURISyntax address{qoString::CString(url.c_str())};
    // Lower case makes the match ignore case: /AutoUpdate.html becomes /autoupdate.html and is
    // found.
    const std::string path = lower(address.getPath().asChar() ? address.getPath().asChar() : "");
    if (path.find("/autoupdate") == std::string::npos)
        return;
    if (isVisible())
        onClose();
    // After the modal loop has ended, not inside the view's callback.
    auto install = [] {
        if (TpAutoUpdate* updates = TpAutoUpdate::theOne())
            updates->startInstall();
    };
    // Without a factory there is no queue to post to, so the install starts directly.
    if (qoUI::Factory* factory = qoUI::Factory::getInstance())
        factory->postToGuiThread(install);
    else
        install();
}
