/*
 * Suspends the engine's undo and keeps the answer of SuspendUndo to put back later, so suspensions
 * can nest.
 */
#include "TpEngineUndoSuspension.h"

#include "PaintManager.h"

TpEngineUndoSuspension::TpEngineUndoSuspension() : m_was(PaintCore.SuspendUndo(true)) {}

TpEngineUndoSuspension::~TpEngineUndoSuspension() { PaintCore.SuspendUndo(m_was); }
