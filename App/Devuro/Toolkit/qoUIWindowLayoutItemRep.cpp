#include "qoUIWindowLayoutItemRep.h"

namespace qoUI {

WindowLayoutItemRep::WindowLayoutItemRep(const qoString::CString& name) : m_name(name)
{
}

WindowLayoutItemRep::~WindowLayoutItemRep() = default;

WindowLayoutItemRep* WindowLayoutItemRep::setState(EState state)
{
    if (state != m_state) {
        m_state = state;
        markDirty();
    }
    return this;
}

WindowLayoutItemRep* WindowLayoutItemRep::setDisabled(bool disabled)
{
    return setState(disabled ? kDisabled : kNormal);
}

void WindowLayoutItemRep::reset()
{
    m_image = nullptr;
    markDirty();
}

void WindowLayoutItemRep::update(const WindowLayoutItem*)
{
    m_dirty = false;
}

bool WindowLayoutItemRep::hitTest(const WindowLayoutItem*, int, int) const
{
    return false;
}

void WindowLayoutItemRep::markDirty()
{
    m_dirty = true;
}

} // namespace qoUI
