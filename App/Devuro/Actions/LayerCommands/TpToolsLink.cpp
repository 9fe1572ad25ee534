/*
 * Routes tool calls to one installed adapter, or to a base object whose answers are false and
 * whose calls do nothing, so callers need no null check.
 */
#include "TpToolsLink.h"

namespace {

TpToolsLink* sm_installed = nullptr;

} // namespace

TpToolsLink::~TpToolsLink() = default;

bool TpToolsLink::hasTransformTool() { return false; }
void TpToolsLink::onRedo(const TpTransformLayerCommand&) {}
void TpToolsLink::onUndo(const TpTransformLayerCommand&) {}
void TpToolsLink::updateTextLayerOffset(int) {}
bool TpToolsLink::performPaste(ilVQMemoryImg*) { return false; }
void TpToolsLink::performInit() {}
void TpToolsLink::onStart(TpTransformLayerAction&) {}
void TpToolsLink::onFinish() {}
void TpToolsLink::onDown(float, float) {}
void TpToolsLink::onDrag(float, float) {}
void TpToolsLink::onUp(float, float) {}
bool TpToolsLink::isQuickTransformActive() { return false; }
void TpToolsLink::onQuickTransformClear() {}
void TpToolsLink::bakeDownDrawingTools(bool) {}

TpToolsLink& TpToolsLink::theOne()
{
    static TpToolsLink sNone;
    // The choice is made at each call, so a reference kept across an install still names the
    // earlier object.
    return sm_installed ? *sm_installed : sNone;
}

void TpToolsLink::install(TpToolsLink* tools)
{
    sm_installed = tools;
}
