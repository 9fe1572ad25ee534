/*
 * Keeps one pane for each slot, made by a registered creator when the slot is first asked for.
 * Creators must be registered before pane() can make anything. destroyPanes empties the slots but
 * keeps the creators, so a later pane() makes a new one; resetInstance drops the creators as well.
 */
#include "TpPaneMgr.h"

#include "TpPane.h"
#include "qoUIError.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"

namespace {

// The application's main window for the toolkit: its going closes and
// deletes the panes, while the platform (and the QApplication) still exist.
class TpFakeMainWindow : public qoUI::FakeMainWindow
{
public:
    ~TpFakeMainWindow() override { TpPaneMgr::instance().destroyPanes(); }
};

// Slots 1, 2, 5 and 7 lie within the range but never hold a pane: registering a creator for them
// fails and asking for them gives null.
bool holdsPane(int slot)
{
    return slot >= 0 && slot < TpPaneMgr::kSlotCount && slot != 1 && slot != 2 && slot != 5 && slot != 7;
}

} // namespace

TpPaneMgr::TpPaneMgr() = default;

TpPaneMgr::~TpPaneMgr()
{
    destroyPanes();
}

TpPaneMgr& TpPaneMgr::instance()
{
    static TpPaneMgr manager;
    return manager;
}

void TpPaneMgr::resetInstance()
{
    TpPaneMgr& manager = instance();
    manager.destroyPanes();
    for (Creator& creator : manager.m_creators)
        creator = nullptr;
}

qoUI::FakeMainWindow* TpPaneMgr::installFakeMainWindow()
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    if (!factory)
        throw qoUI::ImplError();
    qo::Reference<qoUI::FakeMainWindow> window(new TpFakeMainWindow());
    factory->setFakeMainWindow(window.get());
    return window.get();
}

bool TpPaneMgr::registerCreator(ESlot slot, Creator creator)
{
    if (!holdsPane(slot))
        return false;
    // A pane already made by an earlier creator stays in its slot; the new creator is used once
    // the slot is empty.
    m_creators[slot] = std::move(creator);
    return true;
}

TpPane* TpPaneMgr::pane(int slot)
{
    if (!holdsPane(slot))
        return nullptr;
    // A creator that gives null leaves the slot empty and is called again next time.
    if (!m_panes[slot] && m_creators[slot])
        m_panes[slot] = m_creators[slot]();
    return m_panes[slot].get();
}

// Unlike pane(), never runs a creator, so it can be used to ask whether a pane has been made.
TpPane* TpPaneMgr::existingPane(int slot) const
{
    return holdsPane(slot) ? m_panes[slot].get() : nullptr;
}

TpPane* TpPaneMgr::toolPane()
{
    return pane(kToolPane);
}

TpPane* TpPaneMgr::layerPane()
{
    return pane(kLayerPane);
}

TpPane* TpPaneMgr::testPane()
{
    return pane(kTestPane);
}

TpPane* TpPaneMgr::notificationPane()
{
    return pane(kNotificationPane);
}

TpPane* TpPaneMgr::toolOptionsPanel()
{
    return pane(kToolOptionsPanel);
}

TpPane* TpPaneMgr::timelinePanel()
{
    return pane(kTimelinePanel);
}

TpPane* TpPaneMgr::colorPalettePane()
{
    return pane(kColorPalettePane);
}

TpPane* TpPaneMgr::bannerPane()
{
    return pane(kBannerPane);
}

TpPane* TpPaneMgr::resizeTestPane()
{
    return pane(kResizeTestPane);
}

void TpPaneMgr::destroyPanes()
{
    for (qo::Reference<TpPane>& slot : m_panes) {
        // Out of the slot first: a pane that goes may ask the manager again.
        qo::Reference<TpPane> pane = slot;
        slot = nullptr;
        if (pane)
            pane->closeWindow();
    }
}
