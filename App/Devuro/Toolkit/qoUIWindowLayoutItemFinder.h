#pragma once

#include "qoCString.h"
#include "qoReference.h"
#include "qoUIRectangle.h"
#include "qoUIWindowLayoutItemStack.h"

namespace qoUI {

class WindowLayout;
class WindowLayoutItem;

// Finds an item in a layout tree, by name or by identity, with its path from
// the layout searched and its rectangle in that layout's space (a window's
// local space when the search starts at its root layout).  The search walks
// the tree in order, invisible items included, and stops at the first match.
class WindowLayoutItemFinder
{
public:
    WindowLayoutItemFinder();
    ~WindowLayoutItemFinder();
    WindowLayoutItemFinder(const WindowLayoutItemFinder&) = delete;
    WindowLayoutItemFinder& operator=(const WindowLayoutItemFinder&) = delete;

    // The first item of that exact name, the layout itself included; null
    // for none.
    WindowLayoutItem* find(WindowLayout* layout, const qoString::CString& name);
    bool find(WindowLayout* layout, const WindowLayoutItem* item);

    // After a successful find only: the item found, and its path from the
    // layout searched (the item on top).
    WindowLayoutItem* item() const;
    const WindowLayoutItemStack& itemStack() const;
    // The item's position summed along its path and its size; false, out
    // untouched, for the layout searched itself or an item without a size.
    bool itemRegion(Rectangle& out) const;

private:
    class Context;

    bool search(WindowLayout* layout, Context* ctx);

    qo::Reference<Context> m_found; // the last successful search
};

} // namespace qoUI
