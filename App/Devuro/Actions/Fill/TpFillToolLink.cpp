#include "TpFillToolLink.h"

namespace {

TpFillToolLink* sm_installed = nullptr;

} // namespace

TpFillToolLink::~TpFillToolLink() = default;

bool TpFillToolLink::hasFillTool() { return false; }
void TpFillToolLink::setCurrentFillToolType(int) {}
int TpFillToolLink::currentFillToolType() { return -1; }
void TpFillToolLink::doFloodFill(int, int, int, const PaintColor&, bool) {}
void TpFillToolLink::onStartAction(TpGradientFillAction&) {}
void TpFillToolLink::onFinishAction() {}
void TpFillToolLink::onDownAction(float, float) {}
void TpFillToolLink::onDragAction(float, float) {}
void TpFillToolLink::onUpAction(float, float) {}
void TpFillToolLink::updateUseAllLayers() {}

TpFillToolLink& TpFillToolLink::theOne()
{
    static TpFillToolLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpFillToolLink::install(TpFillToolLink* tool)
{
    sm_installed = tool;
}
