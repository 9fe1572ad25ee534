#pragma once

#include "qoMap.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoUIDockAttribute.h"
#include "qoVector.h"

namespace qoUI {

class Window;

// A set of recorded docks, one per window: either the windows a window is
// docked to, or the windows docked to it with the offsets they keep.
// Receivers of sigDockChanged run inside the change.
class WindowDockTargets : public qo::ReferenceCount
{
public:
    int numTargets() const { return m_docks.size(); }
    // Appends every window and its dock in the order of the window pointers;
    // the count appended.
    int targets(qo::vector<Window*>& windows, qo::vector<qo::Reference<DockAttribute>>& docks) const;

    // The window's dock, added or with its kind and position replaced (its
    // offset stays); sigDockChanged(dock, true) unless it was there already
    // as it is.
    DockAttribute* addDockTarget(Window* window, DockAttribute::EDockKind kind, int position);
    // sigDockChanged(dock, false), then the dock goes; nothing for a window
    // without one.
    void removeDockTarget(Window* window);
    // Adds the given docks in order, then removes the others.  The three
    // vectors go together, index by index; throws ImplError when their
    // lengths differ.
    void setTargets(const qo::vector<Window*>& windows, const qo::vector<DockAttribute::EDockKind>& kinds,
                    const qo::vector<int>& positions);
    // Null when the window has no dock here.
    DockAttribute* findDockAttribute(Window* window) const;

    // True for a dock added or changed, false for one removed.
    qoRTB::Signal2Args<DockAttribute*, bool> sigDockChanged;

private:
    qo::map<Window*, qo::Reference<DockAttribute>> m_docks;
};

} // namespace qoUI
