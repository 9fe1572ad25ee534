/*
 * Sends guide calls to the installed tool, or to a shared object whose methods do nothing, so
 * callers need no null check.
 */
#include "TpSnapToolLink.h"

namespace {

TpSnapToolLink* sm_installed = nullptr;

} // namespace

TpSnapToolLink::~TpSnapToolLink() = default;

bool TpSnapToolLink::hasActiveGuide() { return false; }
void TpSnapToolLink::onStartAction(TpSnapAction&) {}
void TpSnapToolLink::onDownAction(const TpPenEvent&) {}
void TpSnapToolLink::onDragAction(const TpPenEvent&) {}
void TpSnapToolLink::onUpAction(const TpPenEvent&) {}
void TpSnapToolLink::onFinishAction() {}
void TpSnapToolLink::onTurnOnSnapAction(bool) {}
void TpSnapToolLink::setBrushPreset(const TpStrokeDownEvent&) {}

TpSnapToolLink& TpSnapToolLink::theOne()
{
    // Built on the first call and then kept, so the reference returned stays valid when no tool is
    // installed.
    static TpSnapToolLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpSnapToolLink::install(TpSnapToolLink* tool)
{
    sm_installed = tool;
}
