#include "qoUIWindowDockTargets.h"

#include <algorithm>

#include "qoUIError.h"

namespace qoUI {

int WindowDockTargets::targets(qo::vector<Window*>& windows, qo::vector<qo::Reference<DockAttribute>>& docks) const
{
    for (auto it = m_docks.begin(); it != m_docks.end(); ++it) {
        windows.append(it.key());
        docks.append(it.value());
    }
    return m_docks.size();
}

DockAttribute* WindowDockTargets::addDockTarget(Window* window, DockAttribute::EDockKind kind, int position)
{
    if (DockAttribute* dock = findDockAttribute(window)) {
        if (dock->kind() == kind && dock->position() == position)
            return dock;
        dock->setKind(kind);
        dock->setPosition(position);
        sigDockChanged.send(dock, true);
        return dock;
    }
    qo::Reference<DockAttribute> dock(new DockAttribute(window, kind, position));
    m_docks.insert(window, dock);
    sigDockChanged.send(dock.get(), true);
    return dock.get();
}

void WindowDockTargets::removeDockTarget(Window* window)
{
    auto found = m_docks.find(window);
    if (found == m_docks.end())
        return;
    // Kept alive through the signal, whose receivers may change this set.
    qo::Reference<DockAttribute> dock = found.value();
    sigDockChanged.send(dock.get(), false);
    m_docks.erase(window);
}

void WindowDockTargets::setTargets(const qo::vector<Window*>& windows,
                                   const qo::vector<DockAttribute::EDockKind>& kinds, const qo::vector<int>& positions)
{
    if (kinds.size() != windows.size() || positions.size() != windows.size())
        throw ImplError();
    for (int i = 0; i < windows.size(); ++i)
        addDockTarget(windows[i], kinds[i], positions[i]);
    qo::vector<Window*> present;
    qo::vector<qo::Reference<DockAttribute>> docks;
    targets(present, docks);
    for (Window* window : present)
        if (std::find(windows.begin(), windows.end(), window) == windows.end())
            removeDockTarget(window);
}

DockAttribute* WindowDockTargets::findDockAttribute(Window* window) const
{
    auto found = m_docks.find(window);
    return found != m_docks.end() ? found.value().get() : nullptr;
}

} // namespace qoUI
