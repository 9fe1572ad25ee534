#include "WarpEngine.h"

#include "PaintManager.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "WarpCommandCreator.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

void WarpEngine::deleteUndoGroup()
{
    qoUndo::Group* group = m_undoGroup;
    m_undoGroup = nullptr;
    if (!group)
        return;
    // The history may have dropped the group meanwhile (its limits, a
    // failed undo), and it would then be gone already.
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    if (manager && manager->findGroupWithID(m_undoGroupID) == group)
        delete group;
}

WarpCommand* WarpEngine::tryTxn()
{
    if (!m_commandCreator || !m_newState || !m_oldState)
        return nullptr;
    qoUndo::Manager* manager = qoUndo::getInstalledManager();
    if (!manager)
        return nullptr;
    // A group the history dropped meanwhile is not written to again.
    if (m_undoGroup && manager->findGroupWithID(m_undoGroupID) != m_undoGroup)
        m_undoGroup = nullptr;
    if (!m_undoGroup) {
        m_undoGroup = manager->newGroup("WarpLayers", false, false);
        if (!m_undoGroup)
            return nullptr;
        m_undoGroupID = m_undoGroup->getID();
        m_undoGroup->setCommandUndoRedoStep(1);
        m_undoGroup->setAsPreview(true);
    }
    return m_commandCreator->createCommand(m_undoGroup, nullptr, m_oldState, m_newState);
}

void WarpEngine::rollbackTxn()
{
    bakeWarp(false);
    deleteUndoGroup();
    restoreUndoSuspension();
    m_undoRecord.reset();
}

void WarpEngine::commitTxn()
{
    // Whether or not a step was recorded, the warp is applied and undo
    // recording resumes; only the group depends on the steps.
    deleteUndoGroup();
    bakeWarp(true);
    restoreUndoSuspension();
    if (m_undoRecord && PaintCore.UndoEnable() && PntUndoDB())
        PntUndoDB()->AddUndoOperation(qo::Reference<PntUndoOper>(m_undoRecord.get()));
    m_undoRecord.reset();
}
