#include "TpProgramEngineAdapter.h"

#include <cstdio>
#include <cstring>

#include "PaintColor.h"
#include "PaintManager.h"
#include "PntCallBackTable.h"
#include "TpHostCallBacks.h"
#include "TpPaintCoreCommand.h"
#include "agProcess.h"
#include "agSetup.h"

namespace {

// The slots the host leaves empty on purpose: the unused 46, the vector
// shapes' 56 and 57 and the warp features' 58.
bool mayStayEmpty(int slot)
{
    return slot == 46 || (slot >= 56 && slot <= 58);
}

// Names on standard error any other slot that the table leaves empty: the
// engine would take it for a host that answers nothing.
void reportEmptySlots(const PntCallBackTable& table)
{
    void* slots[kPntCallBackSlotCount];
    std::memcpy(slots, &table, sizeof slots);
    for (int slot = 0; slot < kPntCallBackSlotCount; ++slot)
        if (!slots[slot] && !mayStayEmpty(slot))
            std::fprintf(stderr, "Devuro: the engine's host function %d is missing\n", slot);
}

} // namespace

void TpProgramEngineAdapter::PntCallBackInitialize()
{
    ag_init();
    ::PntCallBackInitialize();
    reportEmptySlots(PntHostCallBackTable());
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
