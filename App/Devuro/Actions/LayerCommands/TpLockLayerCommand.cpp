/*
 * Locks or unlocks a list of layers, with both directions sharing one routine.
 */
#include "TpLockLayerCommand.h"

#include "PaintManager.h"
#include "TpLayerCommandSupport.h"

namespace support = TpLayerCommandSupport;

TpLockLayerCommand::TpLockLayerCommand(qoUndo::Group* group, bool lock, const qo::vector<int>& layers)
    : qoUndo::Command(group, nullptr), m_lock(lock), m_layers(layers)
{
}

bool TpLockLayerCommand::performCommand(bool lock, const qo::vector<int>& layers)
{
    qoUndo::Group* group = support::newGroup("LockLayer");
    return group && (new TpLockLayerCommand(group, lock, layers))->commandDoIt();
}

bool TpLockLayerCommand::apply(bool lock)
{
    // An empty list fails before the document is marked as changed.
    if (m_layers.empty())
        return false;
    for (int layer : m_layers)
        PaintCore.SetLayerLocked(lock, layer, -2);
    support::markDocumentDirty();
    return true;
}

bool TpLockLayerCommand::commandDoIt() { return apply(m_lock); }
// No earlier lock states are kept: undoing a lock unlocks each listed layer, so a layer that was
// already locked does not belong in the list.
bool TpLockLayerCommand::commandUndoIt() { return apply(!m_lock); }
