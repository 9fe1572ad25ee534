/*
 * Gives the engine port neutral defaults: commands do nothing, questions answer false, and layer
 * lookups report that there is no layer. The methods are virtual and keep no state, so a subclass
 * can replace them one by one.
 */
#include "EnginePort.h"

void EnginePort::UpdateImagePlaneBits(bool, bool, int, bool) {}
bool EnginePort::isLayerActive(int, int) { return false; }
bool EnginePort::isLayerLocked(int, int) { return false; }
bool EnginePort::isTextLayer(int, int) { return false; }
int EnginePort::GetCurrentLayer(int) { return -1; }
// The result is non-null, so a null check does not catch the missing layer; compare with the same
// cast of -1.
void* EnginePort::GetLayerHandle(int, int, bool) { return reinterpret_cast<void*>(-1); }
bool EnginePort::IsLayerGroup(void*, int) { return false; }

bool EnginePort::GetSelMaskImage(int, int& width, int& height, int& depth)
{
    // Clears the outputs although the answer is false, so the caller's variables hold 0, 0, 0.
    width = height = depth = 0;
    return false;
}

bool EnginePort::InOperation() { return false; }
bool EnginePort::InBrushStroke() { return false; }
bool EnginePort::getXSymmetry() { return false; }
bool EnginePort::getYSymmetry() { return false; }
bool EnginePort::getRadialSymmetry() { return false; }
bool EnginePort::hasSelection() { return false; }
bool EnginePort::isSelectedAll() { return false; }
void EnginePort::dumpMemory() {}
void EnginePort::PntCallBackInitialize() {}
void EnginePort::InitPaintManager() {}
void EnginePort::SetColorSwizle(bool) {}
void EnginePort::SetCanvasLimits(int, int) {}
void EnginePort::SetAnimFrameMaxCount(int) {}
void EnginePort::SetupPntUndoList() {}
void EnginePort::StopTimers() {}
void EnginePort::ShutdownPaintManager() {}
