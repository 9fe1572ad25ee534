/*
 * Replays the crop tool's region steps by handing the command to whatever tool TpCropToolLink
 * returns, and moves region data between the crop engine and a state object. cache() fills the
 * state's corners and bias, and restore() pushes them back only if cache() did get corners. Undo
 * and redo report success even without a tool, and neither touches the canvas or its layers here.
 */
#include "TpCropCommandNew.h"

#include "TpCropToolLink.h"
#include "TpLayerCommandSupport.h"
#include "WarpEngineBase.h"

TpCropCommandNew::TpCropCommandNew(qoUndo::Group* group, const char* name, qo::Reference<WarpCommandState> before,
                                   qo::Reference<WarpCommandState> after)
    : WarpCommand(group, name, before, after)
{
    TpLayerCommandSupport::markDocumentDirty();
}

bool TpCropCommandNew::commandDoIt()
{
    TpCropToolLink& tool = TpCropToolLink::theOne();
    if (tool.hasCropTool())
        tool.onRedo(*this);
    TpLayerCommandSupport::markDocumentDirty();
    return true;
}

bool TpCropCommandNew::commandUndoIt()
{
    TpCropToolLink& tool = TpCropToolLink::theOne();
    if (tool.hasCropTool())
        tool.onUndo(*this);
    TpLayerCommandSupport::markDocumentDirty();
    return true;
}

bool TpCropCommandState::cache(WarpEngineBase* engine)
{
    if (!engine)
        return false;
    // The engine gives corners only for a four-cornered region.
    qoLinear::PointFlt corners[4];
    if (!engine->getBoundaryPoints(corners[0], corners[1], corners[2], corners[3]))
        return true;
    // restore() passes the corners in this same order; changing it in one place only would swap
    // corners.
    m_leftTop = corners[0];
    m_leftBottom = corners[1];
    m_rightBottom = corners[2];
    m_rightTop = corners[3];
    m_bias = corners[0];
    m_holdsRegion = true;
    return true;
}

bool TpCropCommandState::restore(WarpEngineBase* engine)
{
    if (!engine)
        return false;
    if (!m_holdsRegion)
        return true;
    engine->setBoundaryPoints(m_leftTop, m_leftBottom, m_rightBottom, m_rightTop);
    float u = 0, v = 0;
    engine->setBias(m_bias, u, v, false);
    return true;
}
