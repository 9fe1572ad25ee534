#include "TpBrushesAdapters.h"

#include <memory>

#include "TpBrushManager.h"
#include "TpBrushManagerPortAdapter.h"
#include "TpBrushPresets.h"
#include "TpBrushWindowsPortAdapter.h"
#include "TpMMControls.h"
#include "TpServiceRegistry.h"

namespace {

// The stock commands of the built-in brushes are known once the menus'
// table holds its own rows.
bool stockCommand(unsigned brushId, unsigned& cmdId)
{
    TpMMControls::sInit();
    return TpMMControls::getBrushMMCmdId(brushId, cmdId);
}

} // namespace

void registerBrushesAdapters(TpServiceRegistry& registry)
{
    TpBrushManager::setStockCommandLookup(&stockCommand);
    TpBrushManager::setMarkingMenuCommands(&TpMMControls::sAddDIY, &TpMMControls::sDelDIY);
    TpBrushManager::setLegacyMigration(&TpBrushPresets::migrateLegacyFile);
    registry.install<BrushManagerPort>(std::make_unique<TpBrushManagerPortAdapter>());
    registry.install<BrushWindowsPort>(std::make_unique<TpBrushWindowsPortAdapter>());
}
