/*
 * Records a transform before and after one change and hands itself to the transform tool, which
 * reads the matching half back on redo or undo. The command applies nothing itself.
 */
#include "TpTransformLayerCommand.h"

#include "TpLayerCommandSupport.h"
#include "TpToolsLink.h"

namespace support = TpLayerCommandSupport;

TpTransformLayerCommand::TpTransformLayerCommand(qoUndo::Group* group, const char* name,
                                                 const TpXFormMatrix& before, Point pivotBefore,
                                                 const TpXFormMatrix& after, Point pivotAfter)
    : qoUndo::Command(group, name), m_before(before), m_pivotBefore(pivotBefore), m_after(after),
      m_pivotAfter(pivotAfter)
{
    // Marked at construction because the maker has already applied the change: adding the step
    // does not need a first commandDoIt.
    support::markDocumentDirty();
}

bool TpTransformLayerCommand::commandDoIt()
{
    TpToolsLink& tools = TpToolsLink::theOne();
    if (tools.hasTransformTool())
        tools.onRedo(*this);
    support::markDocumentDirty();
    return true;
}

bool TpTransformLayerCommand::commandUndoIt()
{
    TpToolsLink& tools = TpToolsLink::theOne();
    if (tools.hasTransformTool())
        tools.onUndo(*this);
    support::markDocumentDirty();
    return true;
}
