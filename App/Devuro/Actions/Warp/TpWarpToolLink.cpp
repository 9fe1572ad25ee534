/*
 * Gives the warp code something to call even when no tool is installed: theOne() then returns a
 * shared base object whose methods do nothing and whose hasWarpTool() is false. The installed
 * pointer is borrowed, so it must be cleared before that tool dies.
 */
#include "TpWarpToolLink.h"

namespace {

TpWarpToolLink* sm_installed = nullptr;

} // namespace

TpWarpToolLink::~TpWarpToolLink() = default;

bool TpWarpToolLink::hasWarpTool() { return false; }
void TpWarpToolLink::onStart(TpWarpAction&) {}
void TpWarpToolLink::onFinish() {}
void TpWarpToolLink::onDown(float, float) {}
void TpWarpToolLink::onDrag(float, float) {}
void TpWarpToolLink::onUp(float, float) {}
void TpWarpToolLink::performSetOperationMode(int) {}
void TpWarpToolLink::performNudge(float, float) {}
void TpWarpToolLink::performNudgeEnd() {}
void TpWarpToolLink::performCancel() {}
void TpWarpToolLink::onRedo(const TpWarpCommand&) {}
void TpWarpToolLink::onUndo(const TpWarpCommand&) {}

TpWarpToolLink& TpWarpToolLink::theOne()
{
    static TpWarpToolLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpWarpToolLink::install(TpWarpToolLink* tool)
{
    sm_installed = tool;
}
