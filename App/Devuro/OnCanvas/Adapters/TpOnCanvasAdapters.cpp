#include "TpOnCanvasAdapters.h"

#include <memory>

#include "TpOnCanvasPortAdapter.h"
#include "TpServiceRegistry.h"

void registerOnCanvasAdapters(TpServiceRegistry& registry)
{
    registry.install<OnCanvasPort>(std::make_unique<TpOnCanvasPortAdapter>());
}
