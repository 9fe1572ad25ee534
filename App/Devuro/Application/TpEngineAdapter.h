#pragma once

#include "EnginePort.h"

class TpServiceRegistry;

// The engine port over the global PaintCore, its symmetry settings, the
// mask-image manager and the engine's memory manager.
class TpEngineAdapter : public EnginePort
{
public:
    void UpdateImagePlaneBits(bool below, bool above, int stack, bool whole) override;
    bool isLayerActive(int layer, int stack) override;
    bool isLayerLocked(int layer, int stack) override;
    bool isTextLayer(int layer, int stack) override;
    int GetCurrentLayer(int stack) override;
    void* GetLayerHandle(int layer, int stack, bool withChildren) override;
    bool IsLayerGroup(void* handle, int stack) override;
    bool GetSelMaskImage(int stack, int& width, int& height, int& depth) override;
    bool InOperation() override;
    bool InBrushStroke() override;
    bool getXSymmetry() override;
    bool getYSymmetry() override;
    bool getRadialSymmetry() override;
    bool hasSelection() override;
    bool isSelectedAll() override;
    void dumpMemory() override;
};

// The shell's registration: its own adapter of the engine port.
void registerEngineAdapters(TpServiceRegistry& registry);
