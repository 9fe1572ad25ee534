#pragma once

#include "qoList.h"
#include "qoMap.h"

namespace qoUI {

class Window;

// The registry of realized windows, in the order they were registered, with
// the children of each parent window.  One for the process, made on first use.
class WindowManager
{
public:
    static WindowManager& instance();
    // Drops the registry; the next instance() starts empty (tests).
    static void resetInstance();

    // A window registered already stays where it is; a window with a parent
    // is listed among the parent's children too.
    void regWindow(Window* window);
    // Nothing for a window that is not registered.
    void unregWindow(Window* window);

    const qo::list<Window*>& windows() const { return m_windows; }
    bool isRegistered(const Window* window) const;
    // Empty for a window without registered children.
    qo::list<Window*> childrenOf(Window* parent) const;

private:
    WindowManager() = default;

    qo::list<Window*> m_windows;
    qo::map<Window*, qo::list<Window*>> m_children;
};

} // namespace qoUI
