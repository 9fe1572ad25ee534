#pragma once

// Holds the engine's own undo records off while a dialog edits or previews
// on the engine, and puts back what was in force however the scope ends,
// an exception included.  Main thread only.
class TpEngineUndoSuspension
{
public:
    TpEngineUndoSuspension();
    ~TpEngineUndoSuspension();
    TpEngineUndoSuspension(const TpEngineUndoSuspension&) = delete;
    TpEngineUndoSuspension& operator=(const TpEngineUndoSuspension&) = delete;

private:
    bool m_was;
};
