#pragma once

#include "TpXFormMatrix.h"
#include "qoUndoCommand.h"

class TpSelectToolLink;

// A transform of a classic tool's selection as an undo step: the tool's
// current and previous matrices from before and after the change, put back
// on undo and redo; with refreshProxy the preview of the lifted pixels is
// moved to the current matrix each time.
class TpXFormSelectionCommand : public qoUndo::Command
{
public:
    // Nothing runs when it is made; the tool executes it once.  With no
    // tool the step does nothing.
    TpXFormSelectionCommand(qoUndo::Group* group, const char* name, const TpXFormMatrix& currentBefore,
                            const TpXFormMatrix& previousBefore, const TpXFormMatrix& currentAfter,
                            const TpXFormMatrix& previousAfter, TpSelectToolLink* tool, bool refreshProxy);

    bool commandDoIt() override;
    bool commandUndoIt() override;

private:
    void give(const TpXFormMatrix& current, const TpXFormMatrix& previous);

    TpXFormMatrix m_currentBefore;
    TpXFormMatrix m_previousBefore;
    TpXFormMatrix m_currentAfter;
    TpXFormMatrix m_previousAfter;
    TpSelectToolLink* m_tool; // borrowed: the tools live as long as the program
    bool m_refreshProxy;
};
