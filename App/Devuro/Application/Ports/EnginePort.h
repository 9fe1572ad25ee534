#pragma once

#include "TpServiceRegistry.h"

// The engine calls of the shell whose answers its tests vary; everything else
// of the engine the shell calls directly.  The shell's own adapter answers
// over PaintCore, the engine's symmetry settings, the mask-image manager and
// the engine's memory manager.  Stacks and layers are addressed as PaintCore
// does: -2 is the current one.
class EnginePort : public TpPort
{
public:
    // PaintCore.UpdateImagePlaneBits(below, above, stack, whole): brings the
    // image plane of a layer stack (-2: the current one) up to date.
    virtual void UpdateImagePlaneBits(bool below, bool above, int stack, bool whole);

    // The layer exists and can be painted; its lock; a text layer.
    virtual bool isLayerActive(int layer, int stack);
    virtual bool isLayerLocked(int layer, int stack);
    virtual bool isTextLayer(int layer, int stack);
    // The current layer's index (counted with children); -1.
    virtual int GetCurrentLayer(int stack);
    // The handle of a layer index; -1 cast to a handle when there is none.
    virtual void* GetLayerHandle(int layer, int stack, bool withChildren);
    virtual bool IsLayerGroup(void* handle, int stack);
    // Whether the stack has a selection mask image, and the width, height and
    // depth of its bounds.
    virtual bool GetSelMaskImage(int stack, int& width, int& height, int& depth);
    // An engine operation or a brush stroke is in progress.
    virtual bool InOperation();
    virtual bool InBrushStroke();

    // The engine's symmetry settings (PaintCore.GetSymmetry()).
    virtual bool getXSymmetry();
    virtual bool getYSymmetry();
    virtual bool getRadialSymmetry();

    // MaskImageManager::instance(): a non-empty selection, and the whole
    // canvas selected (its selection mask's isSelectedAll()).
    virtual bool hasSelection();
    virtual bool isSelectedAll();

    // PCoreMemMgr::dump(): the memory manager's report on standard output.
    virtual void dumpMemory();

    // ---- set-up and shutdown of the engine ----------------------------------
    // PntCallBackInitialize(): the host table handed to the engine (the
    // geometry library, whose curves the table holds, set up first).
    virtual void PntCallBackInitialize();
    virtual void InitPaintManager();
    // PaintColor::SetColorSwizle(swizzle)
    virtual void SetColorSwizle(bool swizzle);
    virtual void SetCanvasLimits(int maxSide, int maxPixels);
    virtual void SetAnimFrameMaxCount(int count);
    // SetupPntUndoList with the actions port's undo-bridge callback.
    virtual void SetupPntUndoList();
    virtual void StopTimers();
    virtual void ShutdownPaintManager();
};
