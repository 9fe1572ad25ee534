#pragma once

#include "TpPaneResources.h"

class QWidget;

// The resource manager's density while a Qt widget builds its images: high
// exactly when the widget's device pixel ratio is above 1, and the mode before
// once the scope ends, also when an exception passes.  Every widget that
// loads images switches the process-wide mode through one of these.
class TpQHDModeScope
{
public:
    explicit TpQHDModeScope(const QWidget* widget);
    TpQHDModeScope(const TpQHDModeScope&) = delete;
    TpQHDModeScope& operator=(const TpQHDModeScope&) = delete;

private:
    TpHDModeScope m_scope;
};
