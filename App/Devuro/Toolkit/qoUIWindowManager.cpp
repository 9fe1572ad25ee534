#include "qoUIWindowManager.h"

#include <algorithm>

#include "qoUIWindow.h"

namespace qoUI {

namespace {

// Never destroyed at exit, so that windows that outlive static destruction
// can still unregister.
WindowManager* s_instance = nullptr;

} // namespace

WindowManager& WindowManager::instance()
{
    if (!s_instance)
        s_instance = new WindowManager();
    return *s_instance;
}

void WindowManager::resetInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void WindowManager::regWindow(Window* window)
{
    if (isRegistered(window))
        return;
    if (Window* parent = window->parent())
        m_children[parent].append(window);
    m_windows.append(window);
}

void WindowManager::unregWindow(Window* window)
{
    if (Window* parent = window->parent()) {
        auto found = m_children.find(parent);
        if (found != m_children.end()) {
            found.value().remove(window);
            if (found.value().empty())
                m_children.erase(found);
        }
    }
    m_windows.remove(window);
}

bool WindowManager::isRegistered(const Window* window) const
{
    return std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end();
}

qo::list<Window*> WindowManager::childrenOf(Window* parent) const
{
    auto found = m_children.find(parent);
    return found != m_children.end() ? found.value() : qo::list<Window*>();
}

} // namespace qoUI
