/*
 * Shows a web page in a floating pane with a nine-slice backdrop and a close button. onInit builds
 * the items once, and updateLayout then sizes them from the work screen and lays the browser over
 * its placeholder item. The wanted address is kept in m_urlString apart from what the browser
 * shows, so the page can be loaded again after a hide, a new window or a scale change. Loads run
 * at once or through a timer that stops itself on its first tick. Address changes and close clicks
 * go to the controller.
 */
#include "TpBannerPane.h"

#include "TpBannerPaneController.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneNineSliceRep.h"
#include "TpPaneUtil.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowLayoutUtil.h"
#include "qoUIWindowRootLayout.h"

namespace {

// The close button's corner, from the pane's far corner.
const int kCloseInset = 41;
// At 696 by 742 the button starts at 655, 701 and ends at 681, 727, which leaves 15 on both far
// sides.
const int kCloseSide = 26;
// Below this work-screen height the pane takes the screen's height.
const int kTallHeight = 742;

} // namespace

// Shared by all panes of this class. They start with the tall-screen sizes and are rewritten by
// getDefaultFrame, so updateLayout still has usable numbers when no screen can be read.
int TpBannerPane::s_paneWidth = 696;
int TpBannerPane::s_paneHeight = kTallHeight;
int TpBannerPane::s_contentWidth = 640;
int TpBannerPane::s_contentHeight = 667;
int TpBannerPane::s_browserWidth = 640;
int TpBannerPane::s_browserHeight = 667;

TpBannerPane::TpBannerPane()
{
    m_updateTimer.sigFired.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Timer*, TpBannerPane>(this, &TpBannerPane::onUpdateWebBrowser),
        m_signalClient);
}

// The timer's callback holds a plain pointer to this pane, so no tick may be left pending.
TpBannerPane::~TpBannerPane()
{
    m_updateTimer.stop();
}

// Builds from the back forward: backdrop, close button, content, browser. updateLayout comes last
// because it uses all of them. m_background doubles as the mark that the build has been done.
void TpBannerPane::onInit()
{
    // A window made again keeps its items.
    if (m_background) {
        updateLayout();
        return;
    }
    // The pane never docks; it floats over the main window.
    if (dockStyle())
        dockStyle()->clearDock();
    if (qoUI::Factory* factory = qoUI::Factory::getInstance())
        setParent(factory->fakeMainWindow());

    m_background = new qoUI::WindowLayout("banner.background.layout", qoUI::WindowLayout::kVertical);
    m_background->setHitable(false);
    const unsigned int slices[2] = {60, 60};
    TpPaneNineSliceRep* backgroundRep =
        new TpPaneNineSliceRep("banner_background_rep", L"banner_background.png", L"banner_background.png",
                               L"banner_background.png", L"banner_background.png");
    backgroundRep->setSliceParam(slices, slices);
    m_background->setItemRep(backgroundRep);
    rootLayout()->insertItemFront(m_background.get());

    qo::Reference<qoUI::WindowLayoutItem> close(new qoUI::WindowLayoutItem("banner.close.botton"));
    close->setSize(kCloseSide, kCloseSide);
    close->setHitable(true);
    close->setTip(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(L"Close")));
    close->setItemRep(new TpPaneGenericItemRep("banner_close_rep", L"banner_close_default.png",
                                               L"banner_close_hover.png", L"banner_close_onclick.png",
                                               L"banner_close_default.png"));
    setCloseButton(close.get());
    // On the backdrop, which spans the root, so that it does not widen it.
    m_background->addItem(close.get());

    m_content = new qoUI::WindowLayout("banner.content.layout", qoUI::WindowLayout::kVertical);
    m_content->setMargin(28, 28, 28, 31);
    m_background->insertItemFront(m_content.get());
    m_browserItem = new qoUI::WindowLayoutItem("banner.browser.layout");
    m_content->addItem(m_browserItem.get());

    // The browser is a child of the pane and not a layout item; m_browserItem holds its place, and
    // updateLayout copies that item's region to it.
    m_webBrowser = new qoUI::WebBrowser("WebBrowser", this);
    m_webBrowser->setHost(this);
    m_webBrowser->urlChanged.addCallback(
        new qoRTB::FunctionArgMember<const qoString::CString&, TpBannerPane>(this, &TpBannerPane::onURLStringChanged),
        m_signalClient);
    updateLayout();
}

// Centres the pane on the work screen and, though const, also sets the shared sizes. On a screen
// 1920 wide the pane starts 612 from the left edge, (1920 - 696) / 2. On false, both out and the
// sizes are untouched.
bool TpBannerPane::getDefaultFrame(qoUI::Rectangle& out) const
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    qoUI::Rectangle screen;
    if (!main || !main->getWorkScreenFrame(screen))
        return false;
    const int height = static_cast<int>(screen.height());
    if (height >= kTallHeight) {
        s_paneWidth = 696;
        s_paneHeight = kTallHeight;
        s_contentWidth = s_browserWidth = 640;
        s_contentHeight = s_browserHeight = 667;
    } else {
        s_paneWidth = 716;
        s_paneHeight = height;
        s_contentWidth = s_browserWidth = 660;
        // Keeps the 75 units that the tall layout has between pane and content, 742 - 667; a
        // screen 700 high gives content of 625.
        s_contentHeight = s_browserHeight = height - 75;
    }
    out = qoUI::Rectangle(screen.x() + (screen.width() - s_paneWidth) / 2,
                          screen.y() + (screen.height() - s_paneHeight) / 2, s_paneWidth, s_paneHeight);
    return true;
}

// Can be called again at any time after onInit, and before it does nothing. Sizes flow downward:
// frame to root, root to backdrop and close button, then content and browser item, and last the
// browser itself.
void TpBannerPane::updateLayout()
{
    if (!m_background)
        return;
    qoUI::Rectangle frame;
    if (getDefaultFrame(frame)) {
        setFrame(frame);
        rootLayout()->setSize(frame.width(), frame.height());
    }
    // Read back from the root, so that the backdrop still fits it when no default frame was
    // available and the earlier size remains.
    double width = 0, height = 0;
    rootLayout()->getSize(width, height);
    m_background->setSize(width, height)->setPos(0, 0);
    closeButton()->setPos(width - kCloseInset, height - kCloseInset);
    m_content->setSize(s_contentWidth, s_contentHeight)->setPosUninited();
    m_browserItem->setSize(s_browserWidth, s_browserHeight)->setPos(0, 0);
    rootLayout()->calcAndUpdateLayoutRect();
    // The layout pass does not enter a layout placed by hand, as the
    // backdrop is: its content goes onto its margins here.
    m_background->calcAndUpdateLayoutItemPosition();
    updateItem(m_content.get(), false, false);
    // Has to follow the layout passes above, as the region is taken from the item's final
    // position.
    qoUI::Rectangle region;
    if (m_webBrowser && TpPaneUtil::itemRegion(this, m_browserItem.get(), region))
        m_webBrowser->setFrame(region);
}

// Before onInit there is no browser and the call does nothing; the address stored in m_urlString
// is loaded later, when the window is created or shown.
void TpBannerPane::load(const qoString::IString& url)
{
    if (!m_webBrowser)
        return;
    qoString::IString address = url;
    m_webBrowser->navigate(address);
}

void TpBannerPane::navigateWebBrowser(const qoString::IString& url, bool now)
{
    // Stored before either branch, since the timer's tick reads it. When a second address arrives
    // before the tick, that one alone is loaded.
    m_urlString = url;
    if (now)
        load(m_urlString);
    else
        m_updateTimer.start();
}

// Stopping first makes the timer fire once per start.
void TpBannerPane::onUpdateWebBrowser(qoUI::Timer*)
{
    m_updateTimer.stop();
    load(m_urlString);
}

// Brings the page back after beforeHide has blanked the browser.
void TpBannerPane::afterShown()
{
    load(m_urlString);
}

void TpBannerPane::onWindowCreated(qoUI::Window* window)
{
    TpPane::onWindowCreated(window);
    load(m_urlString);
}

void TpBannerPane::beforeHide()
{
    // A pending load would bring the page back behind the hidden pane.
    m_updateTimer.stop();
    // Goes through load and not navigateWebBrowser, so m_urlString keeps the real address for the
    // next showing. The blank page takes the place of the old one while the pane is hidden.
    load(qoString::IString(L"about:blank"));
    updateLayout();
}

// The layout follows the new scale at once, while the page is reloaded on the timer's tick.
void TpBannerPane::onScaleFactorChanged()
{
    qoUI::Window::onScaleFactorChanged();
    updateLayout();
    m_updateTimer.start();
}

// The button carries a tip, so the tip is refreshed together with its visibility.
void TpBannerPane::setCloseButtonVisible(bool visible)
{
    if (!closeButton())
        return;
    closeButton()->setVisible(visible);
    setUpdateNeed(false, qoUI::Rectangle());
    refreshTip();
}

bool TpBannerPane::isSchemeDefined(const std::string& url) const
{
    return TpBannerPaneController::isSchemeDefined(url);
}

void TpBannerPane::onURLStringChanged(const qoString::CString& url)
{
    // The controller can be absent or of another type, and the string can be null; the owner then
    // gets no call or an empty address.
    if (TpBannerPaneController* owner = controller())
        owner->onURLStringChanged(std::string(url.asChar() ? url.asChar() : ""));
}

// Narrows the base class's controller; null when there is none or it is of another type, so
// callers test the result.
TpBannerPaneController* TpBannerPane::controller() const
{
    return dynamic_cast<TpBannerPaneController*>(TpPane::controller());
}

bool TpBannerPane::handleMouseEvent(qoUI::MouseEvent& event)
{
    // Stored in a variable, so the base handler below runs whatever the layout answered; putting
    // both calls into one || expression could skip it.
    const bool unclaimed = !qoUIWindowLayoutUtil::forwardEvent(*rootLayout(), &event);
    const bool handled = TpPane::handleMouseEvent(event);
    return unclaimed || handled;
}

bool TpBannerPane::handleMove(qoUI::MouseEvent& event)
{
    // Sets the arrow on each move, before the base class handles it, so a cursor left from
    // elsewhere does not stay over the pane.
    if (qoUI::Factory* factory = qoUI::Factory::getInstance())
        setCursor(factory->createCursor(qoUI::Cursor::kArrow));
    return TpPane::handleMove(event);
}

bool TpBannerPane::handlePressCloseButton(qoUI::MouseEvent& event)
{
    // The first test is needed because both pointers can be null, and two nulls would compare
    // equal. The base handler runs whether or not the controller was told.
    if (hoverItem() && hoverItem() == closeButton())
        if (TpBannerPaneController* owner = controller())
            owner->onCloseButtonClicked();
    return TpPane::handlePressCloseButton(event);
}

bool TpBannerPane::handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    return TpPane::handleHitOverOnItem(event, item);
}

bool TpBannerPane::handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item)
{
    return TpPane::handleHitLeaveItem(event, item);
}
