#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "PaintColor.h"
#include "TpZaveduOverlay.h"
#include "qoHotRegion.h"
#include "qoIString.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

class TpMM;
class TpPenEvent;
class TpRazereVivaController;
class TpZaveduImage;
class ilVQMemoryImg;
class qoHotSpotOverlay;
class qoMarkingMenu;
namespace qoUndo {
class Manager;
}

// The tool ring in a corner of the canvas view: seven buttons that open the
// tool-ring menus, undo and redo, a disc of the current colour, the current
// tool's icon and a notification button.  It collapses into a nub and
// mirrors itself for the left hand.  Every picture, overlay and hot spot
// exists at standard density (0) and at high resolution (1), chosen at each
// use.  It sees every pen event of its view before the tools.  Its view
// controller holds it; main thread only.
class TpDevuroZavedu : public qo::ReferenceCount
{
public:
    // Button indices; the hot spot of button i carries the id i + 1.
    enum Button : unsigned int {
        kNotification = 7,
        kCurColor = 8,
        kCurTool = 9,
        kUndo = 10,
        kRedo = 11,
    };
    // No button highlighted.  A point on the ring outside every button
    // gives -2 (as unsigned), which highlights nothing either.
    static constexpr unsigned int sm_noButton = 9999;

    // The menus run the commands of the ring's menu buttons and fixed
    // buttons; null runs nothing.  Both are borrowed for the ring's life.
    TpDevuroZavedu(TpRazereVivaController* controller, TpMM* menus);
    virtual ~TpDevuroZavedu();
    TpDevuroZavedu(const TpDevuroZavedu&) = delete;
    TpDevuroZavedu& operator=(const TpDevuroZavedu&) = delete;

    // ---- layout and modes --------------------------------------------------
    // After the view was resized.
    void updatePosition();
    void setHandedness(bool leftHanded);
    void setNubMode(bool nub);
    bool isLeftHanded() const { return m_leftHanded; }
    bool isNub() const { return m_isNub; }
    // The menu buttons made again from the stored menu definitions.
    void reloadMMOverlays();
    void showHotspotOverlay(bool show);
    bool isHotspotOverlayShown() const { return m_showHotSpots; }

    // ---- what the ring shows -----------------------------------------------
    void SetCurrentColor(const PaintColor& colour);
    PaintColor currentColor() const;
    void SetCurrentToolIcon(const qoString::IString& name);
    // Null `icon` changes nothing.
    void SetCurrentToolIcon(ilVQMemoryImg* icon, ilVQMemoryImg* iconHD);
    // The icon drawn over the indicator's outline.
    void SetCurrentToolIconWithOutBK(const qoString::IString& name);
    // Follows the current document's undo queue when not yet following it.
    void updateUndoConnection();
    void OnUndoQueueChange(bool alive);
    // Hands the current composite to the view's viewer.
    void updatePanel();

    // Size of the composite last shown, and where it lies in the view, in
    // view pixels.
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    unsigned int posX() const { return m_posX; }
    unsigned int posY() const { return m_posY; }

    // ---- pen input (true: taken) -------------------------------------------
    bool OnPenMoveInAir(const TpPenEvent& event);
    bool OnPenDown(const TpPenEvent& event);
    bool OnPenDrag(const TpPenEvent& event);
    bool OnPenUp(const TpPenEvent& event);
    // A point in view pixels lies on an opaque part of the ring.
    bool isPenOverZavedu(int x, int y);
    void setRollOverMenu(unsigned int index);
    void setPressedMenu(unsigned int index);
    void resetOverlayState();
    // Hides or shows the items of a menu that would lie off the view's edge.
    void SetMenuItemsVisibility(unsigned int index, qoMarkingMenu* menu, bool visible);
    unsigned int rollOverId() const { return m_rollOverId; }

    // ---- the steps of the layout, public for tests -------------------------
    void addMMOverlays();
    void removeMMOverlays();
    void resetHotSpots();
    void setAsZavedu();
    void setAsNub();
    void addHotSpotFromLayout(const qoString::IString& layout, const wchar_t* name, unsigned int buttonIndex);
    static bool getLayoutHotspot(const qoString::IString& layout, const wchar_t* name, unsigned int& x,
                                 unsigned int& y, unsigned int& r);
    static bool getLayoutOffset(const qoString::IString& layout, const wchar_t* name, unsigned int& x,
                                unsigned int& y);

    // The parts per density, for tests and the view.
    TpZaveduImage* image(int density) const { return m_images[density].get(); }
    const qoHotRegion& hotRegion(int density) const { return m_hotRegions[density]; }
    // The overlay of button 0 to 11 at a density; null for another index.
    TpZaveduOverlay* buttonOverlay(unsigned int index, int density) const;
    size_t hotSpotOverlayCount(int density) const { return m_hotSpotOverlays[density].size(); }
    // How many times the composite was handed to the view.
    int panelUpdates() const { return m_panelUpdates; }

private:
    static int density();
    void placeAll(const qoString::IString& layout, const std::vector<std::pair<const wchar_t*, unsigned int>>& names);
    void setMenuButtonsForHand(int density);
    // Button index's overlays at both densities show state (a button that
    // cannot act shows as disabled); nothing for an index without a button.
    void showButtonState(unsigned int index, TpZaveduOverlay::OOState state);
    // Ring coordinates of a pen event; false when the point is off the ring.
    bool ringPoint(const TpPenEvent& event, int& x, int& y);
    bool onRing(int x, int y);
    qoString::IString tooltipOf(unsigned int index) const;
    int commandOf(unsigned int index) const;
    void runCommand(int command);
    void disconnectUndo();

    qoRTB::SignalClient m_signalClient;
    std::unique_ptr<TpZaveduImage> m_images[2];
    int m_width = 0, m_height = 0;
    unsigned int m_posX = 0, m_posY = 0;
    int m_viewHeight = 0, m_viewWidth = 0;
    unsigned int m_rollOverId = sm_noButton;
    int m_deferredCommand = 0;
    TpRazereVivaController* m_controller; // not owned
    TpMM* m_menus;                        // not owned
    bool m_leftHanded = false;
    bool m_isNub = false;
    bool m_showHotSpots = false;
    bool m_penCaptured = false;
    qoHotRegion m_hotRegions[2];
    bool m_canUndo = false, m_canRedo = false;
    // Nothing shows the notification button yet.
    bool m_notificationShown = false;
    qoRTB::Connection* m_undoConnection = nullptr;
    qoUndo::Manager* m_undoManager = nullptr; // the one m_undoConnection listens to
    std::vector<std::unique_ptr<TpZaveduOverlay>> m_menuOverlays[2];
    // [0], [1] colour disc; [2], [3] tool indicator; [4], [5] notification;
    // [6], [7] undo; [8], [9] redo; even standard, odd high resolution.
    std::unique_ptr<TpZaveduOverlay> m_overlays[10];
    std::vector<std::unique_ptr<qoHotSpotOverlay>> m_hotSpotOverlays[2];
    int m_panelUpdates = 0;
};
