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

TpToolsLink& TpToolsLink::theOne()
{
    static TpToolsLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpToolsLink::install(TpToolsLink* tools)
{
    sm_installed = tools;
}
