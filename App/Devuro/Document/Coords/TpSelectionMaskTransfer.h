#pragma once

class MaskImage;
class MaskImageManager;

// The selection lives twice: as the tools' mask (255 selected) and as the
// engine's selection-mask layer, which stores protection (255 holds work
// back).  These carry it across, turning one reading into the other, so
// that strokes and fills land inside the selection.  Main thread only.
namespace TpSelectionMaskTransfer {

// The engine records no undo while it lives; what was in force comes back
// on every way out.
class EngineUndoSuspended
{
public:
    EngineUndoSuspended();
    ~EngineUndoSuspended();
    EngineUndoSuspended(const EngineUndoSuspended&) = delete;
    EngineUndoSuspended& operator=(const EngineUndoSuspended&) = delete;

private:
    bool m_was;
};

// The mask, its offset applied, into the engine's selection layer of the
// current stack, recorded in the engine's undo; an empty mask clears the
// engine's selection, letting work through everywhere.
void push(MaskImage& mask);

// When an undo step or an edit asked for it, the mask is made again from
// the engine's selection layer (none there: an empty mask).
void pullIfNeeded(MaskImageManager& keeper);

} // namespace TpSelectionMaskTransfer
