#pragma once

#include "WarpCommand.h"
#include "WarpCommandState.h"
#include "qoLinearVector.h"

// One step of the crop tool's region (moved, resized, its corners dragged):
// the crop engine's states before and after, which the crop tool puts back
// on undo and redo.  The crop itself is a canvas crop of its own.
class TpCropCommandNew : public WarpCommand
{
public:
    // Made by the crop tool's command creator; marks the document changed.
    TpCropCommandNew(qoUndo::Group* group, const char* name, qo::Reference<WarpCommandState> before,
                     qo::Reference<WarpCommandState> after);

    // The crop tool shows the state after (do) or before (undo); both mark
    // the document changed.
    bool commandDoIt() override;
    bool commandUndoIt() override;
};

// The crop engine's region: its four corners and the bias.
class TpCropCommandState : public WarpCommandState
{
public:
    TpCropCommandState() = default;

    // Keeps the engine's four corners, the bias at the first; an engine
    // without a four-cornered region leaves nothing kept, which is no
    // failure.  False without an engine.
    bool cache(WarpEngineBase* engine) override;
    // Gives the engine the kept corners and bias back; a state that kept
    // nothing leaves the engine as it is.
    bool restore(WarpEngineBase* engine) override;

    bool holdsRegion() const { return m_holdsRegion; }

private:
    qoLinear::PointFlt m_leftTop{}, m_leftBottom{}, m_rightBottom{}, m_rightTop{};
    qoLinear::PointFlt m_bias{};
    bool m_holdsRegion = false;
};
