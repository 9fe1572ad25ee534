#pragma once

#include "qoCString.h"
#include "qoIString.h"
#include "qoLinearVector2.h"
#include "qoReference.h"
#include "qoUIEntity.h"
#include "qoUIRectangle.h"
#include "qoUIWindowInteractionHandler.h"
#include "qoUIWindowLayoutItemRep.h"

namespace qoUI {

class ILayoutItemVisitContext;
class IWindowCustomVisitContext;
class MouseEvent;
class NativeCommonControl;
class WindowDrawContext;
class WindowHitContext;
class WindowUpdateContext;

// A leaf of a pane's layout tree: a named rectangle with margins, a tooltip,
// visibility and hit-testing switches and the rep that draws it.  Its position
// is its lower-left corner in its parent layout's space (y up).  Position and
// size carry a mark of whether they were set; the layout passes place and
// measure only what is not set yet.  Setters answer the item, for chaining.
//
// Walks: visit offers the context to the item's own hook for its kind (an
// invisible item is skipped by update, draw and hit walks, with its subtree);
// unless the hook handled it, doVisit pushes the item on the context's path
// and hands it to the context's window, whose hook ends in defaultVisit, or
// straight to defaultVisit without a window.
class WindowLayoutItem : public Entity, public IWindowInteractionHandler
{
public:
    explicit WindowLayoutItem(const qoString::CString& name);
    ~WindowLayoutItem() override;

    virtual void visit(ILayoutItemVisitContext* ctx);
    // Makes this item the hit item when it is hit-testable, its frame holds
    // the context's current point and its rep, when it tests hits, agrees.  A
    // hit leaf ends the walk; a hit layout lets it go on into its children.
    virtual bool hit(WindowHitContext* ctx);
    virtual bool isLayout() const { return false; }
    virtual WindowLayoutItem* setVisible(bool visible);
    // What the item does for a walk of each kind: updates its rep, draws
    // itself through the context, tests a hit, or hands itself to a custom
    // context; whether it acted.
    virtual bool defaultVisit(ILayoutItemVisitContext* ctx);
    // The platform control behind the item's rep, or null.
    virtual NativeCommonControl* native() const;
    virtual void doVisit(ILayoutItemVisitContext* ctx);
    // The item's own hooks, first to see each walk; true when handled, which
    // for a layout skips its subtree.  False here.
    virtual bool onDraw(WindowDrawContext* ctx);
    virtual bool onUpdate(WindowUpdateContext* ctx);
    virtual bool onHit(WindowHitContext* ctx);
    virtual bool onCustomVisit(IWindowCustomVisitContext* ctx);
    // The item hit at the event's local position, read in the space of this
    // item's frame (its parent's), searching this item and its subtree; null
    // for none.
    virtual WindowLayoutItem* hitMe(MouseEvent& event);

    const qoString::CString& name() const { return m_name; }

    // Replaces the rep (null allowed), releasing the previous one.
    WindowLayoutItem* setItemRep(WindowLayoutItemRep* rep);
    WindowLayoutItemRep* itemRep() const { return m_rep.get(); }

    // A different text is stored and sends kTipChanged; the same text sends nothing.
    WindowLayoutItem* setTip(const qoString::IString& tip);
    const qoString::IString& tip() const { return m_tip; }

    WindowLayoutItem* setHitable(bool hitable);
    bool isHitable() const { return m_hitable; }
    bool isVisible() const { return m_visible; }

    // Each stores, marks the value set and sends one kFrameChanged.
    WindowLayoutItem* setSize(int width, int height);
    WindowLayoutItem* setSize(double width, double height);
    WindowLayoutItem* setPos(int x, int y);
    WindowLayoutItem* setPos(double x, double y);
    WindowLayoutItem* setFrame(const Rectangle& frame);
    // Clear the marks; the values stay.
    WindowLayoutItem* setPosUninited();
    WindowLayoutItem* setSizeUninited();
    bool isPosSet() const { return m_posSet; }
    bool isSizeSet() const { return m_sizeSet; }

    // False, outputs untouched, when the value is not set; the int forms round.
    bool getPos(double& x, double& y) const;
    bool getPos(int& x, int& y) const;
    bool getSize(double& width, double& height) const;
    bool getSize(int& width, int& height) const;
    // Position and size, whether set or not.
    Rectangle getFrame() const;

    // Left, top, right, bottom; bottom is the side of smaller y.
    WindowLayoutItem* setMargin(int left, int top, int right, int bottom);
    void getMargin(int& left, int& top, int& right, int& bottom) const;

private:
    void frameChanged();

    qoString::CString m_name;
    qoLinear::Point2 m_pos;
    qoLinear::Tuple2 m_size;
    qo::Reference<WindowLayoutItemRep> m_rep;
    int m_margins[4] = {0, 0, 0, 0};
    qoString::IString m_tip;
    bool m_hitable = true;
    bool m_visible = true;
    bool m_posSet = false;
    bool m_sizeSet = false;
};

} // namespace qoUI
