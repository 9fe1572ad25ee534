#pragma once

#include "qoCString.h"
#include "qoLinearVector2.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoUIImage.h"
#include "qoUIRectangle.h"
#include "qoUIWindowLayoutItemStack.h"
#include "qoVector.h"

namespace qoUI {

class Window;
class WindowLayout;
class WindowLayoutItem;

// One walk of a layout tree: what kind of walk it is, the window whose tree
// is walked (null for a bare subtree), the item being visited with its path
// from the first visited layout, and whether the walk goes on.  Each item
// offers the context to its own hook, then to its window's, then to its
// default behaviour (see WindowLayoutItem::visit).  Lives for one walk.
class ILayoutItemVisitContext : public qo::ReferenceCount
{
public:
    // Any other kind reaches no hook.
    enum EKind : int { kUpdate = 0, kDraw = 1, kHit = 2, kCustom = 3 };

    ~ILayoutItemVisitContext() override;

    int kind() const { return m_kind; }
    Window* window() const { return m_window; }

    // Saved and restored around each item.
    const WindowLayoutItem* currentItem() const { return m_current; }
    void setCurrentItem(const WindowLayoutItem* item) { m_current = item; }

    WindowLayoutItemStack& itemStack() { return m_stack; }
    const WindowLayoutItemStack& itemStack() const { return m_stack; }

    // True at the start; a visitor clears it to end the walk.
    bool shouldContinue() const { return m_continue; }
    void setContinue(bool go) { m_continue = go; }

protected:
    // Kinds 0 to 3 belong to the four context classes below.
    ILayoutItemVisitContext(int kind, Window* window);

private:
    int m_kind;
    Window* m_window;
    const WindowLayoutItem* m_current = nullptr;
    WindowLayoutItemStack m_stack;
    bool m_continue = true;
};

// Brings the reps of the visible items up to date before a redraw of the
// dirty rectangles into the target image.
class WindowUpdateContext : public ILayoutItemVisitContext
{
public:
    explicit WindowUpdateContext(Window* window);

    qo::vector<Rectangle>& dirtyRects() { return m_dirtyRects; }
    const qo::vector<Rectangle>& dirtyRects() const { return m_dirtyRects; }
    Image* image() const { return m_image.get(); }
    void setImage(Image* image) { m_image = image; }

private:
    qo::vector<Rectangle> m_dirtyRects;
    qo::Reference<Image> m_image;
};

// Draws each visible item unless drawing is suppressed.
class WindowDrawContext : public ILayoutItemVisitContext
{
public:
    explicit WindowDrawContext(Window* window);

    bool isSuppressed() const { return m_suppress; }
    void setSuppressed(bool suppress) { m_suppress = suppress; }

    // Does nothing here.
    virtual void drawItem(WindowLayoutItem* item);

private:
    bool m_suppress = false;
};

// Finds the item under a point.  The current point is the window point in the
// space of the layout being walked; once an item is hit, the enclosing
// layouts are the layouts around it, innermost first.
class WindowHitContext : public ILayoutItemVisitContext
{
public:
    // The point in whole pixels, in the window's local space (or the space of
    // the first visited item's parent for a bare subtree).
    WindowHitContext(Window* window, int x, int y);

    const qoLinear::Point2& windowPoint() const { return m_windowPoint; }
    const qoLinear::Point2& currentPoint() const { return m_currentPoint; }
    void setCurrentPoint(const qoLinear::Point2& p) { m_currentPoint = p; }

    qo::vector<const WindowLayout*>& enclosingLayouts() { return m_enclosing; }
    const qo::vector<const WindowLayout*>& enclosingLayouts() const { return m_enclosing; }
    // Null until an item is hit.
    WindowLayoutItem* hitItem() const { return m_hitItem; }
    void setHitItem(WindowLayoutItem* item) { m_hitItem = item; }

private:
    qoLinear::Point2 m_windowPoint;
    qoLinear::Point2 m_currentPoint;
    qo::vector<const WindowLayout*> m_enclosing;
    WindowLayoutItem* m_hitItem = nullptr;
};

// A walk of the toolkit's own or of a pane's, told apart by its name.  It has
// no window, so every item, invisible ones too, reaches visitItem through its
// default visit unless its own hook takes it.
class IWindowCustomVisitContext : public ILayoutItemVisitContext
{
public:
    explicit IWindowCustomVisitContext(const qoString::CString& name);

    const qoString::CString& name() const { return m_name; }

    // Does nothing here.
    virtual void visitItem(WindowLayoutItem* item);

private:
    qoString::CString m_name;
};

} // namespace qoUI
