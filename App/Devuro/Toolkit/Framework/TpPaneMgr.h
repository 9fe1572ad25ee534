#pragma once

#include <array>
#include <functional>

#include "qoReference.h"

class TpPane;

namespace qoUI {
class FakeMainWindow;
}

// The owner of the application's panes: thirteen slots, one per pane class,
// each pane made on its first request and closed and deleted at shutdown,
// when the application's fake main window goes, or at the latest with the
// manager.  The panes of other subsystems are made through creators that
// those subsystems register at start-up, so that this library links none of
// them; a slot without a creator holds no pane.  Slots 1, 2, 5 and 7 never
// hold one.  GUI thread only.
class TpPaneMgr
{
public:
    enum ESlot : int {
        kToolPane = 0,
        kLayerPane = 3,
        kTestPane = 4,
        kNotificationPane = 6,
        kToolOptionsPanel = 8,
        kTimelinePanel = 9,
        kColorPalettePane = 10,
        kBannerPane = 11, // the news pane, kept as its TpPane part
        kResizeTestPane = 12,
    };
    static constexpr int kSlotCount = 13;

    // Makes the pane of a slot; it belongs to the manager from then on.
    using Creator = std::function<qo::Reference<TpPane>()>;

    // Made on first use; destroyed at process exit.
    static TpPaneMgr& instance();
    // Closes and deletes every pane and forgets every creator (tests).
    static void resetInstance();
    // Makes the application's fake main window and gives it to the
    // installed factory, which holds it from then on.  Called at start-up
    // right after the factory is installed; when the factory lets it go at
    // shutdown, every pane is closed and deleted, slot by slot.  Throws
    // qoUI::ImplError without an installed factory.
    static qoUI::FakeMainWindow* installFakeMainWindow();

    ~TpPaneMgr();
    TpPaneMgr(const TpPaneMgr&) = delete;
    TpPaneMgr& operator=(const TpPaneMgr&) = delete;

    // Replaces the slot's creator (none with an empty one); false for a slot
    // that holds no pane.
    bool registerCreator(ESlot slot, Creator creator);

    // Each the pane of its slot, made on first request; null without a creator.
    TpPane* toolPane();
    TpPane* layerPane();
    TpPane* testPane();
    TpPane* notificationPane();
    TpPane* toolOptionsPanel();
    TpPane* timelinePanel();
    TpPane* colorPalettePane();
    TpPane* bannerPane();
    TpPane* resizeTestPane();

    // The pane of any slot, made on first request; null for the empty slots.
    TpPane* pane(int slot);
    // The pane of a slot if it was made, without making it.
    TpPane* existingPane(int slot) const;

    // Each made pane, in slot order: its window closed, then the pane let go.
    void destroyPanes();

private:
    TpPaneMgr();

    std::array<qo::Reference<TpPane>, kSlotCount> m_panes;
    std::array<Creator, kSlotCount> m_creators;
};
