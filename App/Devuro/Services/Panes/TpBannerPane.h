#pragma once

#include <string>

#include "TpPane.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUITimer.h"
#include "qoUIWebBrowser.h"
#include "qoUIWebBrowserHostBase.h"
#include "qoUIWindowLayout.h"

class TpBannerPaneController;

// The news and tutorial pane: a rounded, nine-slice backdrop with a large
// close button and a web view over its content area.  It keeps the address
// it should show and loads it when shown, when its window is made and when
// the density changes; hiding leaves the view on an empty page.  Addresses
// the view goes to, and the close button, go to its controller.
class TpBannerPane : public qoUI::WebBrowserHostBase, public TpPane
{
public:
    // Set by getDefaultFrame from the work screen's height.
    static int s_paneWidth, s_paneHeight, s_contentWidth, s_contentHeight, s_browserWidth, s_browserHeight;

    TpBannerPane();
    ~TpBannerPane() override;

    void onInit() override;
    bool getDefaultFrame(qoUI::Rectangle& out) const override;
    void updateLayout();

    // Stores the address without loading it.
    void setURLString(const qoString::IString& url) { m_urlString = url; }
    const qoString::IString& urlString() const { return m_urlString; }
    // Stores url; loads it now, or at the next turn of the run loop, so that
    // only the last of several calls in one turn loads.
    void navigateWebBrowser(const qoString::IString& url, bool now);
    void onUpdateWebBrowser(qoUI::Timer* timer);

    void afterShown() override;
    void onWindowCreated(qoUI::Window* window) override;
    void beforeHide() override;
    void onScaleFactorChanged() override;
    void setCloseButtonVisible(bool visible);

    bool isSchemeDefined(const std::string& url) const override;
    void onURLStringChanged(const qoString::CString& url);
    TpBannerPaneController* controller() const;

    bool handleMouseEvent(qoUI::MouseEvent& event) override;
    bool handleMove(qoUI::MouseEvent& event) override;
    bool handlePressCloseButton(qoUI::MouseEvent& event) override;
    bool handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item) override;
    bool handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item) override;

    qoUI::WebBrowser* webBrowser() const { return m_webBrowser.get(); }

private:
    void load(const qoString::IString& url);

    qo::Reference<qoUI::WindowLayout> m_background, m_content;
    qo::Reference<qoUI::WindowLayoutItem> m_browserItem;
    qo::Reference<qoUI::WebBrowser> m_webBrowser;
    qoString::IString m_urlString;
    qoUI::Timer m_updateTimer{0};
    qoRTB::SignalClient m_signalClient;
};
