#pragma once

#include "TpPane.h"
#include "qoReference.h"
#include "qoUIWebBrowser.h"
#include "qoUIWindowLayout.h"

// The notification pane: a modal pane of fixed size, 636 x 656, centred on
// the work screen, with a drawn shadow border, a title strip that carries
// the close button and moves the pane, and a web view over the rest that
// shows the stored notification's local page.
class TpNotificationPane : public TpPane
{
public:
    static const int kWidth = 636;
    static const int kHeight = 656;

    TpNotificationPane();
    ~TpNotificationPane() override;

    void onInit() override;
    bool getDefaultFrame(qoUI::Rectangle& out) const override;
    void afterShown() override;
    void onScaleFactorChanged() override;
    bool isMoveGrip(qoUI::WindowLayoutItem* item) override;
    bool handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item) override;
    bool handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item) override;
    bool handleLayoutUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayout* layout) override;

    qoUI::WebBrowser* webBrowser() const { return m_webBrowser.get(); }

private:
    void initShadowLayout();
    void initItems();
    // The controller's local page in the web view (an empty page for none).
    void loadLocalPage();

    qo::Reference<qoUI::WindowLayout> m_myRoot, m_leftShadow, m_rightShadow, m_middleRootArea, m_topShadow,
        m_bottomShadow, m_background, m_titleBar, m_browserContainer;
    qo::Reference<qoUI::WebBrowser> m_webBrowser;
};
