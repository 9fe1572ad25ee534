/*
 * Hands callers the installed controller, or one shared object that answers no and does nothing,
 * so that theOne() needs no null check.
 */
#include "TpCanvasViewLink.h"

namespace {

TpCanvasViewLink* sm_installed = nullptr;

} // namespace

TpCanvasViewLink::~TpCanvasViewLink() = default;

bool TpCanvasViewLink::hasController() { return false; }
bool TpCanvasViewLink::isLayerStackBusy() { return false; }
bool TpCanvasViewLink::isInputHeld() { return false; }
void TpCanvasViewLink::setDocumentIsDirty(bool) {}
bool TpCanvasViewLink::isRedrawBlocked() { return false; }
void TpCanvasViewLink::blockRedraw(bool) {}
void TpCanvasViewLink::redrawAll() {}
bool TpCanvasViewLink::usingInk() { return false; }
int TpCanvasViewLink::viewHeight() { return 0; }
void TpCanvasViewLink::requestRenewCanvasTextures() {}
void TpCanvasViewLink::onCanvasResized() {}
void TpCanvasViewLink::onActualSize(bool) {}
void TpCanvasViewLink::onFitToView() {}

TpCanvasViewLink& TpCanvasViewLink::theOne()
{
    // Made at the first call and kept until the process ends. A reference taken before an
    // install() still names the earlier object, so ask theOne() afresh.
    static TpCanvasViewLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpCanvasViewLink::install(TpCanvasViewLink* controller)
{
    sm_installed = controller;
}
