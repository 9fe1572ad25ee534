#pragma once

#include <string>

#include "TpBannerNewsInfo.h"
#include "TpIBannerClient.h"
#include "TpPaneController.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUITimer.h"

class TpBannerPane;

namespace qoThread {
class Mutex;
}

// The news and tutorial pane's controller: picks the page, builds its
// address, shows the pane modally, pops it up by itself at most once a day
// and only after new news, refreshes the news once a day, and runs the
// shipped pages' commands.  Main thread only.
class TpBannerPaneController : public TpPaneController, public TpIBannerClient
{
public:
    // Made on first use; lives to the process end.
    static TpBannerPaneController* instance();
    // The pane manager's creator of the news pane's slot.
    static void registerPane();

    void setMutex(qoThread::Mutex* mutex);
    void checkNewBannerNews();
    bool doesHaveValidBannerNews();
    TpBannerNewsInfo* newsInfo();

    // The modal result; 0 without valid news for openNews.
    int openNews();
    int openTutorials();
    // The automatic popup: at most once a day, and only while allowed.
    int openNewsfeedIfNecessary();
    int openTutorialsIfNecessary();
    void blockAutoPopupBanner() { m_popupBlocked = true; }
    void unblockAutoPopupBanner() { m_popupBlocked = false; }
    bool enablePopupBanner() const { return m_popupEnabled; }
    void setEnablePopupBanner(bool enabled) { m_popupEnabled = enabled; }
    // Start-up's side of arming the popup, after the update manager's step.
    void runStartupPopup(qoThread::Mutex* mutex);
    // The key-window side.
    void runKeyWindowPopup();

    // A nested showing answers 1 at once.
    int showModal() override;
    void onClose() override;
    void onAbort() override;
    void hide() override;
    TpBannerPane* bannerPane();
    TpPane* pane() override;
    void onCloseButtonClicked();
    void back();

    void onURLStringChanged(const std::string& url);
    static bool isSchemeDefined(const std::string& url);
    void onPopupBannerTimeout(qoUI::Timer* timer);
    void onCheckNewBannerNewsTimeout(qoUI::Timer* timer);

    void navigate(const qoString::IString& url, bool now) override;
    void simpleNavigate(const qoString::IString& url) override;
    void navigateHome(const std::string& page, const qoString::IString& newsPath,
                      const qoString::IString& video) override;
    void simpleNavigateLoading() override;
    void navigateLoading() override;
    void navigateOffline() override;
    qoString::IString getParamVideo() override;
    void openExternalUrl(const qoString::IString& url) override;
    bool isBannerVisible() override;
    void setCloseButtonVisible(bool visible) override;
    void raiseWindow() override;
    void stopBannerModalWithCancel() override;
    void showMessageDialog(const qoString::IString& text) override;
    int showBannerModal() override;
    bool isIE8() override { return s_isOldBrowser; }
    qoString::IString getCurrentURLString() override;
    qoString::IString localBannerNewsPath() override;
    void resetNews() override;
    void setCurrentPage(const std::string& page) override { m_currentPage = page; }
    void setCurrentSubpage(const std::string& subpage) override { m_currentSubpage = subpage; }
    std::string getCurrentPage() override { return m_currentPage; }
    std::string getCurrentSubpage() override { return m_currentSubpage; }
    void checkAppUpdate() override;

    // Tests: deletes the controller; the next instance() is made as at
    // start-up, with timers of the given intervals.
    static void resetInstance(double popupSeconds = kDay, double checkSeconds = kDay);

private:
    static constexpr double kDay = 86400;

    TpBannerPaneController(double popupSeconds, double checkSeconds);
    ~TpBannerPaneController() override;

    // 1 tutorials, 2 news (when valid), 0 none.
    int toPageType(const std::string& page);
    int openHome(const std::string& page, int type, int title);
    int popupAttempt(bool news);
    // Whether the address is a file of the shipped page set.
    static bool isShippedPage(const std::string& url);

    qoRTB::SignalClient m_signalClient;
    qoThread::Mutex* m_mutex = nullptr;
    qo::Reference<TpBannerNewsInfo> m_newsInfo;
    qoUI::Timer m_popupTimer;
    qoUI::Timer m_checkTimer;
    bool m_popupEnabled = false;
    bool m_popupAllowed = false;
    bool m_checkDue = false;
    bool m_popupBlocked = true;
    int m_shownNewsId = -1;
    bool m_inShowModal = false;
    std::string m_currentPage, m_currentSubpage;
    // The last page address loaded in the view, which may issue commands
    // only when it is one of the shipped pages.
    std::string m_pageAddress;
    static bool s_isOldBrowser;
};
