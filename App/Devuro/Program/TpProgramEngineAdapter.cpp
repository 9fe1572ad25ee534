#include "TpProgramEngineAdapter.h"

#include "PaintColor.h"
#include "PaintManager.h"
#include "TpHostCallBacks.h"
#include "TpPaintCoreCommand.h"
#include "agProcess.h"
#include "agSetup.h"

void TpProgramEngineAdapter::PntCallBackInitialize()
{
    ag_init();
    ::PntCallBackInitialize();
}

void TpProgramEngineAdapter::InitPaintManager() { PaintCore.InitPaintManager(); }
void TpProgramEngineAdapter::SetColorSwizle(bool swizzle) { PaintColor::SetColorSwizle(swizzle); }
void TpProgramEngineAdapter::SetCanvasLimits(int maxSide, int maxPixels) { PaintCore.SetCanvasLimits(maxSide, maxPixels); }
void TpProgramEngineAdapter::SetAnimFrameMaxCount(int count) { PaintCore.SetAnimFrameMaxCount(unsigned(count)); }
void TpProgramEngineAdapter::SetupPntUndoList() { TpPaintCoreCommand::installEngineUndo(); }
void TpProgramEngineAdapter::StopTimers() { PaintCore.StopTimers(); }

void TpProgramEngineAdapter::ShutdownPaintManager()
{
    PaintCore.ShutdownPaintManager();
    ag_cleanup();
}
