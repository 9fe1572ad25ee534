/*
 * Measures and places the children of a row or a column. calcAndUpdateLayoutRect runs the two
 * passes in their required order: sizes from the leaves up, then positions from the top down,
 * since placing a child needs its size. Values of children that are already marked set are kept,
 * so to lay out again, clear the marks of whatever should change first. With y pointing up, a
 * column grows from the bottom.
 */
#include "qoUIWindowLayout.h"

#include <algorithm>

namespace qoUI {

namespace {

struct Margins
{
    int left, top, right, bottom;
};

Margins marginsOf(const WindowLayoutItem& item)
{
    Margins m;
    item.getMargin(m.left, m.top, m.right, m.bottom);
    return m;
}

// The child as a layout to measure or place in turn; only layouts answer
// isLayout.
WindowLayout* asLayout(WindowLayoutItem* item)
{
    return item->isLayout() ? dynamic_cast<WindowLayout*>(item) : nullptr;
}

} // namespace

WindowLayout::WindowLayout(const qoString::CString& name, EPlacementKind kind)
    : WindowLayoutItem(name), m_kind(kind)
{
    setHitable(false);
}

WindowLayout::~WindowLayout() = default;

void WindowLayout::addItem(WindowLayoutItem* item)
{
    m_items.append(qo::Reference<WindowLayoutItem>(item));
}

void WindowLayout::insertItemFront(WindowLayoutItem* item)
{
    m_items.prepend(qo::Reference<WindowLayoutItem>(item));
}

// Drops the first entry for the item and its reference, which may destroy the item; a second entry
// for the same item stays.
bool WindowLayout::removeItem(WindowLayoutItem* item)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->get() == item) {
            m_items.erase(it);
            return true;
        }
    }
    return false;
}

void WindowLayout::removeAllItems()
{
    m_items.clear();
}

// A row adds up widths and takes the greatest height; a column does the reverse. Two children of
// 10x20 and 30x5, each with margins left 1, top 3, right 2, bottom 4, make a row of 13 + 33 = 46
// by max(27, 12) = 27. Hidden children and leaves without a size take no room.
qoLinear::Tuple2 WindowLayout::calcAndUpdateLayoutSize()
{
    double accW = 0, accH = 0;
    for (const qo::Reference<WindowLayoutItem>& child : m_items) {
        if (!child->isVisible())
            continue;
        double w = 0, h = 0;
        if (WindowLayout* layout = asLayout(child.get())) {
            // A nested layout whose size is set counts as it is, and its subtree is not measured
            // again.
            if (!layout->getSize(w, h)) {
                const qoLinear::Tuple2 measured = layout->calcAndUpdateLayoutSize();
                w = measured.x;
                h = measured.y;
            }
        } else if (!child->getSize(w, h)) {
            continue;
        }
        const Margins m = marginsOf(*child);
        if (m_kind == kHorizontal) {
            accW += w + double(m.left + m.right);
            accH = std::max(accH, h + double(m.bottom + m.top));
        } else {
            accW = std::max(accW, w + double(m.left + m.right));
            accH += h + double(m.bottom + m.top);
        }
    }
    // A nested layout's margins are added by its parent; the root has no parent to do it.
    if (isRootLayout()) {
        const Margins own = marginsOf(*this);
        accW += double(own.left + own.right);
        accH += double(own.bottom + own.top);
    }
    setSize(accW, accH);
    return qoLinear::Tuple2(accW, accH);
}

void WindowLayout::calcAndUpdateLayoutItemPosition()
{
    double cursorX = 0, cursorY = 0;
    // Only the root starts inside its own margins. A nested layout starts at 0,0, because its
    // position already includes them.
    if (isRootLayout()) {
        const Margins own = marginsOf(*this);
        cursorX = own.left;
        cursorY = own.bottom;
    }
    for (const qo::Reference<WindowLayoutItem>& child : m_items) {
        double w = 0, h = 0;
        if (!child->isVisible() || !child->getSize(w, h))
            continue;
        const Margins m = marginsOf(*child);
        double x = 0, y = 0;
        if (child->getPos(x, y)) {
            // Placed by hand: the next child follows it, wherever it is.
            if (m_kind == kHorizontal)
                cursorX = x + w + m.right;
            else
                cursorY = y + h + m.top;
            continue;
        }
        // The leading margin goes before the child, the trailing one after it: from cursor 0, a
        // child 10 wide with left 1 and right 2 lands at x 1 and moves the cursor to 13.
        if (m_kind == kHorizontal) {
            cursorX += m.left;
            child->setPos(cursorX, cursorY + m.bottom);
            cursorX += m.right + w;
        } else {
            cursorY += m.bottom;
            child->setPos(cursorX + m.left, cursorY);
            cursorY += m.top + h;
        }
        if (WindowLayout* layout = asLayout(child.get()))
            layout->calcAndUpdateLayoutItemPosition();
    }
}

void WindowLayout::calcAndUpdateLayoutRect()
{
    calcAndUpdateLayoutSize();
    calcAndUpdateLayoutItemPosition();
}

} // namespace qoUI
