#pragma once

// A tool that follows the document's undo while it is the active tool: the
// tool manager tells it after the step was undone, so that an undo past the
// tool's own first step can end it.
class ITpToolUndoHandler
{
public:
    virtual ~ITpToolUndoHandler();
    virtual void onUndo() = 0;
};
