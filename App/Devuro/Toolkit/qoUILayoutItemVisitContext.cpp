/*
 * Sets up the four kinds of layout walk. Each constructor fixes its context's kind and window, and
 * the empty hooks let a subclass override just what it needs.
 */
#include "qoUILayoutItemVisitContext.h"

namespace qoUI {

ILayoutItemVisitContext::ILayoutItemVisitContext(int kind, Window* window) : m_kind(kind), m_window(window)
{
}

ILayoutItemVisitContext::~ILayoutItemVisitContext() = default;

WindowUpdateContext::WindowUpdateContext(Window* window) : ILayoutItemVisitContext(kUpdate, window)
{
}

WindowDrawContext::WindowDrawContext(Window* window) : ILayoutItemVisitContext(kDraw, window)
{
}

void WindowDrawContext::drawItem(WindowLayoutItem*)
{
}

// Both points start equal; only the current one can be moved later.
WindowHitContext::WindowHitContext(Window* window, int x, int y)
    : ILayoutItemVisitContext(kHit, window), m_windowPoint(x, y), m_currentPoint(x, y)
{
}

IWindowCustomVisitContext::IWindowCustomVisitContext(const qoString::CString& name)
    : ILayoutItemVisitContext(kCustom, nullptr), m_name(name)
{
}

void IWindowCustomVisitContext::visitItem(WindowLayoutItem*)
{
}

} // namespace qoUI
