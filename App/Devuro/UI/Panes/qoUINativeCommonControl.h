#pragma once

#include "qoUIEntity.h"

namespace qoUI {

// The platform-neutral side of a platform control placed over a pane (text
// entry, web content).  The window it is made in keeps it alive in its root
// layout's control list.  Only that much is defined here: the platform back
// end completes the class with its frame, visibility and implementation.
class NativeCommonControl : public Entity
{
protected:
    NativeCommonControl() = default;
};

} // namespace qoUI
