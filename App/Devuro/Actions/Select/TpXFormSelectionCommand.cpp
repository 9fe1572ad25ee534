/*
 * Puts a selection's transform back on undo and redo by handing the tool a pair of matrices,
 * current and previous. Both directions go through give() and differ only in which saved pair they
 * pass.
 */
#include "TpXFormSelectionCommand.h"

#include "TpSelectToolLink.h"

// The four matrices have the same type, so swapped arguments would still compile: the pair from
// before comes first, and within each pair current precedes previous.
TpXFormSelectionCommand::TpXFormSelectionCommand(qoUndo::Group* group, const char* name,
                                                 const TpXFormMatrix& currentBefore,
                                                 const TpXFormMatrix& previousBefore,
                                                 const TpXFormMatrix& currentAfter,
                                                 const TpXFormMatrix& previousAfter, TpSelectToolLink* tool,
                                                 bool refreshProxy)
    : qoUndo::Command(group, name), m_currentBefore(currentBefore), m_previousBefore(previousBefore),
      m_currentAfter(currentAfter), m_previousAfter(previousAfter), m_tool(tool), m_refreshProxy(refreshProxy)
{
}

bool TpXFormSelectionCommand::commandDoIt()
{
    give(m_currentAfter, m_previousAfter);
    return true;
}

bool TpXFormSelectionCommand::commandUndoIt()
{
    give(m_currentBefore, m_previousBefore);
    return true;
}

void TpXFormSelectionCommand::give(const TpXFormMatrix& current, const TpXFormMatrix& previous)
{
    if (!m_tool)
        return;
    // The matrices are set before the preview moves, so the tool already holds the new transform
    // when updateProxyImage() runs.
    m_tool->setXForm(current, previous);
    if (m_refreshProxy)
        m_tool->updateProxyImage(current);
}
