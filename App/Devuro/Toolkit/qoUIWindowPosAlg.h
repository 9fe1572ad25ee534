#pragma once

#include "qoReferenceCount.h"

namespace qoUI {

class Window;

// A rule a window's moves go through: asked before each move, which it may
// refuse or rewrite, and told when a move has ended.
class IWindowPosAlg : public qo::ReferenceCount
{
public:
    // False refuses the move; the offsets may be changed.
    virtual bool allowMove(Window* window, double& dx, double& dy) = 0;
    // True when it handled the end of the move, which then goes no further.
    virtual bool handleMoveDone(Window* window) = 0;
};

} // namespace qoUI
