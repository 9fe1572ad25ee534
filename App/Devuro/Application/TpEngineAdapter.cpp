#include "TpEngineAdapter.h"

#include "PaintManager.h"
#include "TpServiceRegistry.h"

void TpEngineAdapter::UpdateImagePlaneBits(bool below, bool above, int stack, bool whole)
{
    PaintCore.UpdateImagePlaneBits(below, above, stack, whole);
}

void registerEngineAdapters(TpServiceRegistry& registry)
{
    registry.install<EnginePort>(std::make_unique<TpEngineAdapter>());
}
