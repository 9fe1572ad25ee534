#include "TpQHDModeScope.h"

#include <QWidget>

namespace {

// The scale the pane rule takes for each density.
float scaleOf(const QWidget* widget)
{
    return widget && widget->devicePixelRatio() > 1 ? 2.0f : 1.0f;
}

} // namespace

TpQHDModeScope::TpQHDModeScope(const QWidget* widget) : m_scope(scaleOf(widget))
{
}
