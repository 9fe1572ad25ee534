#pragma once

#include <functional>
#include <memory>

#include "TpPaneImage.h"
#include "qoLinearVector2.h"
#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUIPanelWindow.h"
#include "qoUIRectangle.h"
#include "qoVector.h"

class TpPaneController;

namespace qoUI {
class Cursor;
class DockAttribute;
class MouseEvent;
class WheelEvent;
class WindowLayout;
class WindowLayoutItem;
class WindowUpdateContext;
} // namespace qoUI

// The base of every floating pane of the application.  It adds to the
// toolkit's panel window what all panes share:
// - a controller that owns it and is told when the user moves or closes it;
// - a close button, "Pane.closeButton", that subclasses place in their
//   layout; it shows while the pane floats, or while the pointer is over one
//   of the pane's move grips;
// - hover and press states of items, driven by the pointer;
// - moving the pane by dragging a move grip, through the window's position
//   algorithms, so that it snaps and docks;
// - reactions to docking and to a new scale factor;
// - a default place, frame and dock, taken when its platform window is made;
// - the update pass, which draws the items' reps into the pane's image, only
//   inside the pass's dirty rectangles and in the images of the pane's
//   density.
// Every pane is a child window of the application's fake main window.
//
// Panes live on the GUI thread.  A redraw asked for from another thread is
// posted to it; the other entry points are the GUI thread's only (checked in
// debug builds).
class TpPane : public qoUI::PanelWindow
{
public:
    TpPane();
    ~TpPane() override;

    // ---- qoUI::Window ----------------------------------------------------
    // The update pass at one item: its rep brought up to date and drawn, in
    // the resource density of the pane's scale.
    bool onUpdate(qoUI::WindowUpdateContext* ctx, qoUI::WindowLayoutItem* item) override;
    // Places the pane (positionPane).
    void onWindowCreated(qoUI::Window* window) override;
    // The root's background colour, the close button, docking by snapping,
    // the fake main window as parent and the reactions to docking and to the
    // scale factor; made once, also when the pane is realized again.
    void onInit() override;

    // ---- redraws and the update pass -----------------------------------------
    // The item's rectangle, or the whole pane with wholeWindow, for a pane
    // not shown, or for an item not in the tree; at once with displayNow
    // while the pane is shown.
    virtual void updateItem(qoUI::WindowLayoutItem* item, bool displayNow, bool wholeWindow);
    // A rectangle of the pane (an empty one for all of it); at once with
    // displayNow.
    virtual void updateRect(const qoUI::Rectangle& rect, bool displayNow);
    // Puts the pane at its default frame, or its default position with its
    // size, and docks it at its default dock; false while not realized.
    virtual bool positionPane();
    // Paints the pane's background at the root of a pass; nothing here.
    virtual void onFillBk(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item, TpPaneImage* image);
    // At the root of a pass: the pane image made or pointed at the pass's
    // image, then onFillBk.
    virtual void onInitialUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item);
    // The visited item's position on the root, from the walk's path.
    virtual bool onCalcItemPosition(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item,
                                    qoLinear::Point2& out);
    // The item's rectangles (in its own space) that the pass redraws; false
    // for none, and for an item wholly left of or below the pane.
    virtual bool onCalcItemDrawRects(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item,
                                     qo::vector<qoUI::Rectangle>& out);

    // ---- the pointer -----------------------------------------------------------
    // Hover and press states at the event's position: not for a final
    // release, nor for a drag unless hit test on drag is set.
    virtual bool handleHit(qoUI::MouseEvent& event);
    // The hover item leaves when another item is under the pointer, and the
    // new one is offered the event; false when either refused.
    virtual bool handleHit(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item);
    // Moves the pane while a move grip is dragged with the left button alone;
    // true when the event was taken, also when nothing moved.
    virtual bool handleMove(qoUI::MouseEvent& event);
    // Closes the pane through its controller when the hover item is the
    // close button; true then, also without a controller.
    virtual bool handlePressCloseButton(qoUI::MouseEvent& event);
    // True when the item is a move grip or the close button and was handled.
    virtual bool handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item);
    // True for no item, a move grip or the close button.
    virtual bool handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item);
    // Over: a rep that is not pressed or disabled shows over, or pressed with
    // a button held.  Leaving: a rep shown over, or any but a disabled one
    // with a button held, returns to normal.  A changed item is redrawn at
    // once.  Always true.
    virtual bool defaultHitProc(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over);
    // The close button's visibility and state; true only for it.
    virtual bool handleHitCloseButton(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over);
    // Shows the close button while the pointer is over a move grip; whether
    // the item is one.
    virtual bool handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over);
    // None here: a pane without grips cannot be moved by the user.
    virtual bool isMoveGrip(qoUI::WindowLayoutItem* item);
    // A hook for the update passes of subclasses; false here.
    virtual bool handleLayoutUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayout* layout);
    // A dock came or went; false here: the close button then follows.
    virtual bool handleDocked(qoUI::DockAttribute* attribute, bool docked);
    // Every rep of the tree drops its images, to load them at the new density.
    virtual bool handleWindowScaleFactorChanged(qoUI::Window* window, float factor);
    // By kind: a double click, another initial press, a final release, or
    // else a move (dragging while a button is held).
    virtual bool handleMouseEvent(qoUI::MouseEvent& event);
    virtual bool handleMousePress(qoUI::MouseEvent& event);
    virtual bool handleDoubleClick(qoUI::MouseEvent& event);
    virtual bool handleMouseRelease(qoUI::MouseEvent& event);
    virtual bool handleMouseMove(qoUI::MouseEvent& event, bool dragging);
    virtual bool handleMouseWheel(qoUI::WheelEvent& event);
    // Hover and press states, then a grip's move, then handleMouseEvent.
    bool onMouseEvent(qoUI::MouseEvent& event) override;
    bool onEnter() override;
    bool onLeave() override;
    bool onWheelEvent(qoUI::WheelEvent& event) override;
    // The pane's own cursor, when it has one.
    bool onCursorUpdate() override;

    // ---- defaults of placement ---------------------------------------------------
    virtual bool getDefaultPosition(qoLinear::Point2& out) const;
    // None here.
    virtual bool getDefaultFrame(qoUI::Rectangle& out) const;
    // 0: no default dock; else a dock position of 1 to 255.
    virtual int getDefaultDockPos() const;
    virtual int getDefaultDockKind() const;
    // The factory's fake main window.
    virtual qoUI::Window* getDefaultDockTarget() const;

    // Draws one item, for each of its draw rectangles; whether anything was
    // drawn.  Subclasses with passes of their own call it for their items.
    bool doItemUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item);
    // The item's rectangle r (on the root) against the pass's dirty
    // rectangles: the parts to redraw, in the item's space.
    static bool calcItemDrawRects(qoUI::WindowUpdateContext* ctx, const qoUI::Rectangle& r,
                                  qo::vector<qoUI::Rectangle>& out);

    void setController(TpPaneController* controller) { m_controller = controller; }
    TpPaneController* controller() const { return m_controller; }
    // Given to the root's rep when the pane is realized, so set before.
    void setBackgroundColor(qo::Reference<qoUI::Color> color) { m_backgroundColor = std::move(color); }
    void setHitTestOnDrag(bool on) { m_hitTestOnDrag = on; }
    // The pane keeps the cursor it is given, so that it outlives the item
    // that chose it.
    void setCursor(qoUI::Cursor* cursor);
    qoUI::Cursor* cursor() const { return m_cursor.get(); }
    // Set while the pane is put at its defaults, so that a controller does
    // not store that frame as the user's.
    void beginPositioning() { m_positioning = true; }
    void endPositioning() { m_positioning = false; }
    bool isPositioningPane() const { return m_positioning; }
    // The dock position on that target, 0 when not docked to it.
    int getDockPos(qoUI::Window* target) const;
    // The pane's scale is 2.
    bool resHDMode() const;
    // Docked to no window.
    bool isFloating() const;

    // Null until the pane is realized.
    qoUI::WindowLayoutItem* closeButton() const { return m_closeButton.get(); }
    qoUI::WindowLayoutItem* hoverItem() const { return m_hoverItem; }
    // Null until the first update pass.
    TpPaneImage* paneImage() const { return m_paneImage.get(); }

    // The slots of the pane's own connections.
    void onHandleDocked(qoUI::DockAttribute* attribute, bool docked);
    void onWindowScaleFactorChanged(qoUI::Window* window, float factor);

protected:
    // A pane that draws its own close button gives it before onInit; the
    // close handling then applies to it.
    void setCloseButton(qoUI::WindowLayoutItem* item) { m_closeButton = item; }
    // Whether the call could run here; off the GUI thread it is posted there
    // to run while the pane still exists, and false is answered.
    bool onGuiThreadOrPost(std::function<void(TpPane&)> call);
    // Debug builds stop when called off the GUI thread.
    static void assertGuiThread();

private:
    qo::Reference<TpPaneImage> m_paneImage;
    TpPaneController* m_controller = nullptr;      // not owned
    qoUI::WindowLayoutItem* m_hoverItem = nullptr; // not counted; an item of the tree
    qo::Reference<qoUI::WindowLayoutItem> m_closeButton;
    qoLinear::Point2 m_lastMovePoint;
    qoLinear::Point2 m_pressLocalPoint;
    qo::Reference<qoUI::Color> m_backgroundColor;
    qo::Reference<qoUI::Cursor> m_cursor;
    bool m_hitTestOnDrag = false;
    bool m_positioning = false;
    bool m_savedDefer = true;
    // Calls posted from other threads hold a weak copy: they run only while
    // the pane lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
