#pragma once

#include "ilXY.h"

// How the perspective guides' undo steps reach the perspective guides tool
// (tool id 21), which stands above the commands: the tool installs itself
// behind this link when it is made.  Without it the calls do nothing.  Main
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
