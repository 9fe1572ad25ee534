#pragma once

#include "qoUIToolkitImpl.h"

namespace qoUI {

// The platform side of a qoUI::Cursor, owned by the cursor and loaded once.
class ToolkitCursorImpl : public ToolkitImpl
{
public:
    // Makes the platform cursor (a system kind, a resource file or the
    // cursor's image); whether one exists.  A platform that learns the image's
    // size fills in a cursor size that is still (0, 0).
    virtual bool loadImpl() = 0;
    // Makes it the current pointer shape.
    virtual void setImpl() = 0;
    virtual void popImpl() = 0;
};

} // namespace qoUI
