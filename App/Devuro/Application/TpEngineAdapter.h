#pragma once

#include "EnginePort.h"

class TpServiceRegistry;

// The engine port over the global PaintCore.
class TpEngineAdapter : public EnginePort
{
public:
    void UpdateImagePlaneBits(bool below, bool above, int stack, bool whole) override;
};

// The shell's registration: its own adapter of the engine port.
void registerEngineAdapters(TpServiceRegistry& registry);
