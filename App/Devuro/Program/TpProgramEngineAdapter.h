#pragma once

#include "TpEngineAdapter.h"

// The engine port as the program has it: the shell's adapter, with the
// engine's set-up and shutdown carried out on the global PaintCore, the
// program's host table and the actions' undo bridge.
class TpProgramEngineAdapter : public TpEngineAdapter
{
public:
    // The geometry library's set-up, then the host table to the engine.
    void PntCallBackInitialize() override;
    void InitPaintManager() override;
    void SetColorSwizle(bool swizzle) override;
    void SetCanvasLimits(int maxSide, int maxPixels) override;
    void SetAnimFrameMaxCount(int count) override;
    void SetupPntUndoList() override;
    void StopTimers() override;
    // The engine, then the geometry library's clean-up.
    void ShutdownPaintManager() override;
};
