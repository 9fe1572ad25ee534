#pragma once

#include "TpXFormMatrix.h"
#include "ilXY.h"
#include "qoUndoCommand.h"

// The transform of the layer transform tool before and after one change,
// made by the tool in its own group: the tool reads it back to show the
// layer as it was or as it became.
class TpTransformLayerCommand : public qoUndo::Command
{
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;

    // Marks the document changed.
    TpTransformLayerCommand(qoUndo::Group* group, const char* name, const TpXFormMatrix& before,
                            Point pivotBefore, const TpXFormMatrix& after, Point pivotAfter);

    // The transform tool, when it exists, applies the after (do) or the
    // before (undo) transform; the document is changed either way.
    bool commandDoIt() override;
    bool commandUndoIt() override;

    const TpXFormMatrix& before() const { return m_before; }
    Point pivotBefore() const { return m_pivotBefore; }
    const TpXFormMatrix& after() const { return m_after; }
    Point pivotAfter() const { return m_pivotAfter; }

private:
    TpXFormMatrix m_before;
    Point m_pivotBefore;
    TpXFormMatrix m_after;
    Point m_pivotAfter;
};
