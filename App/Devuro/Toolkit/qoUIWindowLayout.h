#pragma once

#include "qoList.h"
#include "qoReference.h"
#include "qoUIWindowLayoutItem.h"

namespace qoUI {

// An inner node of a layout tree: an item whose children are placed one after
// another, from left to right or from the bottom up (the first child lowest).
// It holds one reference per child and is not a hit target itself.
//
// Sizes and positions once computed stay set: measuring or placing again
// changes only what was cleared with setSizeUninited or setPosUninited.
//
// A walk visits the layout as an item, then its children first to last until
// the walk ends.  A hit walk passes over a layout whose frame does not hold
// the point, and gives the children the point in the layout's own space.
class WindowLayout : public WindowLayoutItem
{
public:
    enum EPlacementKind : int { kHorizontal = 0, kVertical = 1 };

    WindowLayout(const qoString::CString& name, EPlacementKind kind);
    ~WindowLayout() override;

    bool isLayout() const override { return true; }
    void doVisit(ILayoutItemVisitContext* ctx) override;
    // A window's root layout pads its content with its own margins and starts
    // placing inside them; an inner layout's margins are space around it.  In
    // hit walks its position, the window's place on the screen, does not count.
    virtual bool isRootLayout() const { return false; }
    // True when the layout's frame does not hold the context's current point.
    virtual bool skipHit(WindowHitContext* ctx);

    void setPlacementKind(EPlacementKind kind) { m_kind = kind; }
    EPlacementKind placementKind() const { return m_kind; }

    // After, or before, the other children: in a vertical layout that is
    // above, or below, them.
    void addItem(WindowLayoutItem* item);
    void insertItemFront(WindowLayoutItem* item);
    // The first child that is item; false when it is no child.
    bool removeItem(WindowLayoutItem* item);
    void removeAllItems();
    const qo::list<qo::Reference<WindowLayoutItem>>& items() const { return m_items; }

    // Measures the visible children that have a size, or are layouts, and
    // stores the result as this layout's size.
    qoLinear::Tuple2 calcAndUpdateLayoutSize();
    // Places the visible, measured children that have no position yet.
    void calcAndUpdateLayoutItemPosition();
    // Both passes.
    void calcAndUpdateLayoutRect();

private:
    qo::list<qo::Reference<WindowLayoutItem>> m_items;
    EPlacementKind m_kind;
};

} // namespace qoUI
