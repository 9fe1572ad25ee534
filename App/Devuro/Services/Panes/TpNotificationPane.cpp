/*
 * Builds the notification pane from nested layouts and shows the controller's local page in a web
 * view. onInit() makes the shadow border first, then fills its middle with the title strip and the
 * browser area, and last sets the window's frame. The page is loaded later, when the pane is
 * shown, and again when the scale factor changes. Mouse handlers switch item states, and the title
 * strip serves as the grip for moving.
 */
#include "TpNotificationPane.h"

#include "TpNotificationPaneController.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneUtil.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowRootLayout.h"
#include "qoUIWindowStyle.h"

namespace {

// A rep showing one image in all four states.
TpPaneGenericItemRep* imageRep(const char* name, const wchar_t* image)
{
    // Makes a new rep on each call; callers hand it to a layout's setItemRep().
    TpPaneGenericItemRep* rep = new TpPaneGenericItemRep(name);
    rep->setImages(image, image, image, image);
    return rep;
}

} // namespace

TpNotificationPane::TpNotificationPane() = default;

TpNotificationPane::~TpNotificationPane() = default;

void TpNotificationPane::onInit()
{
    TpPane::onInit();
    // Only the border images and the page are drawn.
    setBackgroundColor(qo::Reference<qoUI::Color>());
    // Must come before initItems(), which inserts into the m_background layout made here.
    initShadowLayout();
    initItems();
    rootLayout()->calcAndUpdateLayoutRect();
    qoUI::Rectangle frame;
    if (getDefaultFrame(frame))
        setFrame(frame);
    wndStyle()->setCornerRadii(0, 0, 0, 0);
}

// The pieces must add up to the pane's size: 14 + 608 + 14 = 636 across and 14 + 628 + 14 = 656
// up. Vertical positions count from the bottom, so the top shadow sits at 14 + 628 = 642.
void TpNotificationPane::initShadowLayout()
{
    m_myRoot = new qoUI::WindowLayout("MyRoot", qoUI::WindowLayout::kHorizontal);
    m_myRoot->setSize(kWidth, kHeight)->setPos(0, 0);
    rootLayout()->setSize(kWidth, kHeight);
    rootLayout()->addItem(m_myRoot.get());

    m_leftShadow = new qoUI::WindowLayout("LeftShadow", qoUI::WindowLayout::kHorizontal);
    m_leftShadow->setSize(14, kHeight)->setPos(0, 0);
    m_leftShadow->setItemRep(imageRep("LeftShadowRep", L"notification_border_left.png"));
    m_middleRootArea = new qoUI::WindowLayout("MiddleRootArea", qoUI::WindowLayout::kVertical);
    m_middleRootArea->setSize(608, kHeight)->setPos(14, 0);
    m_rightShadow = new qoUI::WindowLayout("RightShadow", qoUI::WindowLayout::kHorizontal);
    m_rightShadow->setSize(14, kHeight)->setPos(622, 0);
    m_rightShadow->setItemRep(imageRep("RightShadowRep", L"notification_border_right.png"));
    m_myRoot->addItem(m_leftShadow.get());
    m_myRoot->addItem(m_middleRootArea.get());
    m_myRoot->addItem(m_rightShadow.get());

    m_topShadow = new qoUI::WindowLayout("TopShadow", qoUI::WindowLayout::kHorizontal);
    m_topShadow->setSize(608, 14)->setPos(0, 642);
    m_topShadow->setItemRep(imageRep("TopShadowRep", L"notification_border_top.png"));
    m_background = new qoUI::WindowLayout("Background", qoUI::WindowLayout::kVertical);
    m_background->setSize(608, 628)->setPos(0, 14);
    m_bottomShadow = new qoUI::WindowLayout("BottomShadow", qoUI::WindowLayout::kHorizontal);
    m_bottomShadow->setSize(608, 14)->setPos(0, 0);
    m_bottomShadow->setItemRep(imageRep("BottomShadowRep", L"notification_border_bottom.png"));
    m_middleRootArea->insertItemFront(m_topShadow.get());
    m_middleRootArea->insertItemFront(m_background.get());
    m_middleRootArea->insertItemFront(m_bottomShadow.get());
}

void TpNotificationPane::initItems()
{
    m_titleBar = new qoUI::WindowLayout("NotificationPane.Title", qoUI::WindowLayout::kHorizontal);
    // The strip's 20 and the browser area's 608 fill the background's 628, which puts the strip at
    // 608.
    m_titleBar->setSize(608, 20)->setPos(0, 608);
    // Lets the strip take mouse hits, which it needs to act as the move grip.
    m_titleBar->setHitable(true);
    TpPaneGenericItemRep* titleRep = imageRep("TitleRep", L"gallery_title_bg.png");
    titleRep->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
    m_titleBar->setItemRep(titleRep);
    closeButton()->setPos(7, 3);
    m_titleBar->addItem(closeButton());
    m_browserContainer = new qoUI::WindowLayout("WebBrowserContainer", qoUI::WindowLayout::kHorizontal);
    m_browserContainer->setSize(608, 608)->setPos(0, 0);
    m_background->insertItemFront(m_titleBar.get());
    m_background->insertItemFront(m_browserContainer.get());

    // Positions are calculated before itemRegion() reads the container's place; if no region is
    // found, the web view keeps its initial frame.
    rootLayout()->calcAndUpdateLayoutRect();
    m_webBrowser = new qoUI::WebBrowser("WebBrowser", this);
    qoUI::Rectangle region;
    if (TpPaneUtil::itemRegion(this, m_browserContainer.get(), region))
        m_webBrowser->setFrame(region);
}

// Centres the pane on the work screen: on one of 1920 x 1080 at the origin, x is (1920 - 636) / 2
// = 642 and y is (1080 - 656) / 2 = 212. Without a main window or screen frame the result is
// false, and onInit() sets no frame.
bool TpNotificationPane::getDefaultFrame(qoUI::Rectangle& out) const
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    qoUI::Rectangle screen;
    if (!main || !main->getWorkScreenFrame(screen))
        return false;
    out = qoUI::Rectangle(screen.x() + (screen.width() - kWidth) / 2, screen.y() + (screen.height() - kHeight) / 2,
                          kWidth, kHeight);
    return true;
}

void TpNotificationPane::loadLocalPage()
{
    // The web view exists only after initItems(), so an earlier call does nothing.
    if (!m_webBrowser)
        return;
    TpNotificationPaneController* owner = dynamic_cast<TpNotificationPaneController*>(controller());
    // Without a controller of the expected type the path is empty.
    qoString::IString path = owner ? owner->localHtmlPath() : qoString::IString();
    m_webBrowser->navigateLocal(path);
}

void TpNotificationPane::afterShown()
{
    TpPane::afterShown();
    loadLocalPage();
}

void TpNotificationPane::onScaleFactorChanged()
{
    loadLocalPage();
    TpPane::onScaleFactorChanged();
}

bool TpNotificationPane::isMoveGrip(qoUI::WindowLayoutItem* item)
{
    // Compares the item itself, so a press on the close button inside the strip does not count as
    // a grip.
    return item && item == m_titleBar.get();
}

bool TpNotificationPane::handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    TpPane::handleHitOverOnItem(event, item);
    // No highlight while a button is held, so dragging across items leaves their state alone.
    if (item && !event.isButtonDown() && item->isHitable() && item->itemRep()) {
        item->itemRep()->setState(qoUI::WindowLayoutItemRep::kOver);
        updateItem(item, false, false);
    }
    return true;
}

bool TpNotificationPane::handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item)
{
    TpPane::handleHitLeaveItem(event, item);
    // Skips items already in the normal state, which saves a needless redraw.
    if (item && item->itemRep() && item->itemRep()->state() != qoUI::WindowLayoutItemRep::kNormal) {
        item->itemRep()->setState(qoUI::WindowLayoutItemRep::kNormal);
        updateItem(item, false, false);
    }
    return true;
}

bool TpNotificationPane::handleLayoutUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayout* layout)
{
    doItemUpdate(ctx, layout);
    return true;
}
