/*
 * Routes crop calls through one replaceable instance whose base methods do nothing, so that
 * callers can use theOne() without a null check.
 */
#include "TpCropToolLink.h"

namespace {

TpCropToolLink* sm_installed = nullptr;

} // namespace

TpCropToolLink::~TpCropToolLink() = default;

bool TpCropToolLink::hasCropTool() { return false; }
void TpCropToolLink::onRedo(const TpCropCommandNew&) {}
void TpCropToolLink::onUndo(const TpCropCommandNew&) {}
void TpCropToolLink::onStart(TpCropActionNew&) {}
void TpCropToolLink::onFinish() {}
void TpCropToolLink::onDown(float, float) {}
void TpCropToolLink::onDrag(float, float) {}
void TpCropToolLink::onUp(float, float) {}
void TpCropToolLink::performResizeRegion(int, int) {}
void TpCropToolLink::performNudge(float, float) {}
void TpCropToolLink::performNudgeEnd() {}
void TpCropToolLink::performCancel() {}

TpCropToolLink& TpCropToolLink::theOne()
{
    static TpCropToolLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpCropToolLink::install(TpCropToolLink* tool)
{
    // The pointer is not owned: a tool must call install(nullptr) before it is destroyed, or
    // theOne() would return a dead object.
    sm_installed = tool;
}
