#include "TpBrushesAdapters.h"

#include <memory>

#include "TpBrushManager.h"
#include "TpBrushManagerPortAdapter.h"
#include "TpMMControls.h"
#include "TpServiceRegistry.h"

void registerBrushesAdapters(TpServiceRegistry& registry)
{
    TpBrushManager::setMarkingMenuCommands(&TpMMControls::sAddDIY, &TpMMControls::sDelDIY);
    registry.install<BrushManagerPort>(std::make_unique<TpBrushManagerPortAdapter>());
}
