/*
 * Passes ownership of a new fill tool to the manager.
 */
#include "TpFillTools.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpFloodFillTools.h"

void registerFillTools(TpDevuroToolManager& manager) { manager.addTool(std::make_unique<TpFloodFillTools>(&manager)); }
