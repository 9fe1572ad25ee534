#include "TpProgramCanvasViewAdapter.h"

#include "TpCocoaTabletManager.h"

void TpProgramCanvasViewAdapter::tabletStartup() { TpCocoaTabletManager::startup(); }
void TpProgramCanvasViewAdapter::tabletShutdown() { TpCocoaTabletManager::shutdown(); }
