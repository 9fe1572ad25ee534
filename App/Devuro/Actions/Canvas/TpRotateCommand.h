#pragma once

#include "qoUndoCommand.h"

namespace qoUtil {
class AsyncTaskProgress;
}

// A quarter turn of the canvas.  The layers are turned on the document
// worker as engine records of the step; the command itself turns the canvas
// image, whose sides swap, in either direction.
class TpRotateCommand : public qoUndo::Command
{
public:
    // A "Rotate" step (right: clockwise); whether the turn was made.  False,
    // changing nothing, without an undo manager.
    static bool performCommand(bool right);

    // The rotate task's work, on the worker: the layers cut to the canvas
    // and turned.
    static bool perform(bool right, qoUtil::AsyncTaskProgress* progress);

    // Both swap the canvas image's sides.
    bool commandDoIt() override { return rotate(m_right); }
    bool commandUndoIt() override { return rotate(m_right); }

private:
    TpRotateCommand(qoUndo::Group* group, bool right);

    // The view side of a turn: the canvas image's sides swap.
    static bool rotate(bool right);

    bool m_right;
};
