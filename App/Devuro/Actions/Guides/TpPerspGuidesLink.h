#pragma once

#include "ilXY.h"

// Stand-in: how the perspective guides' undo steps reach the perspective
// guides tool (tool id 21), which is not built yet.  The tool installs
// itself behind this link (or its issue calls it directly and removes the
// link).  Until then there is no tool and the calls do nothing.  Main
// thread only.
class TpPerspGuidesLink
{
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;

    virtual ~TpPerspGuidesLink();

    // A vanishing point, the fish-eye radius, the mode (0 one point, 1 two,
    // 2 three, 3 fish eye) put back by undo or redo.
    virtual void onCommandMoveVP(unsigned int index, const Point& point);
    virtual void onCommandChangeRadius(float radius);
    virtual void onCommandChangeMode(int mode);

    // The installed tool, else none.
    static TpPerspGuidesLink& theOne();
    // Borrowed; null removes it.
    static void install(TpPerspGuidesLink* tool);
};
